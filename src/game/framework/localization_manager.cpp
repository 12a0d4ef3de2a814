#include "game/framework/localization_manager.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/json/json.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/label.h"
#include "game/data/game_preferences.h"
#include "game/framework/language_fonts.h"

namespace zq::framework {
namespace {

using data::GamePreferences;

/// The texts of one language, imported from the file that the build makes for it.
struct LanguageItem : Asset {
    static constexpr std::string_view kFileExtension = ".json";

    void Load(const DataNode& node, ContentReader& reader) {
        std::ostringstream text;
        text << std::ifstream(node.Text()).rdbuf();
        const std::optional<Json> file = Json::Parse(text.view());
        if (!file) return reader.Error(node, "is not JSON");
        for (const Json& item : (*file)["items"].Items()) {
            // Of a repeated key the first value holds.
            texts.try_emplace(item["key"].As<std::string>(), item["value"].As<std::string>());
        }
    }

    std::map<std::string, std::string, std::less<>> texts;
};

REGISTER_ASSET(LanguageItem, "languages")

const std::string* FindText(std::string_view key) {
    const auto* language = GetContent().Find<LanguageItem>(
        fmt::format("localizedText_{}", NameOf(GamePreferences::GetLocalizationCode())));
    if (!language) return nullptr;
    const auto found = language->texts.find(key);
    return found == language->texts.end() ? nullptr : &found->second;
}

/// Fills the label of its object with the text of a key, in the lettering of the language. Without
/// a key, or when the text is empty, the label keeps the text that it has.
class LocalizedText final : public Component {
public:
    static void Describe(Fields<LocalizedText>& fields) {
        fields.Add("key", &LocalizedText::key).Shorthand();
        fields.Add("languageFonts", &LocalizedText::languageFonts);
        fields.Needs<ui::Label>();
    }

    // Before anything is created, so that a text which code sets afterwards stays.
    void OnRegister() override { UpdateText(); }
    void Start() override { UpdateFont(); }
    // A page that outlives scenes may meet another language.
    void OnEnable() override {
        if (language == GamePreferences::GetLocalizationCode()) return;
        UpdateText();
        UpdateFont();
    }
    void Validate(std::vector<std::string>& problems) const override {
        if (!key.empty() && !FindText(key)) problems.push_back("there is no text '" + key + "'");
    }

private:
    void UpdateText() {
        language = GamePreferences::GetLocalizationCode();
        if (key.empty()) return;
        std::string text = LocalizationManager::GetLocalizedValue(key);
        if (!text.empty()) GetComponent<ui::Label>()->SetText(std::move(text));
    }

    void UpdateFont() {
        ui::Label& label = *GetComponent<ui::Label>();
        if (authoredFont) std::exchange(authoredFont, std::nullopt)->ApplyTo(label);
        if (const auto* chosen = LanguageFonts::GetLanguageFontInfo(languageFonts, label.font)) {
            authoredFont = LanguageFontInfo::Of(label);
            chosen->ApplyTo(label);
        }
    }

    std::string key;
    LanguageFontList languageFonts;
    /// Set while another lettering has taken its place.
    std::optional<LanguageFontInfo> authoredFont;
    data::LanguageCode language{};
};

REGISTER_COMPONENT(LocalizedText)

}  // namespace

std::string LocalizationManager::GetLocalizedValue(std::string_view key) {
    if (const std::string* text = FindText(key)) return *text;
    if (key.empty()) {
        Log::Error("<color=red>localized key is null</color> not found, is ready");
        return "key_is_null";
    }
    Log::Error("<color=red>{}</color> not found, is ready = True", key);
    return std::string(key);
}

void LocalizationManager::SetText(ui::Label& label, std::string_view key) {
    label.SetText(GetLocalizedValue(key));
}

bool LocalizationManager::HasKey(std::string_view key) { return FindText(key) != nullptr; }

std::string LocalizationManager::GetLevelText(int level) {
    return fmt::format("{} {}", GetLocalizedValue("level"), level);
}

std::string LocalizationManager::GetWarZoneText(int warZone) {
    return GetLocalizedValue(fmt::format("warzone_{}", warZone));
}

bool LocalizationManager::SetLanguage(std::string_view name) {
    const auto names = EnumNames(data::LanguageCode{});
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
        Log::Error("There is no language '{}'", name);
        return false;
    }
    GamePreferences::SetLanguageCode(data::LanguageCode(found - names.begin()));
    return true;
}

void LocalizationManager::ChangeLocaliztion(std::string_view name) {
    if (SetLanguage(name)) SceneLoader::Get().Load(SceneLoader::Get().ActiveName());
}

}  // namespace zq::framework
