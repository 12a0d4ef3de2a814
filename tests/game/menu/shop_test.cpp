/*
 * Buys, watches and waits in the shop against a simulated server that can fail, stall, delay or
 * lose single answers, and checks that the player pays and is paid exactly once. Each test of the
 * fixture begins in the open shop with 2000 gems; Launch ends the game and starts it again on the
 * same stored files. The server's intercept function answers requests in the server's place or, by
 * returning an empty optional, lets them through. Many tests end by comparing the game's model
 * with the server's record. The last test takes pictures of the pages in three languages.
 */
#include <gmock/gmock.h>

#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/framework/backend_catch_up.h"
#include "game/framework/backend_request.h"
#include "game/services/purchaser.h"
#include "platform/sandbox/sandbox_ads.h"
#include "server/backend/model/receipts.h"
#include "tests/game/menu/backend_mirror.h"
#include "tests/support/menu_app.h"
#include "tests/support/screen_app.h"

namespace zq::test {
namespace {

using data::UserInfoData;
using headless::SimulatedServer;
using testing::ElementsAre;

constexpr int kGems = 2000;

/// A player with gems to spend, who stands in the shop and can quit the game and start it again.
class Shop : public testing::Test {
protected:
    Shop() {
        options.files = std::make_shared<headless::StoredFiles>();
        server->EditPlayer(1, [](server::Player& stored) { stored.gems = kGems; });
        Launch();
    }

    void Launch() {
        // The driver is built on the phone and goes first. The old phone is gone before the new
        // one is made, so two games never hold the stored files together.
        player.reset();
        phone.reset();
        phone.emplace(GameContent(), options);
        player.emplace(*phone);
        StartGame(*phone);
        OpenShop();
    }
    void OpenShop() {
        player->Tap("ShopButton");
        phone->RunFor(3.5f);
    }
    // Confirms the purchase in the store's sheet and runs just long enough for it to begin;
    // callers wait for the gems themselves.
    void BuyGems(const std::string& productId) {
        player->Tap("GemPacks/" + productId);
        player->Tap("StoreSheet/Confirm");
        phone->RunFor(0.2f);
    }
    void WatchVideo() { player->Tap("RewardedAdSheet/Finish"); }
    // Answers 503 to each request whose path contains the text, until intercept is set again; an
    // empty answer sends the request on to the server. The text is captured by value, because the
    // function outlives this call.
    void FailRequests(std::string pathPart) {
        server->intercept = [pathPart](const server::Request& request) {
            std::optional<server::Response> answer;
            if (request.path.find(pathPart) != std::string::npos) answer = {503, "{}"};
            return answer;
        };
    }
    // Counts in the phone's model, not on the server, so a reward credited ahead of the server's
    // answer shows here.
    int CopiesOwned() const {
        const data::ApplicationModel& model = *data::ApplicationModel::instance();
        int copies = 0;
        for (const data::Card& card : model.GetArmyCards()) copies += card.amount;
        for (const data::Card& card : model.GetGeneralCards()) copies += card.amount;
        return copies;
    }
    // An empty store file reads "{}" with a line end. at() throws if the file was never written,
    // so the game must have used the store.
    bool StoreHoldsAPurchase() const { return options.files->at("purchases.json") != "{}\n"; }
    /// Whether the menu's notice lies over any of that object.
    bool NoticeCovers(std::string_view path) {
        player->WaitFor("Messages/Toast", 3);
        phone->RunFor(0.3f);  // Until it has grown to its size.
        return player->Overlap("Messages/Toast", path);
    }

