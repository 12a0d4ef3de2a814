#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/card.h"
#include "game/data/treasure_box.h"

/// The records in which the back-end answers. A field's name is its JSON key, and a key that is
/// missing leaves the default written here.
namespace zq::data {

/// The player: name, level, wealth and standing.
struct UserInfo {
    std::string name;
    int level = 0;   ///< Also the level of the player's towers.
    int amount = 0;  ///< Progress toward the next level.
    int upgradeAmount = 0;
    int upgradeCoin = 0;
    int warZone = 0;
    int gem = 0;
    int coin = 0;
    int medal = 0;
    std::int64_t nextFreeBoxTime = -1;  ///< Unix milliseconds; -1 when unknown.
    bool firstTimeLogin = false;
    std::string playerId;
    std::string countryCode = "US";
    bool isTester = false;
    bool isPriorityTester = false;

    void ReadJson(const Json& json);
    bool operator==(const UserInfo&) const = default;
};

/// The settings with which the back-end steers matchmaking and the built-in opponent.
struct EnvConfig {
    std::int64_t gameStartTimeDelayMilliSeconds = 1500;
    float gameNoStartAfterMatchFoundSeconds = 3;
    std::string photonRegion = "in";
    float findOpponentMinTime = 2;
    float findOpponentMaxTime = 4;
    int juniorPlayerMaxMedal = 1200;  ///< Up to here a player only meets the built-in opponent.
    int searchOpponentRelativeMedal = 5000;
    float fakeOpponentDeployInterval = 5;

    void ReadJson(const Json& json);
};

/// Whom the player meets in the coming battle. It comes from the other phone, or is made up.
struct OpponentData {
    std::string name;
    int level = 0;
    int medal = 0;
    std::string generalName;
    int generalLevel = 0;
    std::string countryCode;
    bool isTester = false;

    bool operator==(const OpponentData&) const = default;
};

/// The answer to "GetUserData".
struct PlayerScriptData {
    std::vector<Card> cards;  ///< Every card of the game, found or not.
    TreasureBoxSlots treasureBoxs;
    UserInfo userInfo;
    int minVersionCode = 0;
    int adRewardRemaining = 0;
    int rewardGemCount = 0;
    EnvConfig envConfig;

    void ReadJson(const Json& json);
};

/// The answer to "WinGame" and to "LoseGame".
struct WinGameResult {
    bool isSuccess = false;
    int medals = 0;  ///< Won or lost; never negative.
    int coins = 0;
    int gems = 0;
    int warZone = 0;  ///< Where the new medal count puts the player; 0 when not told.
    std::optional<TreasureBox> treasureBox;

    void ReadJson(const Json& json);
};

/// The answer to "UpgradeCard".
struct UpgradeCardResult {
    bool isSuccess = false;
    Card card;
    int usedCoin = 0;
    int upgradeMedal = 0;

    void ReadJson(const Json& json);
};

/// The answer to "OpenTreasureBox", "OpenFreeTreasureBox" and "BuyTreasureBox".
struct OpenTreasureBoxResult {
    int openUseGem = 0;
    bool isSuccess = false;
    std::int64_t nextFreeBoxTime = 0;
    TreasureBox treasureBox;

    void ReadJson(const Json& json);
};

struct RankingData {
    int rank = 0;
    int score = 0;
    std::string userName;
    int level = 0;
    bool isMe = false;

    void ReadJson(const Json& json);
};

/// The answer to "GetMedalRanking".
struct RankingResult {
    std::vector<RankingData> rankingDatas;

    void ReadJson(const Json& json);
};

/// New values for a unit's template. A 0 keeps what the template has.
struct ArmyPrefabProperty {
    std::string prefabName;
    std::string prefabType;  ///< "Spawn" for a spawner.
    float damage = 0;
    float health = 0;
    float moveSpeed = 0;
    float fireRate = 0;
    int spawnArmyBaseLevel = 0;

    void ReadJson(const Json& json);
};

struct GeneralPrefabProperty {
    std::string prefabName;
    std::string prefabType;
    int spawnArmyBaseLevel = 0;

    void ReadJson(const Json& json);
};

/// The answer to "ArmyPrefabProperty".
struct PrefabPropertyData {
    std::vector<ArmyPrefabProperty> armyPrefabPropertys;
    std::vector<GeneralPrefabProperty> generalPrefabPropertys;

    void ReadJson(const Json& json);
};

}  // namespace zq::data
