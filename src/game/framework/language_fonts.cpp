/*
 * Picks the lettering that replaces a label's own in the current language and copies it onto the
 * label. The lookup goes from the label's list to the shared component's lists, and null means
 * that the label keeps what it has.
 */
#include "game/framework/language_fonts.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/label.h"

namespace zq::framework {

REGISTER_COMPONENT(LanguageFonts)

void FontMaterial::Describe(Fields<FontMaterial>& fields) {
    fields.Add("outline", &FontMaterial::outline).Required();
    fields.Add("outlineColor", &FontMaterial::outlineColor).Required();
}

void LanguageFontInfo::Describe(Fields<LanguageFontInfo>& fields) {
    fields.Add("languageCode", &LanguageFontInfo::languageCode).Required();
    fields.Add("fontAsset", &LanguageFontInfo::fontAsset);
    fields.Add("fontMaterial", &LanguageFontInfo::fontMaterial);
}

// Both optional parts are filled, so applying the result later restores font and outline in full.
// The language code keeps its default and plays no part in that.
LanguageFontInfo LanguageFontInfo::Of(const ui::Label& label) {
    return {.fontAsset = label.font,
            .fontMaterial = FontMaterial{label.outline, label.outlineColor}};
}

void LanguageFontInfo::ApplyTo(ui::Label& label) const {
    // Font and outline are independent: an entry with only one of them leaves the other untouched.
    if (fontAsset) label.font = *fontAsset;
    if (!fontMaterial) return;
    label.outline = fontMaterial->outline;
    label.outlineColor = fontMaterial->outlineColor;
}

void LanguageFonts::DefaultFontMapping::Describe(Fields<DefaultFontMapping>& fields) {
    fields.Add("defaultFont", &DefaultFontMapping::defaultFont).Required();
    fields.Add("defaultLanguageFonts", &DefaultFontMapping::defaultLanguageFonts);
}

void LanguageFonts::Describe(Fields<LanguageFonts>& fields) {
    fields.Add("defaultFontMappings", &LanguageFonts::defaultFontMappings);
    fields.Add("defaultLanguageFonts", &LanguageFonts::defaultLanguageFonts);
}

// The pointer leads into `own` or into the shared component's lists, so it holds only while that
// list lives unchanged.
const LanguageFontInfo* LanguageFonts::GetLanguageFontInfo(const LanguageFontList& own,
                                                           ui::Font font) {
    const data::LanguageCode language = data::GamePreferences::GetLocalizationCode();
    if (language == data::LanguageCode::en) return nullptr;
    const auto entryOf = [&](const LanguageFontList& list) -> const LanguageFontInfo* {
        // The first entry for a language wins; later duplicates are never reached.
        const auto found = std::ranges::find(list, language, &LanguageFontInfo::languageCode);
        return found == list.end() ? nullptr : &*found;
    };
    if (const LanguageFontInfo* entry = entryOf(own)) return entry;
    // Without the shared component, only the label's own list counts.
    return instance() ? entryOf(instance()->DefaultsFor(font)) : nullptr;
}

const LanguageFontList& LanguageFonts::DefaultsFor(ui::Font font) const {
    for (const DefaultFontMapping& mapping : defaultFontMappings) {
        // Returned even when it lacks the current language, so a mapping with a French entry alone
        // leaves its font as authored in German, whatever the general list says.
        if (mapping.defaultFont == font) return mapping.defaultLanguageFonts;
    }
    return defaultLanguageFonts;
}

}  // namespace zq::framework