    std::shared_ptr<SimulatedServer> server = SimulatedServer::Make();
    // Members are made in this order and destroyed in reverse: the options need the server, the
    // driver needs the phone.
    headless::HeadlessOptions options = server->Phone();
    std::optional<TestApp> phone;
    std::optional<Driver> player;
};

TEST_F(Shop, ADailyCardCanBeBoughtTwice) {
    player->Tap("DailyCards/Rare");
    player->Tap("BuyCardPage/Buy");
    player->Tap("BuyCardPage/Buy");
    phone->RunFor(1);

    EXPECT_EQ(CopiesOwned(), 2);
    // Two copies at 250 gems each: 2000 - 500.
    EXPECT_EQ(player->TextOf("PlayerBar/Gems/Count"), "1500");
    EXPECT_EQ(player->TextOf("BuyCardPage/AmountBar"), "2/2");
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, EveryCoinPackGivesWhatItSaysAndADoubleTapPaysOnce) {
    server->SetRoundTrip(1200);
    for (const std::string pack : {"Small", "Medium", "Large"}) {
        player->Tap("CoinPacks/" + pack);
        // The point is looked up once and tapped twice, so the second tap lands while the slow
        // answer to the first is still out.
        const Vector2 buy = player->WaitForControl("BuyCoinPage/Buy");
        player->TapAt(buy);
        player->TapAt(buy);
        player->WaitUntilGone("BuyCoinPage");
        ExpectModelMatchesBackend(*phone);
    }
    phone->RunFor(4);

    // 1300 is the three packs paid once each, of which the small one costs 50. The 700 gems left
    // are too few for another large one.
    EXPECT_EQ(UserInfoData::gem(), kGems - 1300);
    EXPECT_EQ(player->TextOf("PlayerBar/Coins/Count"), std::to_string(UserInfoData::coin()));
    player->Tap("CoinPacks/Large");
    EXPECT_EQ(player->TextOf("Toast"), "Not enough gems");
    EXPECT_FALSE(player->Sees("BuyCoinPage"));
}

TEST_F(Shop, AFailedPurchaseChangesNothingAndCanBeTriedAgain) {
    server->SetHealth(SimulatedServer::Health::Failing);
    for (const auto& [tile, page] :
         {std::pair<std::string, std::string>{"DailyCards/Epic", "BuyCardPage"},
          {"CoinPacks/Small", "BuyCoinPage"}}) {
        player->Tap(tile);
        player->Tap(page + "/Buy");
        player->Tap("ServerErrorPage/Close");
        EXPECT_FALSE(player->Sees(page));
    }
    EXPECT_THAT(phone->TakeErrors(),
                ElementsAre("BuyEveryDayCardFail:Network Error", "BuyCoinFail:Network error"));
    EXPECT_EQ(UserInfoData::gem(), kGems);

    server->SetHealth(SimulatedServer::Health::Up);
    player->Tap("CoinPacks/Small");
    player->Tap("BuyCoinPage/Buy");
    player->WaitUntilGone("BuyCoinPage");
    EXPECT_EQ(UserInfoData::gem(), kGems - 50);
}

TEST_F(Shop, NoticesLeaveInViewWhatTheySpeakOf) {
    struct Case {
        std::vector<std::string> taps;
        const char* about;
    };
    const Case kCases[] = {
        {{"DailyCards/Common", "BuyCardPage/Buy"}, "BuyCardPage/Window"},
        {{"AdCards/Slot1", "AdCardPage/Watch", "RewardedAdSheet/Skip"}, "AdCardPage/Window"},
        {{"CoinPacks/Small"}, "Menu/Tabs"},
    };
    // Changes the phone's model alone: too few gems for the card and for the coin pack, so two
    // notices come from the price and one from the skipped video.
    UserInfoData::GetUserInfo().gem = 10;
    for (const Case& notice : kCases) {
        SCOPED_TRACE(notice.about);
        for (const std::string& path : notice.taps) player->Tap(path);
        EXPECT_FALSE(NoticeCovers(notice.about));
        player->PressKey(ui::Key::Escape);
        player->WaitUntilGone("Messages/Toast");
    }
}

TEST_F(Shop, OffersCountDownAndOneThatCannotBeFetchedIsHidden) {
    // The simulated day begins at 08:00 UTC.
    EXPECT_EQ(player->TextOf("DailyCards/TimeLeft"), "New cards in 16:00");
    EXPECT_EQ(player->TextOf("AdCards/TimeLeft"), "New cards in 03:59");

    // Set before Launch, because the offers are fetched as the game starts.
    FailRequests("GetEveryDayCards");
    Launch();
    EXPECT_FALSE(player->Sees("DailyCards"));
    EXPECT_TRUE(player->Sees("AdCards/Slot6"));
    EXPECT_THAT(phone->TakeErrors(), ElementsAre("GetEveyDayCardInfoFail"));
}

TEST_F(Shop, TheDailyCardsChangeAtMidnightThoughTheMenuStaysOpen) {
    // Sixteen hours on from 08:00 is midnight. The clock counts microseconds, and the game is left
    // running so that it must notice the change by itself.
    server->time->slept += 16 * 3600 * kMicrosPerSecond;
    phone->RunFor(12);
    EXPECT_EQ(server->CountOf("GetEveryDayCards"), 2);

    const int copies = CopiesOwned();
    player->Tap("DailyCards/Rare");
    player->Tap("BuyCardPage/Buy");
    phone->RunFor(1);
    EXPECT_EQ(CopiesOwned(), copies + 1);
}

TEST_F(Shop, APurchaseWhoseAnswerIsLateSaysSoAndThenDelivers) {
    // 1.3 seconds, in microseconds. The answer is still out 2.2 seconds after the order, so a
    // notice shows and the page stays; lateness alone is no failure and must not bring up the
    // error page.
    server->delay = 1'300'000;
    const int coins = UserInfoData::coin();
    player->Tap("CoinPacks/Small");
    player->Tap("BuyCoinPage/Buy");
    phone->RunFor(2.2f);
    EXPECT_EQ(player->TextOf("Messages/Toast"), "Headquarters has not answered yet…");
    EXPECT_TRUE(player->Sees("BuyCoinPage"));
    EXPECT_FALSE(NoticeCovers("BuyCoinPage/Window"));
    EXPECT_FALSE(player->Sees("ServerErrorPage"));

    player->WaitUntilGone("BuyCoinPage");
    phone->RunFor(1);
    EXPECT_EQ(UserInfoData::gem(), kGems - 50);
    EXPECT_GT(UserInfoData::coin(), coins);
    EXPECT_FALSE(player->Sees("Messages/Toast"));
    EXPECT_THAT(phone->TakeErrors(), ElementsAre());
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, AGemPackBoughtWhileThePhoneCatchesUpWithTheBackEndIsKept) {
    server->delay = 1'300'000;
    // The player's data is on its way from the back-end, which has yet to see the purchase.
    phone->app.Run([] { framework::BackendCatchUp::Start(); });
    phone->RunFor(0.5f);
    // Bought half a second into the fetch, whose answer may still say 2000 gems. Written over the
    // model as it came, it would take the 500 away again.
    BuyGems("gem_500");
    phone->RunFor(8);
    EXPECT_FALSE(StoreHoldsAPurchase());
    EXPECT_EQ(UserInfoData::gem(), server->PlayerOf(1).gems);
    EXPECT_EQ(player->TextOf("PlayerBar/Gems/Count"), std::to_string(UserInfoData::gem()));
    ExpectModelMatchesBackend(*phone);
}

// A tap that spends while the player's data is being fetched again waits for the fetch, and is then
// sent and carried out once, however slowly.
TEST_F(Shop, AnOrderTappedWhileThePlayersDataIsFetchedAgainWaitsAndIsCarriedOut) {
    server->delay = 2 * kMicrosPerSecond;
    phone->app.Run([] { framework::BackendCatchUp::Start(); });
    phone->RunFor(0.5f);
    player->Tap("DailyCards/Rare");
    player->Tap("BuyCardPage/Buy");
    // The order is held back here, not refused: the notice says so, and the count below finds it
    // sent a single time.
    phone->RunFor(1);
    EXPECT_EQ(player->TextOf("Messages/Toast"), "Headquarters has not answered yet\u2026");
    phone->RunFor(12);

    EXPECT_FALSE(player->Sees("ServerErrorPage"));
    EXPECT_EQ(server->CountOf("BuyEveryDayCardWithGem"), 1);
    EXPECT_EQ(CopiesOwned(), 1);
    EXPECT_THAT(phone->TakeErrors(), ElementsAre());
    ExpectModelMatchesBackend(*phone);
}

// A fetch on its way already holds what the requests sent before it did, and a read that is lost
// changed nothing: neither sends the fetch again.
TEST_F(Shop, AFetchOnItsWayIsWaitedForAndALostReadStartsNone) {
    server->delay = 2 * kMicrosPerSecond;
    // Breaks one write, RecordCompletStage, and one read, GetMedalRanking; other requests return
    // empty and go through.
    server->intercept = [](const server::Request& request) -> std::optional<server::Response> {
        if (!request.path.ends_with("RecordCompletStage") &&
            !request.path.ends_with("GetMedalRanking"))
            return {};
        return server::Response{server::status::kUnreachable, "the connection broke"};
    };
    const auto isCatchingUp = [&] {
        bool is = false;
        phone->app.Run([&] { is = framework::BackendCatchUp::IsUnderWay(); });
        return is;
    };
    const int fetches = server->CountOf("GetUserData");
    phone->app.Run([] { framework::BackendRequest::Event("GetMedalRanking").Send(); });
    phone->RunFor(6);
    EXPECT_FALSE(isCatchingUp());

    phone->app.Run([] {
        // The lost write goes out first and the fetch right behind it. When the failure is noticed
        // the fetch is already under way, and the count may rise by one, not two.
        framework::BackendRequest::Event("RecordCompletStage").Set("stage", "shop").Send();
        framework::BackendCatchUp::Start();
    });
    phone->RunFor(10);
    EXPECT_EQ(server->CountOf("GetUserData"), fetches + 1);
    EXPECT_FALSE(isCatchingUp());
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, AGemPackComesAndIsFinishedWhenTheBackEndAcceptsIt) {
    player->Tap("PlayerBar/Gems");
    player->Tap("GemPacks/gem_80");
    player->Tap("StoreSheet/Cancel");
    server->SetHealth(SimulatedServer::Health::Stalling);
    BuyGems("gem_500");
    phone->RunFor(2);
    EXPECT_EQ(UserInfoData::gem(), kGems);
    EXPECT_FALSE(player->Sees("GainText"));
    // The store keeps the purchase until the back-end has accepted it, which is what lets the game
    // report it again later without a further tap.
    EXPECT_TRUE(StoreHoldsAPurchase());

    server->SetHealth(SimulatedServer::Health::Up);
    phone->RunFor(4);
    EXPECT_FALSE(StoreHoldsAPurchase());
    EXPECT_EQ(player->TextOf("PlayerBar/Gems/Count"), "2500");
    EXPECT_THAT(options.files->at("events.jsonl"), testing::HasSubstr(R"("purchase","value":5.0)"));
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, AnInterruptedPurchaseIsCreditedExactlyOnce) {
    FailRequests("purchase");
    BuyGems("gem_500");
    player->WaitFor("Messages/Toast");
    EXPECT_EQ(player->TextOf("Messages/Toast"), "Purchase not confirmed yet: its gems will follow");
    EXPECT_EQ(UserInfoData::gem(), kGems);
    // A copy of the store's file with the purchase still open. Put back later, it makes the game
    // report the same order a second time, and the gems must stay at 2500 instead of going to
    // 3000.
    const std::string unfinished = options.files->at("purchases.json");
    server->intercept = {};
    ASSERT_EQ(server->PlayerOf(1).gems, kGems);

    Launch();
    EXPECT_EQ(UserInfoData::gem(), kGems + 500);
    EXPECT_FALSE(StoreHoldsAPurchase());

    // As if the game had died between the back-end's answer and finishing the purchase.
    (*options.files)["purchases.json"] = unfinished;
    Launch();
    EXPECT_EQ(UserInfoData::gem(), kGems + 500);
    EXPECT_FALSE(StoreHoldsAPurchase());
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, APurchaseThatALostConnectionInterruptedComesBackWithoutQuitting) {
    FailRequests("purchase");
    BuyGems("gem_80");
    server->intercept = {};

    // Starts over on the same phone, with no Launch: the open purchase has to be found by a start
    // within the running game.
    data::ApplicationModel::instance()->ResetAllData();
    StartGame(*phone);
    phone->RunFor(1);

    EXPECT_EQ(UserInfoData::gem(), kGems + 80);
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, AForgedReplayedOrMalformedReceiptGivesNothing) {
    std::string told;  // Of the last receipt.
    bool flew = false;
    const auto report = [&](const server::Receipt& proof) {
        const Json payload =
            Json::Object{{"json", proof.signedData}, {"signature", proof.signature}};
        const Json receipt = Json::Object{{"Payload", payload.ToString()}};
        services::Purchaser::instance()->ProcessPurchase({"order", "gem_80", receipt.ToString()});
        told.clear();
        flew = false;
        (void)phone->RunUntil(
            [&] {
                // Looks for four seconds, as the gain and the notice may be gone by the end;
                // returning false keeps the watch running to its limit.
                flew |= player->Sees("GainText");
                if (player->Sees("Messages/Toast")) told = player->TextOf("Messages/Toast");
                return false;
            },
            4);
        // The gain since the test began, not that of this receipt: hence 80 both times the genuine
        // one is reported.
        return UserInfoData::gem() - kGems;
    };
    const server::Receipt genuine = server::SignReceipt(server->StoreSecret(), "order", "gem_80");

    EXPECT_EQ(report(server::SignReceipt(std::string(64, 'f'), "order", "gem_80")), 0);
    EXPECT_EQ(told, "Purchase not accepted: no gems added");
    EXPECT_FALSE(flew);
    EXPECT_EQ(report({genuine.signedData, ""}), 0);
    EXPECT_EQ(phone->TakeErrors().size(), 1u);
    EXPECT_EQ(report(genuine), 80);
    EXPECT_TRUE(flew);
    // The same order again is accepted in silence: no second 80, no gems in flight and no notice.
    EXPECT_EQ(report(genuine), 80);
    EXPECT_FALSE(flew);
    EXPECT_EQ(told, "");
    EXPECT_EQ(player->TextOf("PlayerBar/Gems/Count"), "2080");
    ExpectModelMatchesBackend(*phone);
}

// The link breaks as the back-end answers, and another request's failure meanwhile has the phone
// fetch the player's data, which already holds the gems before the reward's answer comes again.
TEST_F(Shop, AGemVideoWhoseAnswerIsLostIsPaidOnceWhenTheDataIsFetchedMeanwhile) {
    bool isLost = false;
    server->intercept = [&](const server::Request& request) -> std::optional<server::Response> {
        // exchange returns the old value and sets the flag, so the first reward request alone
        // passes this line and a repeat goes through. The path is tested first, or any other
        // request would set the flag.
        if (!request.path.ends_with("AdRewardGem") || std::exchange(isLost, true)) return {};
        // The server pays, but the phone hears that the connection broke, so it must ask again
        // without knowing that it was paid.
        server->Backend().Handle(request);
        return server::Response{server::status::kUnreachable, "the connection broke"};
    };
    server->delay = 300'000;
    player->Tap("GemVideo");
    player->Tap("AdConfirmPage/Yes");
    WatchVideo();
    ASSERT_TRUE(phone->RunUntil([&] { return isLost; }));
    phone->app.Run([] { framework::BackendCatchUp::Start(); });
    phone->RunFor(4);

    EXPECT_EQ(server->CountOf("AdRewardGem"), 2);
    EXPECT_EQ(player->TextOf("PlayerBar/Gems/Count"), std::to_string(server->PlayerOf(1).gems));
    ExpectModelMatchesBackend(*phone);
    // The function refers to isLost, which ends with this test body, while the server lives on in
    // the fixture.
    server->intercept = {};
}

// On a line slower than their time-outs allow, the questions that the menu asks get no answer in
// time; they changed nothing, and leave the orders that follow free.
TEST_F(Shop, AQuestionPastItsTimeOutHasNothingFetchedAgain) {
    // Six seconds of delay against a time-out of three: each question has failed on the phone
    // after 3.5 seconds, and the last wait lets the late answers come in too.
    server->delay = 6 * kMicrosPerSecond;
    for (const char* event :
         {"GetEveryDayCards", "GetWatchAdCards", "GetMedalRanking", "ArmyPrefabProperty"}) {
        SCOPED_TRACE(event);
        phone->app.Run([event] { framework::BackendRequest::Event(event).Timeout(3000).Send(); });
        phone->RunFor(3.5f);
        EXPECT_FALSE(framework::BackendCatchUp::IsUnderWay());
    }
    phone->RunFor(20);
    EXPECT_FALSE(framework::BackendCatchUp::IsUnderWay());
}

TEST_F(Shop, TheGemVideoAsksOnceAndPaysOnlyWhenWatchedToTheEnd) {
    player->Tap("GemVideo");
    player->Tap("AdConfirmPage/No");
    player->Tap("GemVideo");
    player->Tap("AdConfirmPage/Yes");
    player->Tap("RewardedAdSheet/Skip");
    // No question this time: the page was answered with Yes once, and the video opens directly.
    player->Tap("GemVideo");
    player->Tap("RewardedAdSheet/Fail");
    player->Tap("GemVideo");
    EXPECT_EQ(UserInfoData::gem(), kGems);
    WatchVideo();
    phone->RunFor(4);

    EXPECT_EQ(player->TextOf("GemVideo/Count"), "X10");
    EXPECT_EQ(player->TextOf("PlayerBar/Gems/Count"), "2010");
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, ACardVideoPaysTheSlotThatItWasWatchedFor) {
    player->Tap("AdCards/Slot1");
    player->Tap("AdCardPage/Watch");
    WatchVideo();
    player->PressKey(ui::Key::Escape);
    player->Tap("AdCards/Slot3");
    // Makes sure that the reward for slot 1 is still to be reported when slot 3's page opens. Slot
    // 3 must keep its 1 left to earn, while the 2 copies come from slot 1.
    ASSERT_EQ(server->CountOf("RewardWatchAdCard"), 0);
    phone->RunFor(4);
    EXPECT_EQ(player->TextOf("AdCardPage/Left"), "1 left to earn");
    EXPECT_EQ(CopiesOwned(), 2);
    ExpectModelMatchesBackend(*phone);

    player->Tap("AdCardPage/Watch");
    WatchVideo();
    phone->RunFor(4);
    EXPECT_EQ(player->TextOf("AdCardPage/Left"), "0 left to earn");
    player->Tap("AdCardPage/Watch");
    EXPECT_FALSE(player->Sees("RewardedAdSheet"));
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, ACardVideoIsPaidOnceThoughItsReportsAnswerIsLostOrTheReportIsRefused) {
    const auto copiesHeld = [&] {
        int copies = 0;
        for (const auto& [name, card] : server->PlayerOf(1).cards) copies += card.copies;
        return copies;
    };
    for (const bool isRefused : {false, true}) {
        SCOPED_TRACE(isRefused ? "refused" : "answer lost");
        const int before = CopiesOwned();
        int reports = 0;
        server->intercept = [&](const server::Request& request) {
            std::optional<server::Response> answer;
            // Lets through other requests and, after the first, further reports. The counter moves
            // for reports alone, since the path is tested first.
            if (!request.path.ends_with("RewardWatchAdCard") || ++reports > 1) return answer;
            if (isRefused) return answer = server::Response::Error(409, "cardIndex", "none left");
            // Carried out, and the answer lost on its way back.
            server->Backend().Handle(request);
            return answer = {503, "{}"};
        };
        player->Tap(isRefused ? "AdCards/Slot2" : "AdCards/Slot1");
        player->Tap("AdCardPage/Watch");
        WatchVideo();
        phone->RunFor(2);
        // The cards are credited ahead of a settled answer, so a refusal has to take them back.
        ASSERT_GT(CopiesOwned(), before) << "credited at once";

        phone->RunFor(4);
        // A lost answer is asked for again, making two reports; a refusal is final, makes one and
        // logs one error.
        EXPECT_EQ(reports, isRefused ? 1 : 2);
        EXPECT_EQ(CopiesOwned(), copiesHeld());
        EXPECT_EQ(CopiesOwned() > before, !isRefused);
        EXPECT_EQ(phone->TakeErrors().size(), isRefused ? 1u : 0u);
        ExpectModelMatchesBackend(*phone);
        player->PressKey(ui::Key::Escape);
    }
    // The function refers to variables of the loop that has just ended.
    server->intercept = {};
}

TEST_F(Shop, ACardVideoLeftUnpaidGivesTheButtonBackAndSaysWhy) {
    player->Tap("AdCards/Slot1");
    for (const char* way : {"RewardedAdSheet/Skip", "RewardedAdSheet/Fail"}) {
        player->Tap("AdCardPage/Watch");
        player->Tap(way);
        player->WaitFor("Toast", 1);
        EXPECT_EQ(player->TextOf("Toast/Message"), "Watch the video to the end to earn the cards");
    }
    player->Tap("AdCardPage/Watch");
    WatchVideo();
    phone->RunFor(4);
    EXPECT_EQ(CopiesOwned(), 2);
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, ACardVideosRewardArrivesThoughABattleStarts) {
    player->Tap("AdCards/Slot2");
    player->Tap("AdCardPage/Watch");
    WatchVideo();
    // One frame after the video the battle scene replaces the menu, so the page that the video was
    // started from is gone.
    phone->RunFrame();
    data::ApplicationModel::instance()->isFakeOpponent = true;
    phone->LoadScene("PlayGame1");
    phone->RunFor(4);

    EXPECT_EQ(CopiesOwned(), 1);
    ExpectModelMatchesBackend(*phone);
}

TEST_F(Shop, WithoutAVideoNothingPlaysAndTheFKeyIsForTesters) {
    GetDevice<sandbox::SandboxAdUnits>().hasAds = false;
    phone->LoadScene("Main");
    OpenShop();
    player->Tap("AdCards/Slot1");
    player->Tap("AdCardPage/Watch");
    EXPECT_FALSE(player->Sees("RewardedAdSheet"));

    for (const bool isTester : {false, true}) {
        // For a tester the key on the open card page stands in for a watched video; for others it
        // reports nothing.
        UserInfoData::isTester() = isTester;
        player->PressKey(ui::Key('f'));
        phone->RunFor(0.5f);
        EXPECT_EQ(server->CountOf("RewardWatchAdCard"), isTester ? 1 : 0);
    }
}

TEST(ScreenShop, EveryPageInEveryLanguage) {
    for (const auto language :
         {data::LanguageCode::en, data::LanguageCode::fr, data::LanguageCode::tw}) {
        MenuApp<ScreenApp> game;
        Driver& player = game.player;
        const auto shoot = [&](const std::string& name) {
            game.phone.RunFor(0.6f);
            game.phone.Screenshot(fmt::format("shop_{}_{}", name, NameOf(language)));
        };
        data::GamePreferences::SetLanguageCode(language);
        game.Start();
        player.Tap("ShopButton");
        game.phone.RunFor(3);
        shoot("top");
        player.Tap("GemVideo");
        shoot("gem_video");
        player.Tap("AdConfirmPage/Yes");
        shoot("ad");
        // The button becomes usable when the ad is over, which parts this picture from the one
        // before.
        player.WaitForControl("RewardedAdSheet/Finish");
        shoot("ad_over");
        player.Tap("RewardedAdSheet/Finish");
        game.phone.RunFor(4);
        for (const auto& [tile, name] : {std::pair{"DailyCards/Rare", "daily_card"},
                                         {"AdCards/Slot4", "ad_card"},
                                         {"CoinPacks/Small", "coin_pack"},
                                         {"GemPacks/gem_8600", "store"}}) {
            player.Tap(tile);
            shoot(name);
            player.PressKey(ui::Key::Escape);
        }
        player.Tap("PlayerBar/Coins");
        shoot("packs");
    }
}

}  // namespace
}  // namespace zq::test
