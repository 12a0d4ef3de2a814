/*
 * Drives the whole menu against a simulated server and checks three things against each other:
 * what the pages show, what the phone's model holds and what the back-end has stored. The fixture
 * prepares the account but leaves the start to each test, so a test can still change balance rows
 * or the stored player before the game reads them. After the start, an edit on the server alone or
 * in the model alone makes the two disagree on purpose. Server delay, health and interception then
 * decide whether an answer comes late, fails or gets lost.
 */
#include <gmock/gmock.h>

#include "engine/core/profile_files.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/data/card_table.h"
#include "game/data/game_preferences.h"
#include "game/framework/backend_catch_up.h"
#include "game/menu/cards/card_info_manager.h"
#include "game/menu/cards/property_manager.h"
#include "game/units/army/army_base.h"
#include "platform/sandbox/sandbox_accounts.h"
#include "tests/game/match/battle.h"
#include "tests/game/menu/backend_mirror.h"
#include "tests/support/menu_app.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using data::Card;
using data::GamePreferences;
using data::UserInfoData;
using testing::ElementsAre;
using testing::HasSubstr;
using Health = headless::SimulatedServer::Health;

// Keeps the order of the children, so a comparison with ElementsAre checks the order on the page
// as well as which cards are there.
std::vector<std::string> NamesUnder(const SceneObject& holder) {
    std::vector<std::string> names;
    for (const auto& child : holder.Children()) names.push_back(child->Name());
    return names;
}

/// A player who can afford to upgrade the sniper, and who holds a few cards beyond the deck. The
/// sniper's values come from a balance row, so tuning the game changes no test.
struct Cards : testing::Test, test::MenuApp<> {
    // Does not call Start, so that a test can add its own edits first. The cards listed here come
    // on top of the deck that a new account already holds.
    Cards() {
        server->Backend().settings.armyBalance = {
            {.prefabName = "Sniper", .damage = 100, .health = 570, .fireRate = 2}};
        server->EditPlayer(1, [](server::Player& stored) {
            stored.name = "Ada";
            stored.coins = 1000;
            // Level 1 with 9 copies, which is enough for an upgrade, while the single copies below
            // are not.
            stored.cards["Sniper"] = {1, 9};
            for (const char* name : {"APC", "Tank", "EMP", "Turret", "Landmine", "Wilson"}) {
                stored.cards[name] = {1, 1};
            }
        });
    }

    // Starts from the menu with no page in the way and leaves the card's details open. The path
    // goes through CollectionPage, so it finds cards the player owns and cards still to be found.
    void OpenDetails(const std::string& name) {
        player.Tap("CardsButton");
        player.Tap("ArmyTabButton");
        player.Tap("CollectionPage/" + name);
    }
    // The point is looked up once, so the second tap lands on the same spot even if the first has
    // closed the page or put another one over it.
    void DoubleTap(std::string_view path, float secondsBetween) {
        const Vector2 point = player.WaitForControl(path);
        player.TapAt(point);
        phone.RunFor(secondsBetween);
        player.TapAt(point);
    }
    /// Starts the game with enough copies of the card, and upgrades it over so slow a line.
    void UpgradeWithAnswerDelayed(const std::string& name, int copies, Micros delay) {
        server->EditPlayer(1, [&](server::Player& stored) { stored.cards[name] = {1, copies}; });
        Start();
        OpenDetails(name);
        // Set after the start and the way to the details, so that only what follows is slowed
        // down.
        server->delay = delay;
        player.Tap("CardInfoPage/UpgradeButton");
    }
    // Finds the value by the row's key alone, so the page with that row has to be open.
    std::string Row(const std::string& key) { return player.TextOf(key + "/Value"); }
    bool IsEnabled(std::string_view button) {
        return player.WaitFor(button).GetComponent<ui::Button>()->interactable;
    }
    // Half a second lets a change made on the phone reach the server first. Entry 0 is the general
    // and entries 1 to 8 are the army slots, so at(4) is what Army4 shows.
    std::vector<std::string> ServerDeck() {
        phone.RunFor(0.5f);
        return server->PlayerOf(1).deck;
    }
    // Returns the model's own card, not a copy: writing to it changes what the menu sees, and a
    // test that needs the old values must copy them before the upgrade. The pointer is followed
    // without a check, so the name must be one the model knows.
    static Card& CardOf(std::string_view name) {
        return *ApplicationModel::Instance()->GetCardByName(name);
    }
};

