/*
 * Checks the player's data from parsing and stored preferences up to decks, opponents and treasure
 * boxes. The preference tests start their own apps over stored files, while the later tests share
 * a fixture whose model already owns the whole card table. Those tests change the model or the
 * preferences first and then read the result back through the model and the two managers, so the
 * order of the calls within a test matters.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/json/json.h"
#include "game/data/application_model.h"
#include "game/data/card_table.h"
#include "game/data/debug_data.h"
#include "game/data/game_preferences.h"
#include "game/data/opponent_data_manager.h"
#include "game/data/treasure_box_manager.h"
#include "tests/support/test_app.h"

namespace zq::data {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

std::vector<std::string> Names(const std::vector<Card>& cards) {
    std::vector<std::string> names;
    for (const Card& card : cards) names.push_back(card.name);
    return names;
}

TEST(Records, MissingKeysKeepTheirDefaultsAndOddCodesFallBack) {
    // The second card has a lower-case type and an unheard-of rarity, and both fall back, so it
    // equals a default Card. A null box stays in the list as an empty slot, and the unknown key in
    // userInfo is ignored.
    const auto data = Json::Parse(R"({
        "cards": [{"n": "Tank", "t": "A", "r": "R", "dz": 0, "l": 2}, {"t": "a", "r": "X"}],
        "treasureBoxs": [null, {"name": "treasureBox2", "startUnlockTime": 1800000000000}],
        "userInfo": {"gem": 5, "unknown": 1}, "envConfig": {"findOpponentMaxTime": 9}})")
                          ->As<PlayerScriptData>();

    EXPECT_THAT(data.cards, ElementsAre(Card{.name = "Tank",
                                             .level = 2,
                                             .rarity = Card::Rarity::Rare,
                                             .type = Card::Type::Army,
                                             .deployZone = 0},
                                        Card{}));
    EXPECT_THAT(data.treasureBoxs,
                ElementsAre(std::nullopt, TreasureBox{.name = "treasureBox2",
                                                      .startUnlockTime = 1'800'000'000'000}));
    EXPECT_EQ(data.userInfo, UserInfo{.gem = 5});
    EXPECT_EQ(data.envConfig.findOpponentMaxTime, 9);
    EXPECT_EQ(data.envConfig.photonRegion, "in");
}

TEST(GamePreferences, AreThereAgainAfterARestartInTheFirstLanguage) {
    // The files are held by a shared pointer in the options, so they outlive the first app. The
    // inner block ends that app before the second one opens the same files.
    headless::HeadlessOptions options{.language = SystemLanguage::French,
                                      .files = std::make_shared<headless::StoredFiles>()};
    {
        const test::TestApp phone(test::GameContent(), options);
        EXPECT_EQ(GamePreferences::GetDeck(), 1);
        EXPECT_TRUE(GamePreferences::GetIsMusicOn());
        EXPECT_EQ(GamePreferences::GetLocalizationCode(), LanguageCode::fr);
        // GetDeckArmy below takes only a slot, so deck 2 has to be the current one for it to find
        // the card.
        GamePreferences::SetDeck(2);
        GamePreferences::SetDeckCard(2, Card::Type::Army, 7, "Tank");
        GamePreferences::SetMusicOn(false);
        // The same stored -1 reads as false for this flag but as true for the sound.
        GamePreferences::SetInt("didRateThisGame", -1);
        GamePreferences::SetInt("sound", -1);
    }
    // The new system language must not win: French was settled in the first run and is read from
    // the files.
    options.language = SystemLanguage::ChineseTraditional;
    const test::TestApp phone(test::GameContent(), options);

    EXPECT_EQ(GamePreferences::GetLocalizationCode(), LanguageCode::fr);
    EXPECT_EQ(GamePreferences::GetDeckArmy(7), "Tank");
    EXPECT_EQ(GamePreferences::GetString("deckCard_2_Army_7"), "Tank");
    EXPECT_FALSE(GamePreferences::GetIsMusicOn());
    EXPECT_FALSE(GamePreferences::GetDidRateThisGame());
    EXPECT_TRUE(GamePreferences::GetIsSoundOn());
}

TEST(GamePreferences, ALanguageThatThisVersionDoesNotKnowGivesWayToTheSystemsOwn) {
    for (const int stored : {3, 7, -2}) {
        // New files for each number, so that nothing repaired in one round reaches the next.
        headless::HeadlessOptions options{.language = SystemLanguage::French,
                                          .files = std::make_shared<headless::StoredFiles>()};
        const test::TestApp phone(test::GameContent(), options);
        GamePreferences::SetInt("languageCode", stored);

        EXPECT_EQ(GamePreferences::GetLocalizationCode(), LanguageCode::fr) << stored;
        // Read after the lookup above, by which time the number in the store has been replaced
        // too, not just the answer.
        EXPECT_EQ(GamePreferences::GetInt("languageCode"), 2) << stored;
    }
}

/// A player who has every card at level 3.
class PlayerModel : public testing::Test {
protected:
    PlayerModel() {
        // In debug mode GetUsedArmys deals level 1 cards, which would hide the stored deck.
        model.isDebug = false;
        model.userInfo = {.level = 5, .warZone = 2, .medal = 1201};
        for (const Card& card : CardsOfTable(3)) {
            card.type == Card::Type::Army ? model.AddArmyCard(card) : model.AddGeneralCard(card);
        }
    }

    // Members are built in this order: the app has to run before the model can be spawned in it,
    // and it is destroyed last, after the references into it.
    test::TestApp phone;
    ApplicationModel& model = *phone.Spawn("PlayerModel").GetComponent<ApplicationModel>();
    OpponentDataManager& opponents = *OpponentDataManager::instance();
};

TEST_F(PlayerModel, TheBattleDeckIsOneLevelUpAndKeepsItsOrder) {
    std::vector<std::string> deck = {"Tank", "Sniper", "Gone", "Medic",
                                     "Nuke", "APC",    "EMP",  "Turret"};
    for (int slot = 0; slot < 8; ++slot) {
        GamePreferences::SetDeckCard(1, Card::Type::Army, slot, deck[slot]);
    }
    // No card has this name, so the deck comes back with the other seven.
    std::erase(deck, "Gone");

    model.isFakeOpponent = true;
    EXPECT_EQ(Names(model.GetUsedArmys()), deck);
    model.isFakeOpponent = false;
    // Against a real opponent the deck is shuffled once per setup: the repeated call below must
    // return the very same order.
    model.SetupOpponentData({}, 4);
    const std::vector<Card> shuffled = model.GetUsedArmys();

    EXPECT_THAT(Names(shuffled), UnorderedElementsAreArray(deck));
    EXPECT_NE(Names(shuffled), deck);
    EXPECT_EQ(model.GetUsedArmys(), shuffled);
    // The stored level 3 plus 1 for the battle. The level reported for an opponent's request stays
    // at 3.
    EXPECT_EQ(shuffled[0].level, 4);
    EXPECT_EQ(model.ReceiveOpponentRequestMyArmyLevel(deck)[0].level, 3);
    // No general was chosen, so the first one owned steps in, also one level up.
    EXPECT_EQ(model.GetUsedGeneral().name, model.GetGeneralCards()[0].name);
    EXPECT_EQ(model.GetUsedGeneral().level, 4);
    EXPECT_EQ(model.battleWarZone, 2);
}

TEST_F(PlayerModel, FirstCopiesFindACardAndOnlySpendingIsAnnounced) {
    std::vector<Card> changed;
    int reductions = 0;
    model.cardChanged.Subscribe(model, [&](const Card& card) { changed.push_back(card); });
    model.currencyReduced.Subscribe(model, [&] { ++reductions; });
    model.AddArmyCard({.name = "New"});

    model.AddCardAmount("New", 3);
    model.AddCardAmount("Unknown", 3);
    model.AddCoin(10);
    model.ReduceCoin(4);

    // Just one change arrives: adding the card itself and adding copies of an unknown name
    // announce nothing.
    EXPECT_THAT(changed,
                ElementsAre(Card{.name = "New", .level = 1, .amount = 3, .upgradeAmount = 2}));
    // Of the two coin calls only the spending counts, and 10 - 4 leaves 6.
    EXPECT_EQ(reductions, 1);
    EXPECT_EQ(model.GetCoin(), 6);
}

TEST_F(PlayerModel, ATesterTakesTheOthersLevelAndIsDisguised) {
    // The closing true makes the opponent the tester. He is shown at level 6, one above the
    // player's 5, with medals between 1001 and 1401 instead of his 4000, but he keeps his general.
    model.SetupOpponentData({"Insider", 9, 4000, "Smith", 2, "XX", true}, 1);
    const OpponentData& seen = opponents.GetOpponentData();
    EXPECT_EQ(seen.level, 6);
    EXPECT_NE(seen.name, "Insider");
    EXPECT_NE(seen.countryCode, "XX");
    EXPECT_NEAR(seen.medal, 1201, 200);
    EXPECT_EQ(seen.generalName, "Smith");

    model.userInfo.isTester = true;
    // Now the player is the tester and goes from level 5 to the opponent's 9. The reference seen
    // shows the new opponent without being fetched again.
    model.SetupOpponentData({.name = "Ann", .level = 9, .medal = 1000}, 1);
    EXPECT_EQ(model.userInfo.level, 9);
    EXPECT_EQ(seen.name, "Ann");
}

TEST_F(PlayerModel, FakeProfilesFollowTheMedalBands) {
    using enum Card::Rarity;
    const struct {
        int medals;
        std::set<int> levels;
        std::set<Card::Rarity> generals;
    } bands[] = {{-30, {2}, {Common}},
                 {1199, {2}, {Common}},
                 {1200, {3, 4}, {Common, Rare}},
                 {4000, {7, 8, 9}, {Common, Rare}}};
    for (const auto& band : bands) {
        model.userInfo.medal = band.medals;
        std::set<int> levels;
        std::set<Card::Rarity> generals;
        // The sets are compared for equality, so a level that never turns up fails just like one
        // outside the band. Hence the many draws.
        for (int draw = 0; draw < 100; ++draw) {
            opponents.GenerateOpponentDataForFake();
            const OpponentData& fake = opponents.GetOpponentData();
            levels.insert(fake.level);
            // The lookup relies on the fixture having given the model every general.
            generals.insert(model.GetGeneralCard(fake.generalName)->rarity);
            EXPECT_NEAR(fake.medal, band.medals, 200);
            EXPECT_EQ(fake.name.find('0'), std::string::npos);
        }
        EXPECT_EQ(levels, band.levels) << band.medals;
        EXPECT_EQ(generals, band.generals) << band.medals;
    }
}

TEST_F(PlayerModel, ABoxsStatusAndPriceFollowItsTimer) {
    using enum TreasureBox::Status;
    // The case at exactly 60'000 ms sits on the edge of Open, so the clock must stand still from
    // here to the checks.
    const auto now = std::int64_t(TreasureBox::GetNowMilliseconds());
    const struct {
        std::int64_t ends;
        TreasureBox::Status status;
        int gems;
    } cases[] = {{0, Unlock, 18},
                 {now + 11 * 60'000, Unlocking, 2},
                 {now + 60'000, Unlocking, 1},
                 {now + 59'999, Open, 0},
                 {1, Open, 0}};
    TreasureBoxManager& boxes = *TreasureBoxManager::instance();
    // The first box has no timer running, so HasTreasureBoxUnlocking depends on the box put into
    // the empty slot.
    boxes.SetTreasureBoxs({TreasureBox{.name = "treasureBox1"}, std::nullopt});
    for (const auto& [ends, status, gems] : cases) {
        const TreasureBox box{.name = "treasureBox2", .unlockHours = 3, .startUnlockTime = ends};
        boxes.AddTreasureBox(box);
        EXPECT_EQ(box.GetStatus(), status) << ends;
        EXPECT_EQ(box.GemCountToUnlock(), gems) << ends;
        EXPECT_EQ(boxes.HasTreasureBoxUnlocking(), status == Unlocking) << ends;
        // Frees the slot for the next case.
        boxes.RemoveTreasureBox(box);
    }
}

TEST_F(PlayerModel, TheDebugCatalogueHoldsItsSixtyThreeArmyCards) {
    const auto catalogue = Names(GenerateAllCardForDebug());
    EXPECT_THAT(
        std::set(catalogue.begin(), catalogue.end()),
        testing::AllOf(testing::SizeIs(63), testing::IsSubsetOf(Names(model.GetArmyCards()))));
    EXPECT_THAT(Names(GenerateSpecificCardForDebug({"Soldiers", "Gone"})), ElementsAre("Soldiers"));
    model.isDebug = true;
    // The debug deck replaces the player's own: eight cards at level 1, without the battle's extra
    // level.
    EXPECT_THAT(model.GetUsedArmys(),
                testing::AllOf(testing::SizeIs(8), testing::Each(testing::Field(&Card::level, 1))));
}

}  // namespace
}  // namespace zq::data
