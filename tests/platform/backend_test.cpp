// The back-end's rules and the rooms, each tried both embedded and over the network.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>

#include "platform/embedded/embedded_link.h"
#include "platform/online/network_link.h"
#include "server/backend/model/receipts.h"
#include "server/util/secrets.h"
#include "tests/support/live_server.h"

namespace zq::server {
namespace {

using test::Caller;

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;

// A missing value reads as -1, so it can't pass for a real 0. The price table further down relies
// on this for refusals.
int Int(const Json& json) { return json.As<int>(-1); }
std::string Text(const Json& json) { return json.As<std::string>(); }
// The members are sorted by key, so that two cards compare equal whatever order their fields came
// in.
auto Fields(const Json& json) { return std::map(json.Members().begin(), json.Members().end()); }
bool Succeeded(const Json& data) { return data["isSuccess"].As<bool>(); }

// The fixture runs each test twice, once through the embedded link and once through a live server.
// Both share the Backend object with the test, which can therefore edit a player or the settings
// behind the link and see the result in the next answer. Members are built in the order of their
// declaration: clock and store secret before the back-end that uses them, then the server, and
// last the caller that connects through it.
class BackendRules : public testing::TestWithParam<std::string> {
protected:
    BackendRules() { me.LogIn("me"); }

    Json User() { return me.Event("GetUserData")["userInfo"]; }
    // Asks for the player's data afresh at each call. An unknown name gives an empty Json, whose
    // numbers read as -1.
    Json Card(const std::string& name) {
        const Json data = me.Event("GetUserData");
        for (const Json& card : data["cards"].Items()) {
            if (card["n"] == Json(name)) return card;
        }
        return {};
    }
    // Changes the stored player directly, past the rules of the events. The tests also use it on
    // devices that have not logged in yet, such as the rivals in the rankings.
    void Edit(const std::function<void(Player&)>& edit, const std::string& device = "me") {
        backend->EditPlayer(Caller::SecretOf(device), edit);
    }
    // Chooses the event by the score: 0:1 goes out as LoseGame, while 2:0 and the draw 1:1 go out
    // as WinGame, which also names the war zone. The back-end refuses a score that is sent with
    // the wrong event.
    Json Report(int destroyed, int lost) {
        Json::Object towers{
            {"destroyTowers", destroyed}, {"beDestroyedTowers", lost}, {"remainingSeconds", 3}};
        if (destroyed < lost) return me.Event("LoseGame", towers);
        towers.emplace_back("warZone", 1);
        return me.Event("WinGame", towers);
    }
    Json Battle(int destroyed, int lost) {
        me.Event("BattleMedal");
        return Report(destroyed, lost);
    }
    // The gems are the most that the phone offers to pay; the back-end may take fewer.
    Json OpenFirstSlot(int gems) {
        return me.Event("OpenTreasureBox",
                        {{"treasureBoxName", "treasureBox1"}, {"openUseGem", gems}});
    }