TEST_F(Cards, TheCollectionIsSortedAndGivesWayToTheDeckWhenThePlayerLeaves) {
    Start();
    player.Tap("CardsButton");
    player.Tap("ArmyTabButton");
    // Pairs compare by rarity first and by energy cost only within the same rarity, which is the
    // order the collection has to follow.
    std::vector<std::pair<Card::Rarity, int>> order;
    for (const std::string& name : NamesUnder(player.WaitFor("FoundCards"))) {
        order.emplace_back(CardOf(name).rarity, CardOf(name).energyCosts);
    }
    // Eight army cards from the starting deck and five from the fixture. Wilson is a general and
    // is not counted here.
    EXPECT_EQ(order.size(), 13u);
    EXPECT_TRUE(std::ranges::is_sorted(order));
    EXPECT_EQ(player.WaitFor("UnfoundCards").ChildCount(),
              int(ApplicationModel::Instance()->GetArmyCards().size() - order.size()));
    // A card that the player does not own still opens its details, but cannot be upgraded.
    player.Tap("UnfoundCards/Nuke");
    EXPECT_FALSE(IsEnabled("CardInfoPage/UpgradeButton"));
    player.Tap("CardInfoPage/Close");

    player.Tap("GeneralTabButton");
    EXPECT_THAT(NamesUnder(player.WaitFor("FoundCards")), ElementsAre("Nelson", "Wilson"));
    // Leaving by another tab must reset the cards tab, so that the deck and not the collection is
    // there afterwards.
    player.Tap("ShopButton");
    EXPECT_TRUE(player.Sees("DeckPage"));
    EXPECT_FALSE(player.Sees("CollectionPage"));
}

TEST_F(Cards, ASwapChangesOnlyTheChosenDeckAndTheBackendFollows) {
    Start();
    // At a cost of 11 the EMP is missing from the choices below, although the player owns it. The
    // old cost is kept and put back before the model is compared with the back-end.
    const int cost = std::exchange(CardOf("EMP").energyCosts, 11);
    player.Tap("CardsButton");
    EXPECT_EQ(player.TextOf("Army4/LevelText"), "Level 1 <color=yellow>+1</color>");
    player.Tap("Deck2");
    player.Tap("Army4");
    EXPECT_THAT(NamesUnder(player.WaitFor("Choices")),
                ElementsAre("Landmine", "Turret", "Tank", "APC"));
    CardOf("EMP").energyCosts = cost;
    player.Tap("Choices/Tank");
    player.Tap("GeneralSlot");
    EXPECT_THAT(NamesUnder(player.WaitFor("Choices")), ElementsAre("Nelson", "Wilson"));
    player.Tap("Choices/Wilson");
    EXPECT_EQ(player.TextOf("Army4/CardName"), "Tank");
    EXPECT_THAT(ServerDeck(), ElementsAre("Wilson", "Soldiers", "Sergeant", "SoldierCamp", "Tank",
                                          "RobotRoller", "IronGiant", "RobotEmok", "Bomber"));
    test::ExpectModelMatchesBackend(phone);

    // Going back to the first deck shows that the swaps touched only the second, and that the
    // server's deck follows the one chosen.
    player.Tap("Deck1");
    EXPECT_EQ(player.TextOf("GeneralName"), "Nelson");
    EXPECT_EQ(ServerDeck().at(4), "Sniper");
    test::ExpectModelMatchesBackend(phone);

    // When the server cannot take the choice, the phone still switches to the second deck and
    // shows its Tank, the server keeps the first with its Sniper, and the player is not stopped by
    // an error page.
    for (const Health health : {Health::Failing, Health::Stalling}) {
        server->SetHealth(health);
        player.Tap("Deck2");
        phone.RunFor(6);
        EXPECT_EQ(ServerDeck().at(4), "Sniper");
        EXPECT_EQ(player.TextOf("Army4/CardName"), "Tank");
        EXPECT_FALSE(player.Sees("ServerErrorPage"));
    }
}

