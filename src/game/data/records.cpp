/*
 * Fills the back-end's records from JSON. Each `ReadJson` passes its keys to `json.Read`, which
 * changes a field only if the key is there, so the declared defaults survive a partial answer.
 * Nested records and lists are read by the same call, which takes one `PlayerScriptData` down into
 * its cards, boxes, player and settings. As the reads fill an existing object, a record that is
 * used again keeps its old values for missing keys.
 */
#include "game/data/records.h"

#include "engine/json/json.h"

namespace zq::data {

void UserInfo::ReadJson(const Json& json) {
    json.Read("name", name);
    json.Read("level", level);
    json.Read("amount", amount);
    json.Read("upgradeAmount", upgradeAmount);
    json.Read("upgradeCoin", upgradeCoin);
    json.Read("warZone", warZone);
    json.Read("gem", gem);
    json.Read("coin", coin);
    json.Read("medal", medal);
    // Stays at -1, which means unknown, when the key is missing; `OpenTreasureBoxResult` starts
    // the same field at 0.
    json.Read("nextFreeBoxTime", nextFreeBoxTime);
    json.Read("firstTimeLogin", firstTimeLogin);
    json.Read("playerId", playerId);
    json.Read("countryCode", countryCode);
    json.Read("isTester", isTester);
    json.Read("isPriorityTester", isPriorityTester);
}

void EnvConfig::ReadJson(const Json& json) {
    json.Read("gameStartTimeDelayMilliSeconds", gameStartTimeDelayMilliSeconds);
    json.Read("gameNoStartAfterMatchFoundSeconds", gameNoStartAfterMatchFoundSeconds);
    json.Read("photonRegion", photonRegion);
    // The two ends are read independently: an answer with only one of them pairs it with the
    // other's default, 2 or 4.
    json.Read("findOpponentMinTime", findOpponentMinTime);
    json.Read("findOpponentMaxTime", findOpponentMaxTime);
    json.Read("juniorPlayerMaxMedal", juniorPlayerMaxMedal);
    json.Read("searchOpponentRelativeMedal", searchOpponentRelativeMedal);
    json.Read("fakeOpponentDeployInterval", fakeOpponentDeployInterval);
}

void PlayerScriptData::ReadJson(const Json& json) {
    json.Read("cards", cards);
    // The strings are the contract with the back-end, spelling included. A field can be renamed
    // freely as long as its string stays.
    json.Read("treasureBoxs", treasureBoxs);
    json.Read("userInfo", userInfo);
    json.Read("minVersionCode", minVersionCode);
    json.Read("adRewardRemaining", adRewardRemaining);
    json.Read("rewardGemCount", rewardGemCount);
    // Without this key all settings keep their defaults, so the game still has values for
    // matchmaking.
    json.Read("envConfig", envConfig);
}

void WinGameResult::ReadJson(const Json& json) {
    // Starts as false, so an answer without the key counts as a failure.
    json.Read("isSuccess", isSuccess);
    json.Read("medals", medals);
    json.Read("coins", coins);
    json.Read("gems", gems);
    json.Read("warZone", warZone);
    // Stays empty when no box was won, and `TreasureBoxManager::AddTreasureBox` ignores an empty
    // one.
    json.Read("treasureBox", treasureBox);
}

void UpgradeCardResult::ReadJson(const Json& json) {
    json.Read("isSuccess", isSuccess);
    // Without this key the card is a default one, not none, so `isSuccess` has to be asked first.
    json.Read("card", card);
    json.Read("usedCoin", usedCoin);
    json.Read("upgradeMedal", upgradeMedal);
}

void OpenTreasureBoxResult::ReadJson(const Json& json) {
    json.Read("openUseGem", openUseGem);
    json.Read("isSuccess", isSuccess);
    json.Read("nextFreeBoxTime", nextFreeBoxTime);
    // Not optional, unlike the box of `WinGameResult`: a missing one shows only as a box with
    // default fields.
    json.Read("treasureBox", treasureBox);
}

void RankingData::ReadJson(const Json& json) {
    json.Read("rank", rank);
    json.Read("score", score);
    json.Read("userName", userName);
    json.Read("level", level);
    json.Read("isMe", isMe);
}

// A missing key leaves a fresh result with an empty list.
void RankingResult::ReadJson(const Json& json) { json.Read("rankingDatas", rankingDatas); }

// Since 0 keeps the template's value, a row may carry just what changes: with only `damage` at 12,
// health, speed, fire rate and base level stay as they are. For the same reason a value cannot be
// set to 0.
void ArmyPrefabProperty::ReadJson(const Json& json) {
    json.Read("prefabName", prefabName);
    json.Read("prefabType", prefabType);
    json.Read("damage", damage);
    json.Read("health", health);
    json.Read("moveSpeed", moveSpeed);
    json.Read("fireRate", fireRate);
    json.Read("spawnArmyBaseLevel", spawnArmyBaseLevel);
}

void GeneralPrefabProperty::ReadJson(const Json& json) {
    json.Read("prefabName", prefabName);
    json.Read("prefabType", prefabType);
    json.Read("spawnArmyBaseLevel", spawnArmyBaseLevel);
}

// Either list may be missing; in a fresh record it is then empty and changes no template.
void PrefabPropertyData::ReadJson(const Json& json) {
    json.Read("armyPrefabPropertys", armyPrefabPropertys);
    json.Read("generalPrefabPropertys", generalPrefabPropertys);
}

}  // namespace zq::data
