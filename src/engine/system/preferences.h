#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/platform.h"

namespace zq {

class ProfileFiles;
class SavedJson;

/// The phone's small store of ints and strings, kept in the profile. A key that holds the other
/// kind of value reads as missing.
class Preferences final : public Device {
public:
    static constexpr std::string_view kFile = "preferences.json";

    explicit Preferences(ProfileFiles& files);
    ~Preferences() override;

    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void DeleteAll();
    /// Writes the file, when anything has changed.
    void Save();

private:
    using Value = std::variant<int, std::string>;

    void Set(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key) const;

    std::unique_ptr<SavedJson> file;
    std::map<std::string, Value, std::less<>> values;
    bool changed = false;
};

}  // namespace zq
