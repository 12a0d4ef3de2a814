// The player's own record: reading it, the name, the deck, and levels of cards and player.

#include <algorithm>

#include "server/backend/rules/rules.h"

namespace zq::server {

// The macros write the JSON conversions for both types, with each member's name as its key, so
// renaming a member also changes what phones receive. They stand in the types' own namespace and
// not in the unnamed one below, because the library finds the conversions by argument-dependent
// lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EnvConfig, gameStartTimeDelayMilliSeconds,
                                   gameNoStartAfterMatchFoundSeconds, photonRegion,
                                   findOpponentMinTime, findOpponentMaxTime, juniorPlayerMaxMedal,
                                   searchOpponentRelativeMedal, fakeOpponentDeployInterval)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BalanceRow, prefabName, prefabType, damage, health, moveSpeed,
                                   fireRate, spawnArmyBaseLevel)

namespace {

// Both bounds count code points, not bytes. Sixteen characters of four bytes each make 64, which
// just fits the default length limit of a text attribute.
constexpr int kShortestName = 3;
constexpr int kLongestName = 16;
// The names of the request's attributes, in the order in which the deck is stored. The general
// must stay first: SetChooseCard and BattleSeatRecord tell the general from the armies by position
// alone.
constexpr std::array kDeckSlots = {"general", "army1", "army2", "army3", "army4",
                                   "army5",   "army6", "army7", "army8"};
// The stage in a request is compared with these letter for letter, so correcting a spelling here
// would refuse phones that send the old one.
constexpr std::array kStages = {
    "1_FirstTimeTraining", "2_FinishWar",           "3_OpenTresureBox", "4_UpgradeToLevelTwo",
    "5_AttackButtonClick", "6_UpgradeToLevelThree", "7_LoginTwice"};

// The step is looked up for the current level, so `upgradeAmount` and `upgradeCoin` are what the
// next UpgradeUser will ask. UpgradeUser builds this record after its changes, and so already
// shows the price of the level after.
Json UserInfoRecord(const Call& call) {
    const Player& player = call.player;
    const LevelStep step = call.economy.PlayerStep(player.level);
    const bool isPriorityTester = call.settings.priorityTesters.contains(player.userId);
    Json record;
    record["name"] = player.name;
    record["level"] = player.level;
    record["amount"] = player.progress;
    record["upgradeAmount"] = step.progress;
    record["upgradeCoin"] = step.coins;
    record["warZone"] = call.economy.WarZone(player.medals);
    record["gem"] = player.gems;
    record["coin"] = player.coins;
    record["medal"] = player.medals;
    record["nextFreeBoxTime"] = player.nextFreeBoxTime;
    record["firstTimeLogin"] = player.isFirstLogin;
    record["playerId"] = player.userId;
    record["countryCode"] = player.country;
    // A priority tester counts as a tester too, even when missing from the plain list.
    record["isTester"] = isPriorityTester || call.settings.testers.contains(player.userId);
    record["isPriorityTester"] = isPriorityTester;
    return record;
}

// Wraps a value in an object whose single key tells its type: "s" for text, "i" for a whole
// number, "m" for a map.
Json Tagged(const char* tag, Json value) { return Json{{tag, std::move(value)}}; }

}  // namespace

Json BattleSeatRecord(const Settings& settings, const Player& player) {
    const bool isTester = settings.priorityTesters.contains(player.userId) ||
                          settings.testers.contains(player.userId);
    // A player may have no deck yet, or a deck whose first slot was left blank. Both give an empty
    // name here and level 0 in field 5.
    const std::string general = player.deck.empty() ? "" : player.deck.front();
    Json deck = Json::object();
    int count = 0;
    // Slot 0 is the general, who has fields of their own. Blank slots are skipped without leaving
    // a gap in the keys: a deck of general, A, blank, B gives A under "2", B under "3" and a
    // length of 2 under "1".
    for (size_t slot = 1; slot < player.deck.size(); ++slot) {
        const std::string& name = player.deck[slot];
        if (name.empty()) continue;
        const Json card = {{"1", Tagged("s", name)}, {"2", Tagged("i", player.Card(name).level)}};
        deck[std::to_string(kFirstListKey + count++)] = Tagged("m", card);
    }
    // The length is known only once the blank slots have been passed over, so it is written last.
    deck["1"] = Tagged("i", count);
    const Json seat = {{"1", Tagged("s", player.name)},
                       {"2", Tagged("i", player.level)},
                       {"3", Tagged("i", player.medals)},
                       {"4", Tagged("s", general)},
                       {"5", Tagged("i", general.empty() ? 0 : player.Card(general).level)},
                       {"6", Tagged("i", int(isTester))},
                       {"7", Tagged("m", deck)}};
    return Tagged("m", seat);
}

