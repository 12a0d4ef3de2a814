/*
 * Turns names into pictures, icons, flags and templates by looking them up in the loaded content.
 * Sprites and templates are checked here, so a caller gets an empty emoji or a null pointer for an
 * unknown name. Flags need no lookup in the content, as they are composed as emoji text.
 */
#include "game/framework/resource_manager.h"

#include <cctype>

#include "engine/render/portrait.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"

namespace zq::framework {
namespace {

// ISO 3166, all of which the emoji font draws.
constexpr std::string_view kCountries =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR "
    "BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ "
    "EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW "
    "GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY "
    "KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV "
    "MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY "
    "QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG "
    "TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM "
    "ZW ";

}  // namespace

ui::Picture ResourceManager::GetSprite(std::string_view name) {
    if (GetContent().Find<render::Portrait>(name)) return ui::RenderedPicture{std::string(name)};
    Log::Error("ResourceManager GetSprite not found:{}", name);
    return ui::Emoji{};
}

const ui::Sprite* ResourceManager::GetPropertyIcon(std::string_view key) {
    const ui::Sprite* icon = ui::FindSprite(key);
    if (!icon) Log::Error("ResourceManager GetPropertyIcon not found:{}", key);
    return icon;
}

ui::Picture ResourceManager::GetCountryFlag(std::string_view countryCode) {
    std::string code;
    // `toupper` is undefined for negative values, which a plain `char` can have for bytes beyond
    // ASCII.
    for (const unsigned char letter : countryCode) code += char(std::toupper(letter));
    if (code == "UK") code = "GB";
    // The length must be checked too: "D" with its space would match the end of "AD ", and an
    // empty code would match any space.
    if (code.size() != 2 || kCountries.find(code + " ") == kCountries.npos) code = "US";

    // A flag is its code in regional indicator letters, which begin at U+1F1E6.
    std::string flag;
    // The first three bytes are the same for all 26 letters, as the last runs from 0xa6 for A to
    // 0xbf for Z. "fr" becomes FR, whose last bytes are 0xab and 0xb7.
    for (const char letter : code) flag += {'\xf0', '\x9f', '\x87', char(0xa6 + letter - 'A')};
    return ui::Emoji{flag};
}

const Template* ResourceManager::GetArmyPrefab(std::string_view name) {
    const Template* prefab = GetContent().Find<Template>(name);
    // Names also come from the other phone, which must not be able to make a page or a scene.
    if (prefab && prefab->file.starts_with("units/")) return prefab;
    Log::Error("ResourceManager GetArmyPrefab not found:{}", name);
    return nullptr;
}

}  // namespace zq::framework
