#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/ui/text_layout.h"
#include "game/data/game_preferences.h"

namespace zq::ui {
class Label;
}

namespace zq::framework {

/// The outline around a label's letters.
struct FontMaterial {
    static void Describe(Fields<FontMaterial>& fields);

    float outline = 0;
    Color outlineColor;
};

/// How labels are lettered in one language. What it leaves out stays as the label has it.
struct LanguageFontInfo {
    static void Describe(Fields<LanguageFontInfo>& fields);
    /// The lettering that a label has now.
    static LanguageFontInfo Of(const ui::Label& label);
    void ApplyTo(ui::Label& label) const;

    data::LanguageCode languageCode = data::LanguageCode::en;
    std::optional<ui::Font> fontAsset;
    std::optional<FontMaterial> fontMaterial;
};

using LanguageFontList = std::vector<LanguageFontInfo>;

/// Says which lettering takes the place of a label's own in each language. Labels are authored in
/// English, and letters that a font lacks come from another by themselves, so this is only for a
/// language that reads better in another weight or outline.
class LanguageFonts final : public Component, public Persistent<LanguageFonts> {
public:
    /// The replacements of one authored font.
    struct DefaultFontMapping {
        static void Describe(Fields<DefaultFontMapping>& fields);

        ui::Font defaultFont = ui::Font::Body;
        LanguageFontList defaultLanguageFonts;
    };

    static void Describe(Fields<LanguageFonts>& fields);

    /// The entry for the current language in the label's `own` list. Else the mapping of its font
    /// has the last word, and for a font without one the general list. Always none in English.
    static const LanguageFontInfo* GetLanguageFontInfo(const LanguageFontList& own, ui::Font font);

private:
    const LanguageFontList& DefaultsFor(ui::Font font) const;

    std::vector<DefaultFontMapping> defaultFontMappings;
    LanguageFontList defaultLanguageFonts;
};

}  // namespace zq::framework
