/*
 * Fills a card from the back-end's short JSON keys; a rarity code other than C or R becomes Epic,
 * and a type other than A becomes General.
 */
#include "game/data/card.h"

#include "engine/json/json.h"

namespace zq::data {

void Card::ReadJson(const Json& json) {
    json.Read("n", name).Read("l", level).Read("a", amount).Read("ec", energyCosts);
    json.Read("ua", upgradeAmount).Read("uc", upgradeCoin).Read("um", upgradeMedal);
    json.Read("dz", deployZone);
    const auto rarityCode = json["r"].As<std::string>();
    rarity = rarityCode == "C" ? Rarity::Common : (rarityCode == "R" ? Rarity::Rare : Rarity::Epic);
    type = json["t"].As<std::string>() == "A" ? Type::Army : Type::General;
}

}  // namespace zq::data
