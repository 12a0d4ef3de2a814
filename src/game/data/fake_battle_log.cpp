/*
 * Turns the record of a battle into JSON text and back. `ToText` writes one object with both
 * profiles, the cards and how the battle ended. `FakeBattleLogFromText` parses that text, tests
 * the shape of what it found and gives a log only when every tested part fits. The two directions
 * share no table of keys, so a key or a card field that changes in one must change in the other as
 * well.
 */
#include "game/data/fake_battle_log.h"

#include "engine/json/json.h"

namespace zq::data {
namespace {

/// Cards are many, so each is a short array: name, level, x, y, z and its time.
constexpr std::size_t kCardFields = 6;

// `countryCode` and `isTester` are left out, so a profile that is read back has an empty country
// code and false there, whatever went in.
Json ProfileJson(const OpponentData& profile) {
    return Json::Object{{"name", profile.name},
                        {"level", profile.level},
                        {"medal", profile.medal},
                        {"generalName", profile.generalName},
                        {"generalLevel", profile.generalLevel}};
}

std::optional<OpponentData> ReadProfile(const Json& json) {
    // `Read` leaves a field at its default when the key is missing. Testing all five first is what
    // turns an incomplete profile into none rather than into one with level 0.
    if (!json.IsObject() || !json["name"].IsString() || !json["generalName"].IsString() ||
        !json["level"].IsNumber() || !json["medal"].IsNumber() ||
        !json["generalLevel"].IsNumber()) {
        return {};
    }
    OpponentData profile;
    json.Read("name", profile.name)
        .Read("level", profile.level)
        .Read("medal", profile.medal)
        .Read("generalName", profile.generalName)
        .Read("generalLevel", profile.generalLevel);
    return profile;
}

std::optional<PlayedCard> ReadCard(const Json& json) {
    const Json::Array& fields = json.Items();
    // The size is tested before `fields[0]` is touched, so an empty or short array ends here
    // instead of being indexed past its end.
    if (fields.size() != kCardFields || !fields[0].IsString()) return {};
    for (std::size_t i = 1; i < kCardFields; ++i) {
        if (!fields[i].IsNumber()) return {};
    }
    return PlayedCard{.name = fields[0].As<std::string>(),
                      .level = fields[1].As<int>(),
                      .x = fields[2].As<float>(),
                      .y = fields[3].As<float>(),
                      .z = fields[4].As<float>(),
                      .timeAfterStart = fields[5].As<float>()};
}

}  // namespace

std::string ToText(const FakeBattleLog& log) {
    Json::Array cards;
    cards.reserve(log.cards.size());
    for (const PlayedCard& card : log.cards) {
        // A card has no keys, so the order must be the one in which `ReadCard` takes the fields.
        // Level 2 at (1, 0, 3), due at 4.5, becomes the name followed by 2, 1, 0, 3, 4.5.
        cards.emplace_back(Json::Array{card.name, card.level, double(card.x), double(card.y),
                                       double(card.z), double(card.timeAfterStart)});
    }
    Json::Array healths;
    for (const float health : log.towerHealths) healths.emplace_back(double(health));
    // The seed is widened to a signed 64-bit number so that its upper half stays positive:
    // 4294967295 is written as itself, not as -1.
    return Json(Json::Object{{"player", ProfileJson(log.player)},
                             {"warZone", log.warZone},
                             {"opponent", ProfileJson(log.opponent)},
                             {"isFirstBattle", log.isFirstBattle},
                             {"seed", std::int64_t(log.seed)},
                             {"opponentBegan", double(log.opponentBegan)},
                             {"cards", std::move(cards)},
                             {"steps", log.steps},
                             {"towerHealths", std::move(healths)}})
        .ToString();
}

std::optional<FakeBattleLog> FakeBattleLogFromText(const std::string& text) {
    const std::optional<Json> json = Json::Parse(text);
    // `!json` has to come first, since the tests after it dereference the result. The number of
    // tower healths is compared with that of an empty log, so it follows the array's declared
    // size.
    if (!json || !json->IsObject() || !(*json)["warZone"].IsNumber() ||
        !(*json)["seed"].IsNumber() || !(*json)["opponentBegan"].IsNumber() ||
        !(*json)["cards"].IsArray() || !(*json)["steps"].IsNumber() ||
        (*json)["towerHealths"].Items().size() != FakeBattleLog{}.towerHealths.size()) {
        return {};
    }
    const std::optional<OpponentData> player = ReadProfile((*json)["player"]);
    const std::optional<OpponentData> opponent = ReadProfile((*json)["opponent"]);
    // Read in 64 bits so that the range test sees the true number. Narrowed at once, 4294967296
    // would wrap to 0 and pass for a valid seed.
    const std::int64_t seed = (*json)["seed"].As<std::int64_t>();
    if (!player || !opponent || seed < 0 || seed > std::int64_t(UINT32_MAX)) return {};

    FakeBattleLog log{.player = *player,
                      .warZone = (*json)["warZone"].As<int>(),
                      .opponent = *opponent,
                      .isFirstBattle = (*json)["isFirstBattle"].As<bool>(),
                      .seed = std::uint32_t(seed),
                      .opponentBegan = (*json)["opponentBegan"].As<float>(),
                      .steps = (*json)["steps"].As<int>()};
    // The index stays within the JSON array because its size was matched above. One entry that is
    // no number rejects the whole log.
    for (std::size_t i = 0; i < log.towerHealths.size(); ++i) {
        const Json& health = (*json)["towerHealths"].Items()[i];
        if (!health.IsNumber()) return {};
        log.towerHealths[i] = health.As<float>();
    }
    for (const Json& item : (*json)["cards"].Items()) {
        const std::optional<PlayedCard> card = ReadCard(item);
        // A bad card is not skipped: without it the battle would be replayed from other moves than
        // were played. An empty list is fine and gives a log without cards.
        if (!card) return {};
        log.cards.push_back(*card);
    }
    return log;
}

}  // namespace zq::data