TEST_F(Cards, ASlotThatNamesAnUnknownCardShowsEmptyAndCanBeFilled) {
    Start();
    GamePreferences::SetDeckCard(1, Card::Type::General, 0, "");
    // Slots are counted from 0 here and from 1 on the page, so index 2 is Army3 and index 5 is
    // Army6.
    GamePreferences::SetDeckCard(1, Card::Type::Army, 2, "Retired");
    GamePreferences::SetDeckCard(1, Card::Type::Army, 5, "");
    player.Tap("CardsButton");
    for (const auto& [slot, card] : {std::pair<std::string, std::string>{"Army6", "Tank"},
                                     {"Army3", "Turret"},
                                     {"GeneralSlot", "Wilson"}}) {
        EXPECT_TRUE(player.Sees(slot + "/Empty"));
        player.Tap(slot);
        player.Tap("Choices/" + card);
        EXPECT_FALSE(player.Sees(slot + "/Empty"));
    }
    // The filled slots reach the server in their places: Turret at 3 and Tank at 6, with the cards
    // around them unchanged.
    EXPECT_THAT(ServerDeck(), ElementsAre("Wilson", "Soldiers", "Sergeant", "Turret", "Sniper",
                                          "RobotRoller", "Tank", "RobotEmok", "Bomber"));
}

TEST_F(Cards, DetailsShowGainsOnlyWithEnoughCopiesAndAskForTheCoins) {
    Start();
    OpenDetails("Tank");
    // The pattern has to match the whole text, so a gain in colour after the number would fail it.
    // One copy of the Tank is not enough for an upgrade.
    EXPECT_THAT(Row("damage"), testing::MatchesRegex("[0-9]+"));
    EXPECT_FALSE(IsEnabled("CardInfoPage/UpgradeButton"));
    player.Tap("CardInfoPage/Close");

    player.Tap("FoundCards/Sniper");
    // 100 damage every 2 s is 50.0 a second. The next level adds 8 percent, and 108 every 2 s is
    // 54.0, hence +4.0.
    EXPECT_THAT(Row("damagePerSecond"), testing::MatchesRegex("50.0 <color=.*>\\+4.0</color>"));
    EXPECT_EQ(Row("hitSpeed"), "2.0");
    // One coin short in the model only, while the server still holds 1000. The refusal must
    // therefore come from the phone, which is why no request may be counted.
    ApplicationModel::Instance()->userInfo.coin = CardOf("Sniper").upgradeCoin - 1;
    player.Tap("CardInfoPage/UpgradeButton");
    EXPECT_EQ(player.TextOf("Toast"), "Not enough coins");
    EXPECT_TRUE(player.Sees("CardInfoPage"));
    EXPECT_EQ(server->CountOf("UpgradeCard"), 0);
}

TEST_F(Cards, AnUpgradeIsPaidOnceCountsItsGainsAndThenLetsGo) {
    Start();
    // A copy, because CardOf returns the live card and the upgrade changes its costs and level.
    const Card before = CardOf("Sniper");
    OpenDetails("Sniper");
    DoubleTap("CardInfoPage/UpgradeButton", 0.1f);
    EXPECT_EQ(player.TextOf("NewLevel"), "Level 2");

    const Ref<SceneObject> row = player.WaitFor("Rows/hitPoints/Value");
    std::vector<std::string> shown;
    ASSERT_TRUE(phone.RunUntil([&] {
        const std::string& text = row->GetComponent<ui::Label>()->Text();
        // Notes a text only when it differs from the last one, so the list holds the steps of the
        // count and not one entry per frame.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        return text.ends_with("+45</color>");
    }));
    // The plain 570 and then 20 gains. 8 percent of 570 is 45.6, shown as 45. Steps of 2 give 38
    // after the nineteenth, and the last one goes straight to 45, so the promised gain is reached
    // in spite of the rounding.
    ASSERT_EQ(shown.size(), 21u);
    EXPECT_EQ(shown[0], "570");
    EXPECT_EQ(shown[19], "570 <color=#FFCC33>+38</color>");
    EXPECT_THAT(NamesUnder(player.WaitFor("Rows")),
                ElementsAre("damage", "damagePerSecond", "hitPoints"));
    // The first tap brings up the hint and the second closes the page. The medals are not counted
    // into the player's bar until then, so it still starts at 0 here.
    player.Tap("UpgradeCardPage/Dim");
    player.WaitFor("ContinueHint");
    EXPECT_THAT(player.TextOf("PlayerBar/Level/Value"), testing::StartsWith("0/"));

    player.Tap("UpgradeCardPage/Dim");
    phone.RunFor(4);
    EXPECT_THAT(player.TextOf("PlayerBar/Level/Value"),
                testing::StartsWith(std::to_string(before.upgradeMedal) + "/"));
    EXPECT_EQ(player.TextOf("FoundCards/Sniper/LevelText"), "Level 2");
    EXPECT_EQ(UserInfoData::coin(), 1000 - before.upgradeCoin);
    test::ExpectModelMatchesBackend(phone);
}