namespace {

Response GetUserData(Call& call) {
    Json data;
    data["userInfo"] = UserInfoRecord(call);
    for (size_t slot = 0; slot < call.player.slots.size(); ++slot) {
        data["treasureBoxs"].push_back(SlotRecord(call, slot));
    }
    data["minVersionCode"] = call.settings.minVersionCode;
    // The floor of 0 matters when the daily limit has been lowered below what the player has
    // already watched.
    data["adRewardRemaining"] =
        std::max(0, call.economy.gemVideosPerDay - call.player.gemVideosWatched);
    data["rewardGemCount"] = call.economy.gemsPerVideo;
    data["envConfig"] = call.settings.envConfig;

    // The cards are most of the answer. As a tree of JSON values they would be most of its cost.
    std::string body = R"({"scriptData":{"cards":[)";
    for (const CardKind& card : call.economy.cards) {
        AppendCardRecord(body, call.economy, card, call.player.Card(card.name));
        body += ',';
    }
    // Each card left a comma behind it, and the last of them becomes the closing bracket.
    body.back() = ']';
    // Joins the two halves into one object. The text of `data` is taken from its second character,
    // without its opening brace, so its members follow the cards; its own closing brace then ends
    // "scriptData", and the last one ends the answer.
    body.append(",").append(ToText(data), 1).append("}");
    return {status::kOk, std::move(body)};
}

/// The characters that draw nothing: spaces of every script, the fillers that some scripts type
/// as blanks, and the marks that only join, break, vary or annotate their neighbours. Pairs of
/// first and last, in order.
constexpr std::pair<char32_t, char32_t> kInvisible[] = {
    {0x0020, 0x0020},   {0x00a0, 0x00a0}, {0x00ad, 0x00ad}, {0x034f, 0x034f},   {0x115f, 0x1160},
    {0x1680, 0x1680},   {0x17b4, 0x17b5}, {0x180b, 0x180f}, {0x2000, 0x200f},   {0x2028, 0x202f},
    {0x205f, 0x206f},   {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xfe00, 0xfe0f},
    {0xfeff, 0xfeff},   {0xffa0, 0xffa0}, {0xfff9, 0xfffb}, {0x1d173, 0x1d17a}, {0xe0000, 0xe007f},
    {0xe0100, 0xe01ef},
};

bool IsInvisible(char32_t character) {
    return std::ranges::any_of(kInvisible, [character](const auto& range) {
        return range.first <= character && character <= range.second;
    });
}

/// `name` is valid UTF-8, as it came through the JSON parser. A name that draws nothing would be a
/// blank row in the rankings.
bool IsPlayerName(const std::string& name) {
    int characters = 0;
    bool isVisible = false;
    char32_t character = 0;
    unsigned char previous = 0;
    for (size_t at = 0; at < name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(name[at]);
        // The last case is U+0080 to U+009F, the second range of control characters, which UTF-8
        // writes as 0xc2 and a byte below 0xa0.
        const bool isControl = byte < 0x20 || byte == 0x7f || (previous == 0xc2 && byte < 0xa0);
        if (isControl) return false;
        const bool isFollowing = (byte & 0xc0) == 0x80;
        if (!isFollowing) ++characters;
        // A leading byte starts a new value with its payload bits, and each following byte adds
        // six more. The bytes e3 85 a4 give 0x3, then 0xc5, then 0x3164, which is in the invisible
        // list.
        character = isFollowing   ? (character << 6) | (byte & 0x3f)
                    : byte < 0x80 ? byte
                    : byte < 0xe0 ? byte & 0x1f
                    : byte < 0xf0 ? byte & 0x0f
                                  : byte & 0x07;
        // The value is complete only when the next byte starts another character or the name ends.
        // Testing earlier would look up half-built values.
        const bool isLast =
            at + 1 == name.size() || (static_cast<unsigned char>(name[at + 1]) & 0xc0) != 0x80;
        if (isLast && !IsInvisible(character)) isVisible = true;
        previous = byte;
    }
    // An empty name has nothing visible, so the test stops before front() and back(), which need
    // at least one character.
    return isVisible && characters >= kShortestName && characters <= kLongestName &&
           name.front() != ' ' && name.back() != ' ';
}

/// Leaves out the invisible marks that reorder the text around them (U+061C, U+200E, U+200F,
/// U+202A to U+202E and U+2066 to U+2069), which would turn a ranking around. Every script, emoji
/// and colour tag stays.
std::string WithoutReordering(const std::string& name) {
    std::string kept;
    for (size_t at = 0; at < name.size(); ++at) {
        // Reads past the end as 0, which matches no part of a mark, so the tests below need no
        // length checks.
        const auto byte = [&](size_t offset) {
            return at + offset < name.size() ? static_cast<unsigned char>(name[at + offset]) : 0;
        };
        if (byte(0) == 0xd8 && byte(1) == 0x9c) {
            ++at;
            continue;
        }
        const bool isReordering =
            byte(0) == 0xe2 && ((byte(1) == 0x80 && (byte(2) == 0x8e || byte(2) == 0x8f ||
                                                     (byte(2) >= 0xaa && byte(2) <= 0xae))) ||
                                (byte(1) == 0x81 && byte(2) >= 0xa6 && byte(2) <= 0xa9));
        if (isReordering) {
            // Two here and one from the loop pass over the three bytes of the mark.
            at += 2;
            continue;
        }
        kept += name[at];
    }
    return kept;
}

Response ChangeUserName(Call& call) {
    // The marks go first, so that the length and the spaces at the ends are judged on the name
    // that is kept. Otherwise a mark before a leading space would hide it. Writing to the player
    // before the check is harmless, since a throw discards the change.
    call.player.name = WithoutReordering(call.Text("userName"));
    if (!IsPlayerName(call.player.name)) throw Invalid("userName");
    return ScriptData();
}

std::vector<Attribute> DeckAttributes() {
    std::vector<Attribute> attributes;
    // Each slot takes the defaults: it must be present, but may be an empty text, which is how a
    // phone leaves a slot blank.
    for (const char* slot : kDeckSlots) attributes.push_back({slot});
    return attributes;
}

// Builds the whole deck aside and replaces the old one only when each slot has passed.
Response SetChooseCard(Call& call) {
    std::vector<std::string> deck;
    for (const char* slot : kDeckSlots) {
        std::string name = call.Text(slot);
        if (!name.empty()) {
            // Only the first slot finds the list empty, so only it asks for a general. A blank is
            // pushed as well, so a missing general does not make the next slot ask for one, and
            // each card keeps its position.
            const bool wantsArmy = !deck.empty();
            if (call.Card(slot).isArmy != wantsArmy || std::ranges::count(deck, name) > 0)
                throw Invalid(slot);
            // Level 0 marks a card that the player does not have yet.
            if (call.player.Card(name).level == 0)
                throw Rejection{status::kConflict, slot, "not found yet"};
        }
        deck.push_back(std::move(name));
    }
    call.player.deck = std::move(deck);
    return ScriptData();
}

Response ArmyPrefabProperty(Call& call) {
    return ScriptData({{"armyPrefabPropertys", call.settings.armyBalance},
                       {"generalPrefabPropertys", call.settings.generalBalance}});
}

Response UpgradeCard(Call& call) {
    const CardKind& card = call.Card("cardName");
    // A copy, changed apart and stored once both the copies and the coins have sufficed.
    OwnedCard owned = call.player.Card(card.name);
    const LevelStep step = call.economy.CardStep(card.rarity, owned.level);
    if (owned.copies < step.copies) throw Refusal{"not enough cards"};
    call.SpendCoins(step.coins);
    // Copies beyond the price carry over: with 12 copies and a step of 10, the card rises one
    // level and keeps 2.
    owned = {owned.level + 1, owned.copies - step.copies};
    call.player.cards[card.name] = owned;
    call.player.AddProgress(step.progress);
    return ScriptData({{"isSuccess", true},
                       {"card", CardRecord(call.economy, card, owned)},
                       {"usedCoin", step.coins},
                       {"upgradeMedal", step.progress}});
}

Response UpgradeUser(Call& call) {
    const LevelStep step = call.economy.PlayerStep(call.player.level);
    if (call.player.progress < step.progress) throw Refusal{"not enough progress"};
    call.SpendCoins(step.coins);
    // Progress beyond the step counts towards the next level: 130 against a step of 100 leaves 30.
    call.player.progress -= step.progress;
    ++call.player.level;
    return ScriptData({{"isSuccess", true}, {"userInfo", UserInfoRecord(call)}});
}

Response RecordCompletStage(Call& call) {
    const std::string stage = call.Text("stage");
    if (std::ranges::count(kStages, stage) == 0) throw Invalid("stage");
    call.player.stages.insert(stage);
    return ScriptData();
}

}  // namespace

std::span<const Route> ProfileRoutes() {
    // Static, because the returned span only points at the routes and they must outlive the call.
    static const Route routes[] = {
        {EventPath("GetUserData"), GetUserData},
        {EventPath("ChangeUserName"), ChangeUserName, {{"userName"}}},
        {EventPath("SetChooseCard"), SetChooseCard, DeckAttributes()},
        {EventPath("ArmyPrefabProperty"), ArmyPrefabProperty},
        {EventPath("UpgradeCard"), UpgradeCard, {{"cardName"}}},
        {EventPath("UpgradeUser"), UpgradeUser},
        {EventPath("RecordCompletStage"), RecordCompletStage, {{"stage"}}},
    };
    return routes;
}

}  // namespace zq::server
