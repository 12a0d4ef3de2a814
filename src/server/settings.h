#pragma once

#include <set>
#include <string>
#include <vector>

namespace zq::server {

/// What phones are told about matchmaking and the built-in opponent.
struct EnvConfig {
    int gameStartTimeDelayMilliSeconds = 1500;
    double gameNoStartAfterMatchFoundSeconds = 3;
    std::string photonRegion = "in";
    double findOpponentMinTime = 2;
    double findOpponentMaxTime = 4;
    int juniorPlayerMaxMedal = 1200;
    int searchOpponentRelativeMedal = 5000;
    double fakeOpponentDeployInterval = 5;
};

/// New level-1 values for a unit's template; a zero leaves the template's own.
struct BalanceRow {
    std::string prefabName;
    std::string prefabType;
    double damage = 0;
    double health = 0;
    double moveSpeed = 0;
    double fireRate = 0;
    int spawnArmyBaseLevel = 0;
};

/// How much the server takes from its peers, by address; docs/server.md tells how they meet.
struct Limits {
    int requestsPerSecond = 60;
    int loginsPerMinute = 30;
    int roomMessagesPerSecond = 100;
    int connectionsPerAddress = 64;
    /// Whether the four limits above also hold for peers on the server's own machine.
    bool limitLoopback = false;
    int connections = 20'000;
    /// How long a peer may take over a request, or stay silent between two.
    int requestSeconds = 10;
};

/// The operator's settings file; docs/server.md describes it. All of it is optional.
struct Settings {
    /// Throws with file and line on any fault.
    static Settings Load(const std::string& path);

    EnvConfig envConfig;
    int minVersionCode = 12;
    std::string defaultCountry = "US";
    /// Player ids.
    std::set<std::string> testers;
    std::set<std::string> priorityTesters;
    std::vector<BalanceRow> armyBalance;
    std::vector<BalanceRow> generalBalance;
    /// The public keys of the stores whose receipts are believed.
    std::set<std::string> storeKeys;
    /// PEM files. Without them the server speaks in the clear.
    std::string certificateFile;
    std::string privateKeyFile;
    Limits limits;
};

/// Two capital letters.
bool IsCountryCode(const std::string& text);

}  // namespace zq::server