    // Atomic because the live server may read the clock on another thread while a test moves it.
    // The start is one hour past midnight UTC, 20,000 days into the epoch, so 23 hours more reach
    // the next midnight exactly.
    std::atomic<std::int64_t> now = 20'000 * 24 * kHour + kHour;
    const std::string storeSecret = NewSecret();
    std::shared_ptr<Backend> backend = std::make_shared<Backend>(
        Economy::Load(), Settings{.storeKeys = {StorePublicKey(storeSecret)}}, OpenStoreInMemory(),
        [this] { return now.load(); }, 7);
    std::unique_ptr<test::LiveServer> live =
        GetParam() == "Network" ? std::make_unique<test::LiveServer>(backend) : nullptr;
    std::unique_ptr<online::Link> NewLink() {
        return live ? online::MakeNetworkLink(live->Url()) : embedded::MakeEmbeddedLink(backend);
    }
    Caller me{NewLink()};
};

INSTANTIATE_TEST_SUITE_P(Over, BackendRules, testing::Values("Embedded", "Network"),
                         [](const auto& info) { return info.param; });

TEST_P(BackendRules, ANewPlayerHasTheDefaultDeckAndFourFreeSlots) {
    const Json data = me.Event("GetUserData");
    EXPECT_EQ(Int(data["userInfo"]["medal"]), 1000);
    EXPECT_EQ(Int(data["userInfo"]["level"]), 1);
    EXPECT_EQ(Int(data["userInfo"]["warZone"]), 1);
    EXPECT_TRUE(data["userInfo"]["firstTimeLogin"].As<bool>());
    // The cards at level 0 and those at level 1 together have to be as many as the economy lists,
    // so a card that is missing or has another level breaks the sum.
    std::map<int, std::set<std::string>> byLevel;
    for (const Json& card : data["cards"].Items()) byLevel[Int(card["l"])].insert(Text(card["n"]));
    EXPECT_EQ(byLevel[1],
              (std::set<std::string>{"Nelson", "Soldiers", "Sergeant", "SoldierCamp", "Sniper",
                                     "RobotRoller", "IronGiant", "RobotEmok", "Bomber"}));
    EXPECT_EQ(byLevel[0].size() + byLevel[1].size(), backend->economy.cards.size());
    ASSERT_EQ(data["treasureBoxs"].Items().size(), 4u);
    for (const Json& box : data["treasureBoxs"].Items()) EXPECT_EQ(box["name"], Json(""));
}

TEST_P(BackendRules, ADeviceKeepsItsPlayerAndOnlyItsLatestSession) {
    const std::string first = me.token;
    const Json id = User()["playerId"];
    const Json again = me.LogIn("me");
    EXPECT_EQ(again["userId"], id);
    EXPECT_EQ(again["newPlayer"], Json(false));
    EXPECT_EQ(User()["firstTimeLogin"], Json(false));

    // The list is built before the loop overwrites the caller's token, so its last entry is the
    // hash of the valid one. Neither that hash nor the device's secret may stand in for the token.
    for (const std::string& token :
         {first, std::string(), Caller::SecretOf("me"), HashSecret(me.token)}) {
        me.token = token;
        EXPECT_EQ(me.Try("GetUserData").status, status::kUnauthorized);
    }
    EXPECT_NE(me.LogIn("other")["userId"], id);
    now += 31 * 24 * kHour;
    EXPECT_EQ(me.Try("GetUserData").status, status::kUnauthorized);
}

TEST_P(BackendRules, NoLoginTakesAnotherPlayersDevice) {
    const Json id = User()["playerId"];
    Caller thief{NewLink()};
    // A stolen token, given as a new device's id.
    const Json answer =
        thief.Post(path::kDeviceLogin, Json(Json::Object{{"deviceId", me.token}}).ToString()).body;
    // The token is taken as the id of an unknown device and opens a new player, so it doesn't lead
    // to the player it belongs to.
    EXPECT_EQ(answer["newPlayer"], Json(true));
    EXPECT_NE(answer["userId"], id);
    EXPECT_EQ(User()["playerId"], id) << "the victim's session still holds";
    EXPECT_EQ(me.LogIn("me")["newPlayer"], Json(false));
    EXPECT_EQ(User()["playerId"], id);
}

TEST_P(BackendRules, TheFirstWinLeadsToAnUpgradeAndToLevelTwo) {
    EXPECT_EQ(Text(Battle(3, 0)["treasureBox"]["name"]), "treasureBox1");
    const Json box = OpenFirstSlot(18)["treasureBox"];
    const std::string name = Text(box["cards"].Items().at(0)["n"]);
    // Read after the box was opened, so the copies it brought are already in "a". The upgrade uses
    // up "ua" copies and "uc" coins, and "um" becomes the player's progress, which started from
    // nothing.
    const Json before = Card(name);
    const int coins = Int(User()["coin"]);

    const Json upgrade = me.Event("UpgradeCard", {{"cardName", name}});
    EXPECT_EQ(Fields(upgrade["card"]), Fields(Card(name)));
    EXPECT_EQ(Int(upgrade["card"]["l"]), 2);
    EXPECT_EQ(Int(upgrade["card"]["a"]), Int(before["a"]) - Int(before["ua"]));
    EXPECT_EQ(Int(User()["coin"]), coins - Int(before["uc"]));
    EXPECT_EQ(User()["amount"], before["um"]);
    EXPECT_EQ(Int(me.Event("UpgradeUser")["userInfo"]["level"]), 2);
    EXPECT_FALSE(Succeeded(me.Event("UpgradeUser")));
}

TEST_P(BackendRules, AResultCountsOncePerStake) {
    EXPECT_FALSE(Succeeded(Report(3, 0)));
    me.Event("BattleMedal");
    // The stake is 30 medals: 1000 - 30 = 970. A win gives it back, so the balance below is 1000
    // plus the prize.
    EXPECT_EQ(Int(User()["medal"]), 970);
    const int won = Int(Report(3, 0)["medals"]);
    EXPECT_FALSE(Succeeded(Report(3, 0)));
    EXPECT_FALSE(Succeeded(Report(0, 3)));
    EXPECT_EQ(Int(User()["medal"]), 1000 + won);

    // This stake is not played out: the next battle pays a new one, and the first 30 medals stay
    // lost on top of those that the defeat costs.
    me.Event("BattleMedal");
    const int lost = Int(Battle(0, 1)["medals"]);
    EXPECT_EQ(Int(User()["medal"]), 1000 + won - 30 - lost) << "the surrendered stake stays taken";

    // With 5 medals the loss stops at what is there: the answer says 5, and the balance ends at 0
    // and not below.
    Edit([](Player& player) { player.medals = 5; });
    EXPECT_EQ(Int(Battle(0, 3)["medals"]), 5);
    EXPECT_EQ(Int(User()["medal"]), 0);
}

TEST_P(BackendRules, AWinADrawAndALossEachPayTheirOwnPrize) {
    const Economy& economy = backend->economy;
    const struct {
        int destroyed, lost;
        const Prize& prize;
        int sign;
    } cases[] = {{2, 0, economy.win, 1}, {1, 1, economy.draw, 1}, {0, 2, economy.loss, -1}};
    for (const auto& [destroyed, lost, prize, sign] : cases) {
        const Json before = User();
        const Json result = Battle(destroyed, lost);
        // The stake cancels out in each outcome, so the medals change by the prize alone.
        // Destroyed towers add to medals and coins. The sign turns the medals of a defeat into a
        // loss, while its coins and gems are still paid out.
        const int medals = prize.medals + destroyed * prize.medalsPerTower;
        const int coins = prize.coins + destroyed * prize.coinsPerTower;
        EXPECT_EQ(Int(result["medals"]), medals) << destroyed << ":" << lost;
        EXPECT_EQ(Int(result["coins"]), coins) << destroyed << ":" << lost;
        EXPECT_EQ(Int(result["gems"]), prize.gems) << destroyed << ":" << lost;
        const Json after = User();
        EXPECT_EQ(Int(after["medal"]), Int(before["medal"]) + sign * medals);
        EXPECT_EQ(Int(after["coin"]), Int(before["coin"]) + coins);
        EXPECT_EQ(Int(after["gem"]), Int(before["gem"]) + prize.gems);
    }
}

TEST_P(BackendRules, ALevelUpSpendsTheProgressItNeeds) {
    const LevelStep first = backend->economy.PlayerStep(1);
    const LevelStep second = backend->economy.PlayerStep(2);
    Edit([&](Player& player) {
        // One point short of two levels. After the first step second.progress - 1 is left, while
        // the coins for the second step are all there, so it is the progress that stops the second
        // upgrade.
        player.progress = first.progress + second.progress - 1;
        player.coins = first.coins + second.coins;
    });
    const Json user = me.Event("UpgradeUser")["userInfo"];
    EXPECT_EQ(Int(user["level"]), 2);
    EXPECT_EQ(Int(user["amount"]), second.progress - 1);
    EXPECT_EQ(Int(user["coin"]), second.coins);
    EXPECT_FALSE(Succeeded(me.Event("UpgradeUser"))) << "the same progress levels only once";
    EXPECT_EQ(Int(User()["level"]), 2);
}

TEST_P(BackendRules, WinsFillTheSlotsAndClimbTheWarZones) {
    Edit([](Player& player) { player.medals = 1790; });
    EXPECT_EQ(Int(User()["warZone"]), 3);
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(Text(Battle(1, 0)["treasureBox"]["name"]), "treasureBox" + std::to_string(slot));
    // The four slots are taken, so the fifth win brings type 0, which means no box.
    EXPECT_EQ(Int(Battle(1, 0)["treasureBox"]["type"]), 0);
    EXPECT_EQ(Int(User()["warZone"]), 4);
}

TEST_P(BackendRules, OpeningCostsWhatThePhoneShowsAndNeverMoreThanItOffered) {
    struct Row {
        std::int64_t left;
        int offered;
        int taken;  ///< -1 for a refusal.
    };
    // Ten minutes cost about one gem: 3 hours take 18 and 1 hour takes 6. 11 minutes and 2 seconds
    // still cost 1, 2 minutes are not free yet, and under a minute the box is. A higher offer is
    // charged at the price, so 18 offered for 1 hour takes 6, and a lower one, 17 for 3 hours, is
    // refused.
    for (const auto [left, offered, taken] : {Row{3 * kHour, 18, 18},
                                              {3 * kHour, 17, -1},
                                              {kHour, 18, 6},
                                              {11 * kMinute + 2000, 1, 1},
                                              {2 * kMinute, 0, -1},
                                              {59'000, 0, 0},
                                              {-kHour, 5, 0}}) {
        Edit([&, left = left](Player& player) {
            player.gems = 100;
            player.slots[0] = {.kind = "small_box", .opensAt = now + left};
        });
        const Json answer = OpenFirstSlot(offered);
        EXPECT_EQ(Int(answer["openUseGem"]), taken) << left;
        EXPECT_EQ(Int(User()["gem"]), 100 - std::max(taken, 0)) << left;
        // A refusal has to leave the box in its slot, so the second try, which offers enough,
        // succeeds in just those rows.
        EXPECT_EQ(Succeeded(OpenFirstSlot(18)), taken < 0) << "a box opens once";
    }
}

TEST_P(BackendRules, ARequestSentAgainIsAnsweredAgainAndCarriedOutOnce) {
    for (const char* device : {"me", "other"}) {
        Edit(
            [&](Player& player) {
                player.gems = 100;
                player.coins = 1000;
                player.cards["Sniper"] = {1, 40};
                player.slots[0] = {.kind = "small_box", .opensAt = now + kHour};
            },
            device);
    }
    // The last tap asks for the same box as the first, but under an id of its own. It is carried
    // out anew, finds the box already opened and is refused, hence tap < 4 below.
    const std::pair<const char*, Json::Object> taps[] = {
        {"OpenTreasureBox", {{"treasureBoxName", "treasureBox1"}, {"openUseGem", 6}}},
        {"OpenFreeTreasureBox", {}},
        {"UpgradeCard", {{"cardName", "Sniper"}}},
        {"BuyCoinUseGem", {{"gem", 50}}},
        {"OpenTreasureBox", {{"treasureBoxName", "treasureBox1"}, {"openUseGem", 6}}},
    };
    for (std::size_t tap = 0; tap < std::size(taps); ++tap) {
        auto [key, attributes] = taps[tap];
        attributes.emplace_back("requestId", fmt::format("tap {}", tap));
        const Caller::Answer first = me.Try(key, attributes);
        EXPECT_EQ(Succeeded(first.body["scriptData"]), tap < 4) << key;
        const Json after = me.Event("GetUserData");
        // A minute passes so that a repeated answer can be told from a new one: the script data
        // has to be the old, the server time the present one, and the player unchanged.
        now += kMinute;
        const Caller::Answer again = me.Try(key, attributes);
        EXPECT_EQ(again.body["scriptData"], first.body["scriptData"]) << key;
        EXPECT_EQ(again.body["serverTime"], Json(now.load())) << key;
        EXPECT_EQ(me.Event("GetUserData"), after) << key;
    }
    EXPECT_EQ(Int(Card("Sniper")["l"]), 2);

    // The id is the player's own, and a request without one is carried out each time.
    Caller other{live ? online::MakeNetworkLink(live->Url()) : embedded::MakeEmbeddedLink(backend)};
    Edit([](Player& player) { player.cards["Sniper"].level = 3; }, "other");
    other.LogIn("other");
    // The first player has used this id already. The other one's Sniper still goes from level 3 to
    // 4, so ids are kept apart by player.
    const Json::Object upgrade = {{"cardName", "Sniper"}, {"requestId", "tap 2"}};
    EXPECT_EQ(Int(other.Event("UpgradeCard", upgrade)["card"]["l"]), 4);
    for (int level = 3; level <= 4; ++level) {
        EXPECT_TRUE(Succeeded(me.Event("UpgradeCard", {{"cardName", "Sniper"}})));
        EXPECT_EQ(Int(Card("Sniper")["l"]), level);
    }
    EXPECT_EQ(me.Try("UpgradeCard", {{"cardName", "Sniper"}, {"requestId", ""}}).status,
              status::kBadRequest);
}

TEST_P(BackendRules, OneBoxUnlocksAtATime) {
    Battle(1, 0);
    Battle(1, 0);
    const Json timer = me.Event("UnlockTreasureBox", {{"treasureBoxName", "treasureBox1"}});
    // The field holds the time at which the box will be open, three hours ahead, and not the time
    // of the request.
    EXPECT_EQ(timer["startUnlockTime"], Json(now + 3 * kHour));
    now += kHour;
    EXPECT_EQ(me.Event("UnlockTreasureBox", {{"treasureBoxName", "treasureBox1"}}), timer);
    EXPECT_EQ(me.Try("UnlockTreasureBox", {{"treasureBoxName", "treasureBox2"}}).status,
              status::kConflict);
    // With the hour above this makes 2 h 59 min 1 s, which is 59 s before the end. The last minute
    // counts as done, so the second box may start.
    now += 2 * kHour - 59'000;
    me.Event("UnlockTreasureBox", {{"treasureBoxName", "treasureBox2"}});
}

TEST_P(BackendRules, BoxesHoldWhatTheirPagePromises) {
    struct Row {
        const char* kind;
        int cards, leastCoins, mostCoins, rare, epic, price;
        bool isWon = false;
    };
    for (const Row& row : {Row{"small_box", 8, 34, 42, 0, 0, 18, true},
                           {"large_box", 19, 99, 117, 1, 0, 48, true},
                           {"huge_box", 35, 839, 889, 0, 1, 72, true},
                           {"rare_small_box", 42, 819, 888, 3, 0, 100},
                           {"rare_large_box", 65, 1239, 1489, 11, 0, 350},
                           {"rare_huge_box", 88, 1573, 1689, 35, 0, 1000},
                           {"epic_small_box", 75, 1356, 1564, 12, 1, 450},
                           {"epic_large_box", 117, 2145, 2559, 21, 3, 1200},
                           {"epic_huge_box", 163, 3315, 3933, 36, 10, 3500}}) {
        SCOPED_TRACE(row.kind);
        const auto open = [&] {
            return row.isWon ? OpenFirstSlot(row.price)
                             : me.Event("BuyTreasureBox", {{"typeName", row.kind}});
        };
        Edit([&](Player& player) {
            // One gem short, to see the refusal first. The gem added afterwards makes it the exact
            // price, so 0 must be left. The player also loses his cards and coins here, so that
            // what he owns later is just what the box held.
            player.gems = row.price - 1;
            player.coins = 0;
            player.cards.clear();
            player.slots[0] = {.kind = row.kind};
        });
        EXPECT_EQ(Text(open()["failReason"]), "not enough gems");
        Edit([&](Player& player) { ++player.gems; });
        const Json box = open()["treasureBox"];

        std::map<std::string, int> copies;
        for (const Json& card : box["cards"].Items()) {
            copies[Text(card["r"])] += Int(card["a"]);
            EXPECT_EQ(Fields(Card(Text(card["n"]))), Fields(card));
        }
        EXPECT_EQ(copies["C"] + copies["R"] + copies["E"], row.cards);
        EXPECT_GE(copies["R"], row.rare);
        EXPECT_GE(copies["E"], row.epic);
        EXPECT_GE(Int(box["coin"]), row.leastCoins);
        EXPECT_LE(Int(box["coin"]), row.mostCoins);
        EXPECT_EQ(User()["coin"], box["coin"]);
        EXPECT_EQ(Int(User()["gem"]), 0);
    }
}

TEST_P(BackendRules, FreeBoxesComeOnATimerAndInTheEndGiveEveryCard) {
    const std::size_t everyCard = me.Event("GetUserData")["cards"].Items().size();
    std::set<std::string> found;
    for (int box = 0; box < 5000 && found.size() < everyCard; ++box) {
        // The clock runs forward with each box, so the session has to be renewed before it
        // expires.
        if (box % 100 == 0) me.LogIn("me");
        const Json answer = me.Event("OpenFreeTreasureBox");
        for (const Json& card : answer["treasureBox"]["cards"].Items())
            found.insert(Text(card["n"]));
        if (box == 0) {
            EXPECT_FALSE(Succeeded(me.Event("OpenFreeTreasureBox")));
        }
        // In the last minute before its time the next free box is already given, so the clock
        // stops 59 s early.
        now = answer["nextFreeBoxTime"].As<std::int64_t>() - 59'000;
    }
    EXPECT_EQ(found.size(), everyCard);
    EXPECT_GE(everyCard, 75u);
}

TEST_P(BackendRules, TheShopKeepsItsPricesAndDailyLimits) {
    Edit([](Player& player) { player.gems = 10'000; });
    const Json offer = me.Event("GetEveryDayCards")["everyDayCard"];
    const auto buy = [&](const Json& card, const char* rarity) {
        return Succeeded(me.Event("BuyEveryDayCardWithGem",
                                  {{"cardName", card["cardName"]}, {"rarity", rarity}}));
    };
    EXPECT_TRUE(buy(offer["commont"], "Common") && buy(offer["rare"], "Rare"));
    for (int copy = 1; copy <= 4; ++copy) EXPECT_EQ(buy(offer["epic"], "Epic"), copy <= 3);
    EXPECT_EQ(Int(Card(Text(offer["epic"]["cardName"]))["a"]), 3);
    EXPECT_TRUE(Succeeded(me.Event("BuyCoinUseGem", {{"gem", 50}})));
    for (int video = 1; video <= 6; ++video)
        EXPECT_EQ(me.Try("AdRewardGem").status == status::kOk, video <= 5);
    // 10,000 - 150 - 250 - 1500 - 50 + 50 = 8100. The refused fourth epic card and the refused
    // sixth video must leave no mark in it.
    EXPECT_EQ(Int(User()["gem"]), 10'000 - 150 - 250 - 3 * 500 - 50 + 5 * 10);
    EXPECT_EQ(Int(me.Event("GetUserData")["adRewardRemaining"]), 0);

    // This reaches midnight UTC to the millisecond, and the daily limits and offers start anew at
    // that very moment.
    now += 23 * kHour;
    EXPECT_EQ(Int(me.Event("GetUserData")["adRewardRemaining"]), 5);
    const Json next = me.Event("GetEveryDayCards")["everyDayCard"];
    // If the same common card came up again, the check that yesterday's offer is refused would
    // prove nothing.
    ASSERT_NE(next["commont"], offer["commont"]);
    EXPECT_FALSE(buy(offer["commont"], "Common"));
    EXPECT_TRUE(buy(next["epic"], "Epic"));
}

TEST_P(BackendRules, AnAdvertisementSlotRunsOutUntilTheNextSet) {
    const Json set = me.Event("GetWatchAdCards")["watchAdCard"];
    const Json slot = set["card4"];
    // The remaining number counts copies, not videos: each reward takes rewardCardAmount of them.
    // At 0 the next try is a conflict, and the player holds exactly the number that was shown at
    // first.
    for (int left = Int(slot["remaining"]); left > 0; left -= Int(slot["rewardCardAmount"])) {
        me.Event("RewardWatchAdCard", {{"cardIndex", 4}});
    }
    EXPECT_EQ(me.Try("RewardWatchAdCard", {{"cardIndex", 4}}).status, status::kConflict);
    EXPECT_EQ(Card(Text(slot["cardName"]))["a"], slot["remaining"]);
    EXPECT_EQ(Text(Card(Text(set["card6"]["cardName"]))["r"]), "E");
    now = set["nextAppearTime"].As<std::int64_t>();
    EXPECT_EQ(me.Event("GetWatchAdCards")["watchAdCard"]["card4"]["remaining"], slot["remaining"]);
}

TEST_P(BackendRules, OnlyASignedReceiptIsCreditedAndOnlyOnce) {
    const auto redeem = [&](const Receipt& receipt) {
        return me.Post(path::kPurchase, Json(Json::Object{{"signature", receipt.signature},
                                                          {"signedData", receipt.signedData}})
                                            .ToString());
    };
    const int gems = Int(User()["gem"]);
    const Receipt real = SignReceipt(storeSecret, "order 1", "gem_80");
    EXPECT_EQ(redeem(SignReceipt(NewSecret(), "order 1", "gem_80")).status, status::kForbidden);
    // The signature is genuine but was made for other data. It covers the product, so it can't be
    // moved to another one.
    EXPECT_EQ(redeem({SignReceipt(storeSecret, "order 1", "gem_18500").signedData, real.signature})
                  .status,
              status::kForbidden);
    EXPECT_EQ(redeem(real).body["scriptData"]["isNew"], Json(true));
    // A receipt that is sent again is answered as not new, and the 80 gems come only once.
    EXPECT_EQ(redeem(real).body["scriptData"]["isNew"], Json(false));
    EXPECT_EQ(Int(User()["gem"]), gems + 80);
    // A new player starts with as many gems as the first one had, so this count shows that a used
    // receipt brings another player nothing.
    me.LogIn("thief");
    redeem(real);
    EXPECT_EQ(Int(User()["gem"]), gems);
}

TEST_P(BackendRules, AnOutsideIdentityLeadsEveryDeviceToOnePlayer) {
    const auto link = [&] {
        return me
            .Post(path::kSocialLogin, R"({"accessToken": "a-token-that-is-long-enough-to-be-one"})")
            .body["userId"];
    };
    const Json mine = User()["playerId"];
    EXPECT_EQ(link(), mine);
    // The tablet first gets a player of its own. Linking then moves both its session and its later
    // logins to the player who holds the identity.
    me.LogIn("tablet");
    EXPECT_EQ(link(), mine);
    EXPECT_EQ(User()["playerId"], mine);
    EXPECT_EQ(me.LogIn("tablet")["userId"], mine);

    me.Post(path::kUnlink, R"({"systemId": "FB"})");
    const Json stranger = me.LogIn("stranger")["userId"];
    EXPECT_EQ(link(), stranger);
}

TEST_P(BackendRules, RankingsGoByMedalsAndEndWithThePlayer) {
    for (int rival = 0; rival < 120; ++rival) {
        Edit(
            [&](Player& player) {
                // The medals run from 990 to 1109, around the player's own 1000, and every tenth
                // rival, 12 in all, is in the US.
                player.medals = 990 + rival;
                player.country = rival % 10 == 0 ? "US" : "FR";
            },
            std::to_string(rival));
    }
    const Json world = me.Event("GetMedalRanking", {{"isLocal", 0}})["rankingDatas"];
    // The best 50 and the player's own row. Rivals 11 to 119 have more than 1000 medals, which
    // makes 109, so the player is 110th. Rival 10 also has 1000 and doesn't push him down.
    ASSERT_EQ(world.Items().size(), 51u);
    EXPECT_EQ(Int(world.Items().front()["score"]), 1109);
    EXPECT_EQ(Int(world.Items().back()["rank"]), 110);
    EXPECT_EQ(world.Items().back()["isMe"], Json(true));

    const Json local = me.Event("GetMedalRanking", {{"isLocal", 1}})["rankingDatas"];
    // The 12 US rivals and the player. Rivals 20, 30 and so on up to 110 are the ten ahead of him,
    // so he stands at index 10 with rank 11, and rival 10 with equal medals comes next.
    ASSERT_EQ(local.Items().size(), 13u);
    EXPECT_EQ(local.Items()[10]["isMe"], Json(true));
    EXPECT_EQ(Int(local.Items()[11]["rank"]), 11) << "equal medals share a rank";
}

TEST_P(BackendRules, ANameLosesOnlyTheMarksThatReorderIt) {
    // Marks that control the writing direction, such as U+202E, U+2067 and U+200F, are dropped
    // wherever they stand. Markup, emoji and the zero-width U+200B and U+200D are kept when the
    // name has visible characters as well.
    const std::pair<std::string, std::string> kTypedAndKept[] = {
        {"\u202eAda\u202c\u200e", "Ada"},
        {"\u2067لاعب\u2069 \u061c1", "لاعب 1"},
        {"<b>Zé</b>\U0001F600\u200f界", "<b>Zé</b>\U0001F600界"},
        {"\u200b\u200dאב\u05d2", "\u200b\u200dאב\u05d2"},
    };
    for (const auto& [typed, kept] : kTypedAndKept) {
        me.Event("ChangeUserName", {{"userName", typed}});
        EXPECT_EQ(Text(User()["name"]), kept);
        const Json rows = me.Event("GetMedalRanking", {{"isLocal", 0}})["rankingDatas"];
        EXPECT_EQ(Text(rows.Items().back()["userName"]), kept);
    }
}

TEST_P(BackendRules, SettingsReachThePhone) {
    // The settings are changed after the login and without a restart, so the back-end has to look
    // them up when it answers.
    backend->settings.priorityTesters.insert(Text(User()["playerId"]));
    backend->settings.envConfig.juniorPlayerMaxMedal = 0;
    backend->settings.armyBalance.push_back({.prefabName = "Sniper", .damage = 75});
    EXPECT_EQ(User()["isTester"], Json(true));
    EXPECT_EQ(Int(me.Event("GetUserData")["envConfig"]["juniorPlayerMaxMedal"]), 0);
    EXPECT_EQ(
        me.Event("ArmyPrefabProperty")["armyPrefabPropertys"].Items().at(0)["damage"].As<float>(),
        75);
}

TEST_P(BackendRules, BadRequestsGetErrorsAndChangeNothing) {
    const std::string deck =
        R"("army2":"","army3":"","army4":"","army5":"","army6":"","army7":"","army8":""})";
    me.Event("ChangeUserName", {{"userName", "玩家 '; DROP--"}});
    me.Event("RecordCompletStage", {{"stage", "2_FinishWar"}});
    EXPECT_EQ(me.Post("/v1/event/SetChooseCard", R"({"general":"Nelson","army1":"Sniper",)" + deck)
                  .status,
              status::kOk);
    // With a stake paid, the wrong results in the list are refused for their scores and not for a
    // missing stake.
    me.Event("BattleMedal");
    const Json before = me.Event("GetUserData");
    EXPECT_EQ(Text(before["userInfo"]["name"]), "玩家 '; DROP--");

    // 4294967346 is 2^32 + 50, which would turn into the valid price 50 if it were cut to 32 bits,
    // and 1e400 is beyond the range of a double. The 5000 nested arrays try the depth that the
    // parser accepts. The names are missing, of the wrong type, too short, too long, split over
    // two lines, broken UTF-8 or made of characters that show nothing. The results claim four
    // towers or a score that belongs to the other event.
    const std::vector<std::pair<std::string, std::string>> requests = {
        {"NoSuchEvent", "{}"},
        {"GetUserData", "{"},
        {"GetUserData", "[]"},
        {"GetUserData", R"({"extra": 1})"},
        {"GetUserData", "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}"},
        {"ChangeUserName", "{}"},
        {"ChangeUserName", R"({"userName": 5})"},
        {"ChangeUserName", R"({"userName": "ab"})"},
        {"ChangeUserName", R"({"userName": "seventeen letters"})"},
        {"ChangeUserName", R"({"userName": "two\nlines"})"},
        {"ChangeUserName", "{\"userName\": \"bad \xff byte\"}"},
        {"ChangeUserName",
         R"({"userName": "\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b\u200b"})"},
        {"ChangeUserName", R"({"userName": "\u3164\u2800\u3000\u00ad\ufeff\u2060"})"},
        {"ChangeUserName", R"({"userName": "\ufff9\ufffa\ufffb"})"},
        {"BuyCoinUseGem", R"({"gem": -50})"},
        {"BuyCoinUseGem", R"({"gem": 51})"},
        {"BuyCoinUseGem", R"({"gem": 4294967346})"},
        {"BuyCoinUseGem", R"({"gem": 1e400})"},
        {"BuyCoinUseGem", R"({"gem": "50"})"},
        {"BuyTreasureBox", R"({"typeName": "free_box"})"},
        {"UpgradeCard", R"({"cardName": "Nobody"})"},
        {"RewardWatchAdCard", R"({"cardIndex": 7})"},
        {"UnlockTreasureBox", R"({"treasureBoxName": "treasureBox1"})"},
        {"OpenTreasureBox", R"({"treasureBoxName": "treasureBox5", "openUseGem": 0})"},
        {"WinGame",
         R"({"destroyTowers": 4, "beDestroyedTowers": 0, "remainingSeconds": 3, "warZone": 1})"},
        {"WinGame",
         R"({"destroyTowers": 0, "beDestroyedTowers": 1, "remainingSeconds": 3, "warZone": 1})"},
        {"LoseGame", R"({"destroyTowers": 1, "beDestroyedTowers": 1, "remainingSeconds": 3})"},
        {"LoseGame", R"({"destroyTowers": 2, "beDestroyedTowers": 0, "remainingSeconds": 3})"},
        {"SetChooseCard", R"({"general":"Sniper","army1":"Soldiers",)" + deck},
        {"SetChooseCard", R"({"general":"Nelson","army1":"Nuke",)" + deck},
    };
    for (const auto& [key, body] : requests) {
        const Caller::Answer answer = me.Post("/v1/event/" + key, body);
        EXPECT_EQ(answer.status / 100, 4) << key << body;
        EXPECT_TRUE(answer.body["errors"].IsObject()) << key << body;
    }
    EXPECT_EQ(me.Post(path::kDeviceLogin, R"({"deviceId": "short"})").status, status::kBadRequest);
    // The whole answer is compared, so a request that was refused halfway through a change would
    // show here.
    EXPECT_EQ(me.Event("GetUserData"), before);
}

TEST_P(BackendRules, ARoomRelaysCallsAndHangsUpOnNonsense) {
    me.EnterLobby();
    me.Say(
        R"({"op":"create","lobby":"l","maxPlayers":2,"isOpen":true,"properties":{},"lobbyProperties":[]})");
    me.Say(R"({"op":"call","target":"all","endpoint":1,"name":"Hello","args":[]})");
    me.Say("nonsense");
    // A call to all comes back to its sender as well. What was said before the nonsense is still
    // answered, in order, and then the line is closed, after which the player can enter again.
    for (const char* op : {"connected", "created", "call"}) EXPECT_EQ(Text(me.Hear()["op"]), op);
    EXPECT_EQ(Text(me.Hear()["op"]), "closed");
    me.EnterLobby();
    EXPECT_EQ(Text(me.Hear()["op"]), "connected");
}

}  // namespace
}  // namespace zq::server
