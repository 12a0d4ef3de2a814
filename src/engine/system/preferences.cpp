/*
 * Loads the ints and strings of a JSON file into a map once, answers reads from that map, and
 * writes it back when Save finds the changed flag set.
 */
#include "engine/system/preferences.h"

#include "engine/json/saved_json.h"

namespace zq {

Preferences::Preferences(ProfileFiles& files)
    : file(std::make_unique<SavedJson>(files, std::string(kFile))) {
    const Json saved = file->Load();
    // Members of other kinds, such as booleans, are passed over, so the next file written lacks
    // them.
    for (const auto& [key, value] : saved.Members()) {
        if (value.IsString()) values[key] = value.As<std::string>();
        if (value.IsNumber()) values[key] = value.As<int>();
    }
}

Preferences::~Preferences() = default;

template <class T>
const T* Preferences::Find(std::string_view key) const {
    const auto found = values.find(key);
    // get_if gives null for a value of the other kind, which sends the caller to its fallback.
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void Preferences::Set(std::string_view key, Value value) {
    const auto [entry, isNew] = values.try_emplace(std::string(key), value);
    // A new key already equals the value here, so isNew has to count as a change by itself.
    if (!isNew && entry->second == value) return;
    entry->second = std::move(value);
    changed = true;
}

void Preferences::DeleteAll() {
    values.clear();
    changed = true;
}

void Preferences::Save() {
    if (!changed) return;
    Json::Object members;
    for (const auto& [key, value] : values) {
        members.emplace_back(key, std::visit([](const auto& held) { return Json(held); }, value));
    }
    // If the file's Save returns false the flag stays set, and the next call tries again.
    changed = !file->Save(std::move(members));
}

}  // namespace zq
