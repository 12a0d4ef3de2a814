#pragma once

#include <string>
#include <string_view>

namespace zq::ui {
class Label;
}

namespace zq::framework {

/// Gives every text that the player reads, by its key in content/texts, in the language that the
/// preferences name.
class LocalizationManager {
public:
    /// A missing key is logged as an error and stands for itself.
    static std::string GetLocalizedValue(std::string_view key);
    static void SetText(ui::Label& label, std::string_view key);
    static bool HasKey(std::string_view key);
    /// "Level 3"
    static std::string GetLevelText(int level);
    static std::string GetWarZoneText(int warZone);

    /// Stores the language "tw", "en" or "fr"; false for any other name. Labels keep their texts.
    static bool SetLanguage(std::string_view name);
    /// Stores the language and loads the active scene again.
    static void ChangeLocaliztion(std::string_view name);
};

}  // namespace zq::framework
