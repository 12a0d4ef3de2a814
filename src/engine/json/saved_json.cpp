/*
 * Loads and saves one JSON object through the profile's files, turning their runtime errors into
 * log entries and plain results. Call Load before Save: only Load finds out that an unreadable
 * file could not be moved away, after which Save refuses to write.
 */
#include "engine/json/saved_json.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/profile_files.h"

namespace zq {

Json SavedJson::Load() {
    try {
        const std::optional<std::string> text = files.Read(name);
        if (!text) return {};
        if (auto object = Json::Parse(*text); object && object->IsObject()) return *object;
        SetAside("it is not a JSON object");
    } catch (const std::runtime_error& error) {
        SetAside(error.what());
    }
    return {};
}

bool SavedJson::Save(const Json& object) {
    if (!mayOverwrite) return false;
    try {
        files.Replace(name, object.ToString() + "\n");
        return true;
    } catch (const std::runtime_error& error) {
        Log::Error("{} was not saved: {}", name, error.what());
        return false;
    }
}

void SavedJson::SetAside(std::string_view reason) {
    try {
        std::string aside = name + ".unreadable";
        // Tries the plain suffix, then -2, -3 and so on, to spare copies set aside earlier.
        for (int count = 2; files.Size(aside) > 0; ++count) {
            aside = fmt::format("{}.unreadable-{}", name, count);
        }
        files.Rename(name, aside);
        Log::Error("{} cannot be read ({}); it was set aside as {}", name, reason, aside);
    } catch (const std::runtime_error& error) {
        // Nothing sets this back, so the unreadable file is kept from being replaced for as long
        // as this object lives.
        mayOverwrite = false;
        Log::Error("{} cannot be read ({}) or set aside ({}); changes will not be saved", name,
                   reason, error.what());
    }
}

}  // namespace zq