TEST_F(Cards, AnUpgradeCountsUpToTheGainThatTheDetailsPromised) {
    // 100 and then 108 damage every 1.2 s: 83.3 a second, and 6.67 more.
    server->Backend().settings.armyBalance.front().fireRate = 1.2f;
    Start();
    OpenDetails("Sniper");
    EXPECT_THAT(Row("damagePerSecond"), testing::EndsWith("+6.7</color>"));
    player.Tap("CardInfoPage/UpgradeButton");

    const Ref<SceneObject> row = player.WaitFor("Rows/damagePerSecond/Value");
    phone.RunFor(3);
    // The count has to end on the same rounded gain as the details, with one decimal, and not on a
    // whole number.
    EXPECT_EQ(row->GetComponent<ui::Label>()->Text(), "83.3 <color=#FFCC33>+6.7</color>");
}

TEST_F(Cards, AnUpgradeWithoutRowsStillWaitsForItsAnswer) {
    // 50 copies, and a delay of 0.9 s on the line. If tapping could close the page before the
    // answer came, the level checked below would still be 1.
    UpgradeWithAnswerDelayed("Smoke", 50, 900'000);
    while (player.Sees("UpgradeCardPage")) player.Tap("UpgradeCardPage/Dim");
    EXPECT_EQ(CardOf("Smoke").level, 2);
}

TEST_F(Cards, ALevelNeedsMedalsAndCoinsAndADoubleTapBuysOne) {
    Start();
    player.Tap("PlayerBar/Level");
    EXPECT_FALSE(IsEnabled("UserUpgradePage/UpgradeButton"));
    // The tower's health is read from its template, so tuning it does not break the test. The gain
    // is a whole-number division: a health of 1010 would show +80, not +80.8.
    const auto& tower =
        *Inspect(*GetContent().Find<Template>("CenterTower")).GetComponent<units::ArmyBase>();
    EXPECT_EQ(Row("Tower2/HitPoints"), fmt::format("{} <color=#005500>+{}</color>", tower.health,
                                                   int(tower.health) * 8 / 100));
    player.Tap("UserUpgradePage/Close");

    // The game has already started, so the medals are given to both the server and the model. The
    // coins are taken from the model alone, and the upgrade must then stop on the phone without a
    // request.
    server->EditPlayer(1, [](server::Player& stored) { stored.progress = 500; });
    UserInfoData::amount() = 500;
    ApplicationModel::Instance()->userInfo.coin = 0;
    player.Tap("PlayerBar/Level");
    player.Tap("UserUpgradePage/UpgradeButton");
    EXPECT_EQ(player.TextOf("Toast"), "Not enough coins");
    EXPECT_EQ(server->CountOf("UpgradeUser"), 0);

    // Back to the amount the server has held all along, so that the two can be compared after each
    // purchase.
    ApplicationModel::Instance()->userInfo.coin = 1000;
    // The second tap comes after the answer, and then before it.
    for (const auto& [delay, level] : {std::pair{0, 2}, {400'000, 3}}) {
        server->delay = delay;
        // The taps are 0.2 s apart. With no delay the second finds the first already answered, and
        // with 0.4 s it comes while the request is still open. Either way one level is bought,
        // giving 2 and then 3.
        DoubleTap("UserUpgradePage/UpgradeButton", 0.2f);
        phone.RunFor(3);
        EXPECT_EQ(player.TextOf("PlayerBar/LevelBadge"), std::to_string(level));
        test::ExpectModelMatchesBackend(phone);
    }
    EXPECT_EQ(server->PlayerOf(1).stages.size(), 2u);
    EXPECT_THAT(*GetDevice<ProfileFiles>().Read(sandbox::EventFile::kFile),
                HasSubstr("tutorial_finish"));
}

TEST_F(Cards, ALevelOrAnUpgradeBoughtAsTheMenuGoesStillReachesTheModel) {
    server->EditPlayer(1, [](server::Player& stored) { stored.progress = 500; });
    Start();
    player.Tap("PlayerBar/Level");
    server->delay = 500'000;
    player.Tap("UserUpgradePage/UpgradeButton");
    // The scene is loaded anew while the answer is still on its way, so the page that asked is
    // gone when it comes. The model must be updated all the same.
    phone.LoadScene("Main");
    phone.RunFor(2);
    EXPECT_EQ(UserInfoData::level(), 2);
    test::ExpectModelMatchesBackend(phone);

    // The delay from above still applies, so this upgrade is overtaken by the scene change too.
    OpenDetails("Sniper");
    player.Tap("CardInfoPage/UpgradeButton");
    phone.LoadScene("Main");
    phone.RunFor(2);
    EXPECT_EQ(CardOf("Sniper").level, 2);
    test::ExpectModelMatchesBackend(phone);
}

TEST_F(Cards, FailedRequestsEndOnTheErrorPageAndLeaveTheModelAlone) {
    server->EditPlayer(1, [](server::Player& stored) { stored.progress = 500; });
    Start();
    // Both are copies taken before any request, to be compared with the model at the end.
    const Card sniper = CardOf("Sniper");
    const data::UserInfo record = UserInfoData::GetUserInfo();
    // Expects the error page to replace the page that asked, and exactly one logged error. Taking
    // the error also clears it, so that the next call sees only its own.
    const auto expectFailure = [&](std::string_view page, const std::string& line) {
        player.WaitFor("ServerErrorPage", 2.5f);
        EXPECT_FALSE(player.Sees(page));
        EXPECT_THAT(phone.TakeErrors(), ElementsAre(HasSubstr(line)));
        player.Tap("ServerErrorPage/Close");
    };

    // The back-end refuses, as it would had another phone spent the coins.
    server->EditPlayer(1, [](server::Player& stored) { stored.coins = 0; });
    OpenDetails("Sniper");
    player.Tap("CardInfoPage/UpgradeButton");
    expectFailure("UpgradeCardPage", "Upgrade Card Fail:not enough coin");
    player.Tap("PlayerBar/Level");
    player.Tap("UserUpgradePage/UpgradeButton");
    phone.RunFor(1);
    // A refused level leaves its own page open, so it is closed by hand here, whereas a network
    // failure below closes it.
    player.Tap("UserUpgradePage/Close");

    server->SetHealth(Health::Failing);
    {
        player.Tap("FoundCards/Sniper");
        player.Tap("CardInfoPage/UpgradeButton");
        expectFailure("UpgradeCardPage", "Upgrade Card Fail:network_error");
        player.Tap("PlayerBar/Level");
        player.Tap("UserUpgradePage/UpgradeButton");
        expectFailure("UserUpgradePage", "UpgradeUserFail:Network Error");
    }
    // Compared with the copies and not with the back-end, because the server's coins were set to 0
    // and differ from the phone's on purpose.
    EXPECT_EQ(CardOf("Sniper"), sniper);
    EXPECT_EQ(UserInfoData::GetUserInfo(), record);
}

TEST_F(Cards, AnUpgradeOrALevelWhoseAnswerIsLateSaysSoAndThenShowsIt) {
    server->EditPlayer(1, [](server::Player& stored) {
        stored.progress = 500;
        stored.cards["Sniper"] = {1, 40};
    });
    Start();
    // Checks the state in between: after 2.2 s the player is told about the wait, but it counts
    // neither as a failure nor as a logged error.
    const auto expectLate = [&] {
        phone.RunFor(2.2f);
        EXPECT_EQ(player.TextOf("Messages/Toast"), "Headquarters has not answered yet…");
        EXPECT_FALSE(player.Sees("ServerErrorPage"));
        EXPECT_THAT(phone.TakeErrors(), ElementsAre());
    };

    OpenDetails("Sniper");
    server->delay = 1'300'000;
    player.Tap("CardInfoPage/UpgradeButton");
    expectLate();
    // The page already shows the new level while the answer is still missing.
    EXPECT_EQ(player.TextOf("NewLevel/Caption"), "Level 2");
    while (player.Sees("UpgradeCardPage")) player.Tap("UpgradeCardPage/Dim");
    EXPECT_EQ(server->PlayerOf(1).cards["Sniper"].level, 2);
    EXPECT_EQ(player.TextOf("FoundCards/Sniper/LevelText"), "Level 2");
    EXPECT_FALSE(player.Sees("Messages/Toast"));
    test::ExpectModelMatchesBackend(phone);

    player.Tap("PlayerBar/Level");
    player.Tap("UserUpgradePage/UpgradeButton");
    expectLate();
    // Together with the 2.2 s above this makes 3.2 s, by which time the answer is in.
    phone.RunFor(1);
    EXPECT_EQ(server->PlayerOf(1).level, 2);
    EXPECT_EQ(player.TextOf("PlayerBar/LevelBadge"), "2");
    EXPECT_FALSE(player.Sees("Messages/Toast"));
    EXPECT_THAT(phone.TakeErrors(), ElementsAre());
    test::ExpectModelMatchesBackend(phone);
}

TEST_F(Cards, ALateUpgradesNoticeLeavesTheCardItsLevelAndTheWayOnInView) {
    // The delay of 9 s keeps the answer away long enough for the notice and the hint to be on
    // screen together, which the overlap check needs.
    UpgradeWithAnswerDelayed("Sniper", 40, 9'000'000);
    player.WaitFor("ContinueHint");
    ASSERT_EQ(player.TextOf("Messages/Toast"), "Headquarters has not answered yet…");
    for (const char* shown : {"Stage/Card", "NewLevel", "Rows/hitPoints", "ContinueHint"}) {
        EXPECT_FALSE(player.Overlap("Messages/Toast", shown)) << shown;
    }
}

// The link breaks as the back-end answers, and another request's failure meanwhile has the phone
// fetch the player's data, which already holds the upgrade before the upgrade's answer comes again.
TEST_F(Cards, AnUpgradeWhoseAnswerIsLostIsPaidOnceWhenTheDataIsFetchedMeanwhile) {
    Start();
    const Card before = CardOf("Sniper");
    bool isLost = false;
    server->intercept = [&](const server::Request& request) -> std::optional<server::Response> {
        // The exchange runs only for an UpgradeCard request, and it lets the first one through to
        // the code below. Other requests and the repeated upgrade return nothing and are not
        // intercepted.
        if (!request.path.ends_with("UpgradeCard") || std::exchange(isLost, true)) return {};
        // The back-end carries out the upgrade before the phone is told that the connection broke,
        // so the coins are already spent when the request is sent again.
        server->Backend().Handle(request);
        return server::Response{server::status::kUnreachable, "the connection broke"};
    };
    server->delay = 300'000;
    OpenDetails("Sniper");
    player.Tap("CardInfoPage/UpgradeButton");
    // Stands in for the other request's failure by starting the fetch directly while the upgrade
    // is open.
    phone.app.Run([] { framework::BackendCatchUp::Start(); });
    while (player.Sees("UpgradeCardPage")) player.Tap("UpgradeCardPage/Dim");
    phone.RunFor(4);

    EXPECT_TRUE(isLost);
    // Sent twice but paid once. Coins and medals are checked separately, since either could be
    // counted again when the repeated answer meets data that already includes the upgrade.
    EXPECT_EQ(server->CountOf("UpgradeCard"), 2);
    EXPECT_EQ(UserInfoData::coin(), 1000 - before.upgradeCoin);
    EXPECT_EQ(UserInfoData::amount(), before.upgradeMedal);
    EXPECT_EQ(player.TextOf("PlayerBar/Coins/Count"), std::to_string(1000 - before.upgradeCoin));
    test::ExpectModelMatchesBackend(phone);
}

TEST_F(Cards, ACardThatNeedsNoCopiesDrawsAFullBar) {
    Start();
    // With 0 copies needed, dividing the copies held by the copies needed gives no usable share,
    // so the bar has to be full by rule.
    CardOf("Sergeant").upgradeAmount = 0;
    player.Tap("CardsButton");
    EXPECT_EQ(player.WaitFor("Army2/AmountBar/Fill").GetComponent<ui::Image>()->fillAmount, 1);
}

TEST_F(Cards, BalanceRowsChangeTheDetailsAndTheBattle) {
    server::Settings& settings = server->Backend().settings;
    const auto valueOf = [](const char* name, const char* key) {
        return PropertyManager::GetProperty({.name = name, .level = 1}, key).propertyValue;
    };
    // Read before the rows are set, as the value that the Tank must keep.
    const float tankHealth = valueOf("Tank", "hitPoints");
    // The rows cover different cases: a name that nothing has, which must log one error, a Tank
    // row that sets only the damage, a Spawn row that must not touch the Tank's health, and a
    // unit, Soldier, whose health appears on the card Soldiers.
    settings.armyBalance = {{.prefabName = "Retired", .damage = 1},
                            {.prefabName = "Tank", .damage = 75},
                            {.prefabName = "Tank", .prefabType = "Spawn", .health = 1},
                            {.prefabName = "Soldier", .health = 321},
                            {.prefabName = "SoldierCamp",
                             .prefabType = "Spawn",
                             .health = 999,
                             .spawnArmyBaseLevel = 7}};
    settings.generalBalance = {{.prefabName = "Nelson", .spawnArmyBaseLevel = 5}};
    Start();
    OpenDetails("Tank");
    EXPECT_THAT(phone.TakeErrors(), ElementsAre(HasSubstr("Retired")));
    EXPECT_EQ(Row("damage"), "75");
    EXPECT_EQ(valueOf("Tank", "hitPoints"), tankHealth);
    EXPECT_EQ(valueOf("Soldiers", "hitPoints"), 321);
    EXPECT_EQ(valueOf("SoldierCamp", "hitPoints"), 999);
    // The level shown for a level 1 card is one above the number in the row: 7 gives 8 here, and 5
    // gives 6 for Nelson.
    EXPECT_EQ(valueOf("SoldierCamp", "spawnLevel"), 8);
    EXPECT_EQ(valueOf("Nelson", "spawnLevel"), 6);

    test::Battle battle(phone);
    battle.RunUntilPlay();
    const Ref<units::ArmyBase> tank = battle.Place("Tank", units::PlayerSide::player1, {-4, 0, 0});
    // One frame passes before the damage is read from the placed unit, which must carry the same
    // 75 as the details.
    phone.RunFrame();
    EXPECT_EQ(tank->damage, 75);
}

// A raw key or a missing icon is logged as an error, which fails the test.
TEST_F(Cards, EveryCardShowsSensibleDetails) {
    Start();
    std::vector<Card> cards = ApplicationModel::Instance()->GetArmyCards();
    for (const Card& general : ApplicationModel::Instance()->GetGeneralCards())
        cards.push_back(general);
    // The army and general cards together must make up the whole table, or a card would go
    // unchecked.
    ASSERT_EQ(cards.size(), data::CardsOfTable().size());
    // Taken by value, so the copies given to each card below do not change the model. Having just
    // enough of them makes the details show the gains too.
    for (Card card : cards) {
        card.amount = card.upgradeAmount;
        phone.app.Run([&] { CardInfoManager::instance()->ShowCardInfo(card); });
        int values = 0;
        for (const std::string& key : NamesUnder(player.WaitFor("CardInfoPage/Properties"))) {
            const std::string text = Row(key);
            // A dash stands for a row without a value. It passes the pattern below but does not
            // count towards the two real values that each card needs.
            values += text != "–";
            // Rejects an empty text, a plain 0 or 0.0 with or without a gain after it, a negative
            // number, nan and inf. A small value such as 0.5 passes.
            EXPECT_THAT(text, testing::Not(testing::ContainsRegex("^$|^0(\\.0)?( |$)|^-|nan|^inf")))
                << card.name << " " << key;
        }
        EXPECT_GE(values, 2) << card.name;
    }
}

}  // namespace
}  // namespace zq::menu
