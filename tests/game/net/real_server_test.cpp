/*
 * Plays one whole match between two copies of the app over real connections to a live server. Both
 * share a simulated clock, which the first phone's frames advance, and a count of room messages
 * sent, which tells each link when to wait for the server. Scripted players act after each pair of
 * frames, and every finished step is recorded from then on. At the end the recordings must agree
 * step by step, and the medals on the phones must match those on the server.
 */
#include <gtest/gtest.h>

#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_over_manager.h"
#include "platform/online/network_link.h"
#include "tests/support/live_server.h"
#include "tests/support/menu_app.h"
#include "tools/duel/scripted_player.h"
#include "tools/duel/snapshot.h"

namespace zq::net {
namespace {

using match::ArmyTimeManager;
using match::GameOverManager;

/// Real sockets under a simulated clock. That clock would outrun any network, so each frame first
/// waits until the server has dealt with all that was sent before it.
class PatientLink final : public online::Link {
public:
    PatientLink(const std::string& url, std::shared_ptr<int> sentByAll)
        : real(online::MakeNetworkLink(url)), sentByAll(std::move(sentByAll)) {}

    void Post(server::Request request, Reply reply) override {
        real->Post(std::move(request), Awaited(std::move(reply)));
    }
    void Get(const std::string& url, Reply reply) override {
        real->Get(url, Awaited(std::move(reply)));
    }

    void OpenRooms(const std::string& token, RoomListener listener) override {
        hasRooms = true;
        const auto hear = [this, listener](const std::string& text) {
            // These two refusals answer the probe that `Wait` sends. They are only counted off, as
            // the game never asked for them; all other messages go to the mailbox until `Deliver`.
            if (text.find("Already in a room") == text.npos &&
                text.find("filter is not valid") == text.npos) {
                return arrived.Put(std::bind_front(listener.message, text));
            }
            --awaited;
        };
        real->OpenRooms(token, {hear, [] { FAIL() << "the room connection broke"; }});
    }

    void SendToRooms(std::string message) override {
        // Counted for both phones, since a message from one can make the server send something to
        // the other.
        ++*sentByAll;
        real->SendToRooms(std::move(message));
    }

    void Deliver() override {
        Wait();
        arrived.RunAll();
    }
    // Runs no replies: what arrives here stays in the mailbox until the next `Deliver`.
    void Present() override { Wait(); }

private:
    Reply Awaited(Reply reply) {
        // The count falls when the response arrives, not when the game handles it, so `awaited ==
        // 0` means that all answers are at least in the mailbox.
        ++awaited;
        return [this, reply = std::move(reply)](const server::Response& response) {
            --awaited;
            arrived.Put(std::bind_front(reply, response));
        };
    }

    void Wait() {
        // One probe covers all messages since the last look: if the count went from 3 to 5, each
        // link probes once. The probe bypasses `SendToRooms` and so is not counted; otherwise the
        // probes of one link would set off those of the other without end.
        if (hasRooms && std::exchange(sentSeen, *sentByAll) != *sentByAll) {
            // The server refuses this, after all else that it has for this phone.
            real->SendToRooms(R"({"op":"joinRandom","lobby":"","maxPlayers":1,"filter":"?"})");
            ++awaited;
        }
        // Pumps the connection before each look at the count. If the answers never come, the
        // process ends here, as the clock must not run on without them.
        if (!test::Eventually([&] { return real->Deliver(), awaited == 0; })) std::abort();
    }

    std::unique_ptr<Link> real;
    std::shared_ptr<int> sentByAll;
    online::Mailbox arrived;
    int sentSeen = 0;
    int awaited = 0;
    bool hasRooms = false;
};

struct Friend : test::TestApp {
    Friend(const headless::HeadlessOptions& options, std::unique_ptr<online::Link> link)
        : TestApp(test::GameContent(), Connected(options, std::move(link)), options.time),
          player(app, options.seed) {
        data::GamePreferences::SetGuideState("FirstTimeTraining");
        test::StartGame(*this);
    }

    // Static because its result is an argument of the base class, before there is a `Friend` to
    // call it on.
    static Platform Connected(const headless::HeadlessOptions& options,
                              std::unique_ptr<online::Link> link) {
        Platform platform = headless::MakeHeadlessPlatform(options);
        online::AddOnlineServices(platform, std::move(link),
                                  {test::Caller::SecretOf(std::to_string(options.seed))});
        return platform;
    }

    void Play() {
        const App::Scope scope(app);
        player.Act();
        // Subscribes once, in the first frame that has a battle. A second subscription would
        // record each step twice.
        if (isInBattle || !ArmyTimeManager::instance()) return;
        isInBattle = true;
        EXPECT_FALSE(data::ApplicationModel::Instance()->isFakeOpponent);
        ArmyTimeManager::instance()->OnStepFinished.Subscribe(app, [this] {
            steps.push_back(duel::TakeSnapshot());
            isOver = GameOverManager::instance()->IsGameOver();
        });
    }

    duel::ScriptedPlayer player;
    std::vector<duel::Snapshot> steps;
    bool isInBattle = false;
    bool isOver = false;
};

TEST(RealServer, TwoFriendsFindEachOtherAndAgreeOnAWholeMatch) {
    const test::LiveServer server(
        server::Settings::Load(Content::GameFolders().front() + "/../settings/friends.yaml"));
    const auto time = std::make_shared<headless::SimulatedTime>();
    const auto sent = std::make_shared<int>();
    Friend a({.time = time, .seed = 1}, std::make_unique<PatientLink>(server.Url(), sent));
    // This phone's wall clock is an hour ahead, so the match may not rely on the two agreeing.
    Friend b({.time = time, .wallClockOffset = 3600 * kMicrosPerSecond, .seed = 2},
             std::make_unique<PatientLink>(server.Url(), sent));

    test::Driver(a).Tap("BattleButton");
    test::Driver(b).Tap("BattleButton");
    const auto runFrame = [&] {
        a.RunFrame();
        b.RunFrame(0);
        a.Play();
        b.Play();
    };
    while (!(a.isOver && b.isOver) && time->now < 600 * kMicrosPerSecond) runFrame();

    ASSERT_TRUE(a.isOver && b.isOver);
    ASSERT_EQ(a.steps.size(), b.steps.size());
    std::size_t mostArmies = 0;
    for (std::size_t step = 0; step < a.steps.size(); ++step) {
        ASSERT_EQ(duel::FindDifference(a.steps[step], b.steps[step]), std::nullopt)
            << "at step " << step;
        mostArmies = std::max(mostArmies, a.steps[step].size());
    }
    // Two phones on which nothing happens would agree as well, so the match must have had many
    // armies on the field.
    EXPECT_GT(mostArmies, 20u) << "no cards were played";

    // Gives the results time to reach the server and the new medals time to come back.
    for (int frame = 0; frame < 10; ++frame) runFrame();
    for (Friend* phone : {&a, &b}) {
        const App::Scope scope(phone->app);
        test::Caller caller(online::MakeNetworkLink(server.Url()));
        // A separate connection logs in as the same player, to read what the server stored and not
        // what the phone believes.
        caller.LogIn(phone == &a ? "1" : "2");
        const int medals = caller.Event("GetUserData")["userInfo"]["medal"].As<int>();
        EXPECT_EQ(medals, data::UserInfoData::medal());
        EXPECT_TRUE(medals != 1000 && medals != 970) << "the result did not count";
    }
}

}  // namespace
}  // namespace zq::net
