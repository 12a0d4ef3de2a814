/*
 * Reads the operator's YAML file into a `Settings` that starts out with its defaults. `Load` hands
 * each part of the file to a reader, which overwrites only the fields whose keys are present. A
 * fault throws out of `Load`, so a half-read `Settings` is never returned. `YamlSection` refuses a
 * key that no reader has asked for, so a new setting needs a read here as well as a field.
 */
#include "server/settings.h"

#include <algorithm>
#include <filesystem>

#include "server/util/secrets.h"
#include "server/util/yaml_section.h"

namespace zq::server {
namespace {

constexpr int kHour = 3600;
constexpr size_t kStoreKeyDigits = 64;

// The two search times are compared after both have been read, so a default takes part when only
// one is given: `findOpponentMinTime: 5` alone fails against the default maximum of 4.
void ReadEnvConfig(YamlSection& section, EnvConfig& env) {
    section.Optional("gameStartTimeDelayMilliSeconds", env.gameStartTimeDelayMilliSeconds, 0,
                     60'000);
    section.Optional("gameNoStartAfterMatchFoundSeconds", env.gameNoStartAfterMatchFoundSeconds, 1,
                     kHour);
    section.Optional("photonRegion", env.photonRegion);
    section.Optional("findOpponentMinTime", env.findOpponentMinTime, 0, kHour);
    section.Optional("findOpponentMaxTime", env.findOpponentMaxTime, 0, kHour);
    section.Optional("juniorPlayerMaxMedal", env.juniorPlayerMaxMedal, -1);
    section.Optional("searchOpponentRelativeMedal", env.searchOpponentRelativeMedal, 0);
    section.Optional("fakeOpponentDeployInterval", env.fakeOpponentDeployInterval, 1, kHour);
    if (env.findOpponentMinTime > env.findOpponentMaxTime) {
        section.Fail("findOpponentMinTime is above findOpponentMaxTime");
    }
}

// Only `prefabName` is required. Used directly for a `generalBalance` row, this reader asks for no
// `damage` or `health`, so such a key there is refused as unknown.
BalanceRow ReadGeneralRow(YamlSection& section) {
    BalanceRow row{.prefabName = section.Text("prefabName")};
    section.Optional("prefabType", row.prefabType);
    section.Optional("spawnArmyBaseLevel", row.spawnArmyBaseLevel, 0, 20);
    return row;
}

// Both readers work on the same section, so the keys that `ReadGeneralRow` has read count as known
// here too.
BalanceRow ReadArmyRow(YamlSection& section) {
    BalanceRow row = ReadGeneralRow(section);
    section.Optional("damage", row.damage, 0);
    section.Optional("health", row.health, 0);
    section.Optional("moveSpeed", row.moveSpeed, 0);
    section.Optional("fireRate", row.fireRate, 0);
    return row;
}

// The counts start at 1, so a zero is an error and not a way to switch a limit off.
void ReadLimits(YamlSection& section, Limits& limits) {
    section.Optional("requestsPerSecond", limits.requestsPerSecond, 1);
    section.Optional("loginsPerMinute", limits.loginsPerMinute, 1);
    section.Optional("roomMessagesPerSecond", limits.roomMessagesPerSecond, 1, 1'000'000);
    section.Optional("connectionsPerAddress", limits.connectionsPerAddress, 1);
    section.Optional("limitLoopback", limits.limitLoopback);
    section.Optional("connections", limits.connections, 1);
    section.Optional("requestSeconds", limits.requestSeconds, 1, kHour);
}

void ReadPlayers(YamlSection& file, Settings& settings) {
    file.Optional("minVersionCode", settings.minVersionCode, 0);
    file.OptionalSection("defaultCountry", [&](YamlSection& country) {
        settings.defaultCountry = country.As<std::string>();
        if (!IsCountryCode(settings.defaultCountry)) country.Fail("this is two capital letters");
    });
    file.List("testers", [&](YamlSection& id) { settings.testers.insert(id.As<std::string>()); });
    file.List("priorityTesters",
              [&](YamlSection& id) { settings.priorityTesters.insert(id.As<std::string>()); });
    file.List("storeKeys", [&](YamlSection& entry) {
        const auto key = entry.As<std::string>();
        // `FromHex` takes any even number of digits, so the length needs its own check.
        if (key.size() != kStoreKeyDigits || !FromHex(key)) entry.Fail("a key is 64 hex digits");
        settings.storeKeys.insert(key);
    });
}

}  // namespace

Settings Settings::Load(const std::string& path) {
    Settings settings;
    YamlSection::ReadFile(path, [&](YamlSection& file) {
        ReadPlayers(file, settings);
        file.OptionalSection("envConfig",
                             [&](YamlSection& env) { ReadEnvConfig(env, settings.envConfig); });
        file.List("armyBalance",
                  [&](YamlSection& row) { settings.armyBalance.push_back(ReadArmyRow(row)); });
        file.List("generalBalance", [&](YamlSection& row) {
            settings.generalBalance.push_back(ReadGeneralRow(row));
        });
        file.OptionalSection("tls", [&](YamlSection& tls) {
            // The paths are taken from the settings file's folder, not from the working directory:
            // `cert.pem` named in `/etc/zq/settings.yaml` becomes `/etc/zq/cert.pem`. An absolute
            // path replaces the folder. Once `tls` is there, `Text` makes both keys required.
            const auto folder = std::filesystem::path(path).parent_path();
            settings.certificateFile = folder / tls.Text("certificate");
            settings.privateKeyFile = folder / tls.Text("privateKey");
        });
        file.OptionalSection("limits",
                             [&](YamlSection& limits) { ReadLimits(limits, settings.limits); });
    });
    return settings;
}

// Checks the form alone, so `ZZ` passes and `us` does not. `all_of` would accept an empty text;
// the size rules that out.
bool IsCountryCode(const std::string& text) {
    return text.size() == 2 &&
           std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace zq::server
