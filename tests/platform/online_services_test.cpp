/*
 * Runs two simulated phones against one simulated server and checks what their back-end, room and
 * web services do when answers stall, requests are paused or the connection breaks. The fixture
 * logs both phones in before a test begins. From then on a test sends something, lets Wait run
 * frames on both phones until the server's clock has moved far enough, and compares what the
 * phones noted. Answers, remote calls and room events are kept in order of arrival, so whole
 * histories can be compared. Tests about rooms start from Meet, or from BeginBattle when the seats
 * must survive a broken connection.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/online/backend_service.h"
#include "engine/online/room_service.h"
#include "engine/online/web_client.h"
#include "platform/headless/simulated_server.h"
#include "tests/support/test_app.h"

namespace zq::online {
namespace {

using headless::SimulatedServer;
using Health = SimulatedServer::Health;
using Names = std::vector<std::string>;

/// A bare phone that notes what its services tell it.
struct Phone : test::TestApp {
    explicit Phone(const headless::HeadlessOptions& options)
        : TestApp(test::ContentOf("Ear: {}"), options) {
        // Each event leaves one word in heard, so a test can compare the whole history: a phone
        // that makes a room, sees the other come in and is then cut off reads joined, entered,
        // disconnected.
        rooms.roomJoined.Subscribe(app, [this] { heard.push_back("joined"); });
        rooms.disconnected.Subscribe(app, [this] { heard.push_back("disconnected"); });
        rooms.joinRandomFailed.Subscribe(app, [this](auto&) { heard.push_back("failed"); });
        rooms.playerEntered.Subscribe(app, [this](auto&) { heard.push_back("entered"); });
        rooms.playerLeft.Subscribe(app, [this](auto&) { heard.push_back("left"); });
    }

    // Answers are appended as they arrive, not as they were asked for. Index 0 is the login's
    // answer, because LogIn goes through here as well.
    void Send(BackendCall call) {
        backend.Send(std::move(call),
                     [this](const BackendAnswer& answer) { answers.push_back(answer); });
    }
    // The room connection is asked for once the back-end login has gone through. A failed ASSERT
    // leaves only this method, but as SetUp is the caller, gtest then skips the test body.
    void LogIn() {
        Send({BackendCall::Kind::DeviceLogin});
        ASSERT_TRUE(RunUntil([&] { return backend.IsAuthenticated(); }));
        rooms.Connect("in");
        ASSERT_TRUE(RunUntil([&] { return rooms.IsConnectedAndReady(); }));
    }
    void Listen(int endpoint, const Tracked& owner) {
        rooms.Listen(endpoint, owner, [this](const RemoteCall& call) { calls.push_back(call); });
    }
    Names CallNames() const {
        Names names;
        for (const RemoteCall& call : calls) names.push_back(call.name);
        return names;
    }

    // The base class is built before these members, so the references can be taken from app here,
    // and the constructor's body subscribes after that.
    BackendService& backend = app.GetPlatform().Get<BackendService>();
    RoomService& rooms = app.GetPlatform().Get<RoomService>();
    std::vector<BackendAnswer> answers;
    std::vector<RemoteCall> calls;
    Names heard;
};

class OnlineServices : public testing::Test {
protected:
    void SetUp() override {
        server->SetRoundTrip(200, 100);
        a.LogIn();
        b.LogIn();
    }
    void Wait(float seconds = 1) {
        // The deadline is read once from the server's clock, and the loop ends only when that
        // clock has reached it, however many frames this takes.
        for (const Micros end = server->time->now + ToMicros(seconds); server->time->now < end;) {
            a.RunFrame();
            b.RunFrame(0);
        }
    }
    void Meet() {
        // The room's C0 of 1500 lies within the 900 to 2000 that the other phone asks for below,
        // so the search finds it. The wait in between lets the room come into being before it is
        // looked for.
        a.rooms.CreateRoom({"lobby", 2, true, {{"C0", 1500}}, {"C0"}});
        Wait();
        b.rooms.JoinRandomRoom("lobby", "C0 BETWEEN 900 AND 2000", 2);
        Wait();
        ASSERT_EQ(a.rooms.PlayerCount(), 2);
    }

    /// Meets, and begins a battle, in which the seats outlive their connections.
    void BeginBattle() {
        Meet();
        a.rooms.HoldSeat();
        b.rooms.HoldSeat();
        // The call goes to endpoint 1, where no phone listens in the tests that begin a battle, so
        // it adds nothing to their calls.
        b.rooms.Call(CallTarget::AllViaServer, {1, "SetStartGameDelay"});
        Wait();
    }
    /// Holds all that goes between the server and phone a, both ways, for `seconds` from now.
    void HoldA(float seconds) {
        const Micros end = server->time->now + ToMicros(seconds);
        // The hook outlives this method, so it holds the end by value. After HoldA(6), what would
        // arrive after 1 s arrives at 6 s, while what is due at 7 s keeps its time.
        server->hold = [end](std::uint64_t phone, bool, Micros arrival) {
            return phone == 1 && arrival < end ? end : arrival;
        };
    }

    // Declared before the phones, which are made from it, and therefore destroyed after them.
    std::shared_ptr<SimulatedServer> server = SimulatedServer::Make();
    Phone a{server->Phone(1)};
    Phone b{server->Phone(2)};
};

TEST_F(OnlineServices, AnswersHoldNoToken) {
    EXPECT_TRUE(a.answers[0].newPlayer);
    a.Send({.eventKey = "GetUserData"});
    Wait();
    EXPECT_EQ(a.answers[1].scriptData["userInfo"]["playerId"], Json(a.answers[0].userId));
    EXPECT_EQ(a.answers[0].Text().find(server->requests.back().token), std::string::npos);
}

TEST_F(OnlineServices, ALateAnswerIsOneTimeOutAndNothingMore) {
    server->SetHealth(Health::Stalling);
    a.Send({.eventKey = "GetUserData", .timeoutMs = 2000});
    a.Send({.eventKey = "GetUserData"});
    // Still 0.1 s short of the first request's time-out, so the login's answer is the only one
    // there.
    Wait(1.9f);
    EXPECT_EQ(a.answers.size(), 1u);
    Wait(60);
    server->SetHealth(Health::Up);
    Wait();
    // The login, the time-out, and the second request's real answer after 61.9 s of stalling. A
    // late answer to the first request would make a fourth.
    ASSERT_EQ(a.answers.size(), 3u);
    EXPECT_TRUE(a.answers[1].HasErrors());
    EXPECT_FALSE(a.answers[2].HasErrors());
}

TEST_F(OnlineServices, AnOrderKeptUntilAnsweredIsLateThenAnsweredAndCarriedOutOnce) {
    int lateNotices = 0;
    const auto order = [&] {
        return BackendCall{.eventKey = "AdRewardGem",
                           .timeoutMs = 500,
                           .isKeptUntilAnswered = true,
                           .whenLate = [&] { ++lateNotices; }};
    };
    const std::size_t before = a.answers.size();
    server->SetHealth(Health::Stalling);
    a.Send(order());
    // Six times the time-out passes, and still there is one notice and no answer.
    Wait(3);
    EXPECT_EQ(lateNotices, 1);
    EXPECT_EQ(a.answers.size(), before);
    server->SetHealth(Health::Up);
    Wait();
    ASSERT_EQ(a.answers.size(), before + 1);
    EXPECT_TRUE(a.answers.back().IsSuccess());

    // The back-end carries it out, and the way breaks before the answer is back: it goes again
    // with its id once the server answers, and is answered as the first time.
    std::vector<server::Request> heard;
    server->intercept = [&](const server::Request& request) {
        std::optional<server::Response> answer;
        if (!request.path.ends_with("AdRewardGem")) return answer;
        heard.push_back(request);
        if (heard.size() > 1) return answer;
        // The back-end is called directly, so the order takes effect although the phone is told
        // that the server was unreachable.
        server->Backend().Handle(request);
        return answer = {server::status::kUnreachable, "Connection reset"};
    };
    const int gems = server->PlayerOf(1).gems;
    a.Send(order());
    Wait(3);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].body, heard[1].body) << "the same id";
    ASSERT_EQ(a.answers.size(), before + 2);
    EXPECT_TRUE(a.answers.back().IsSuccess());
    // The order reached the back-end twice, yet the gems rise by the worth of one video.
    EXPECT_EQ(server->PlayerOf(1).gems - gems, server->Backend().economy.gemsPerVideo);
    // The hook refers to the local list of requests, and the server outlives this test body, so it
    // is removed here.
    server->intercept = {};
}

TEST_F(OnlineServices, RequestsWaitOutAPauseThoughItOutlastsTheirTimeOut) {
    a.backend.Disconnect();
    a.Send({.eventKey = "AdRewardGem", .timeoutMs = 500});
    a.Send({.eventKey = "BattleMedal"});
    Wait();
    EXPECT_FALSE(a.backend.IsAvailable());
    EXPECT_EQ(server->CountOf("BattleMedal"), 0);
    a.backend.Reconnect();
    Wait();
    EXPECT_EQ(server->CountOf("BattleMedal"), 1);
    EXPECT_EQ(server->CountOf("AdRewardGem"), 1);
}

TEST_F(OnlineServices, ALoginThatHasExpiredIsRenewedUnnoticed) {
    a.answers.clear();
    // Forty days are added to the time slept and not to now, so the deadlines that Wait computes
    // are unaffected.
    server->time->slept += Micros{40} * 24 * 3600 * kMicrosPerSecond;
    a.Send({.eventKey = "GetUserData"});
    a.Send({.eventKey = "GetEveryDayCards"});
    Wait();
    ASSERT_EQ(a.answers.size(), 2u);
    EXPECT_FALSE(a.answers[0].HasErrors());
    EXPECT_FALSE(a.answers[1].HasErrors());

    server->Restart();
    Wait();
    // Two attempts are allowed after the restart, and only the state after the second is checked.
    for (int attempt = 0; attempt < 2; ++attempt) {
        b.rooms.Connect("in");
        Wait();
    }
    EXPECT_TRUE(b.rooms.IsConnectedAndReady());
}

TEST_F(OnlineServices, ThePhoneFindsTheServerAgainAfterAnOutage) {
    Meet();
    server->SetHealth(Health::Down);
    a.Send({.eventKey = "GetUserData"});
    // This health request is all that b sends over the web during the outage, and its back-end
    // counts as unavailable afterwards.
    b.app.GetPlatform().Get<WebClient>().Get(WebClient::kBackendHealth, [](const WebAnswer&) {});
    Wait();
    EXPECT_FALSE(b.backend.IsAvailable());
    EXPECT_TRUE(a.answers.back().HasErrors());
    EXPECT_FALSE(a.backend.IsAvailable());
    EXPECT_EQ(b.heard, (Names{"joined", "disconnected"}));
    EXPECT_FALSE(b.rooms.InRoom());

    server->SetHealth(Health::Up);
    a.rooms.Connect("in");
    Wait();
    EXPECT_TRUE(a.backend.IsAvailable());
    EXPECT_TRUE(a.rooms.IsConnectedAndReady());
}

TEST_F(OnlineServices, ValuesCrossWithTheirTypesAndBits) {
    Meet();
    b.Listen(1, b.app);
    Payload payload;
    // The number 7 goes over as int, 64-bit int and float, to show that the type crosses with the
    // value. The vector holds a subnormal and a number close to the largest float.
    payload.Set(1, "玩家 \"x\"").Set(2, 7).Set(3, std::int64_t{7}).Set(4, 7.0f).Set(5, INT64_MIN);
    payload.Set(6, Vector3{0.1f, 1e-40f, -3.4e38f}).Set(7, Payload().Set(1, -0.0f));
    a.rooms.Call(CallTarget::Others, {1, "values", {202, payload, INFINITY}});
    Wait();
    ASSERT_EQ(b.calls.size(), 1u);
    const Payload& received = *b.calls[0].Argument<Payload>(1);
    EXPECT_TRUE(received == payload);
    // Negative zero equals zero when compared, so its sign needs a check of its own.
    EXPECT_TRUE(std::signbit(*received.Find<Payload>(7)->Find<float>(1)));
    EXPECT_EQ(received.Find<int>(3), nullptr);
    // The infinity sent as the third argument is expected to arrive as a NaN.
    EXPECT_TRUE(std::isnan(*b.calls[0].Argument<float>(2)));
}

TEST_F(OnlineServices, EarlyCallsAreHeldForTheirEndpointUntilTheRoomIsLeft) {
    Meet();
    a.Listen(1, a.app);
    a.rooms.Call(CallTarget::Others, {2, "first"});
    a.rooms.Call(CallTarget::AllViaServer, {1, "for both"});
    a.rooms.Call(CallTarget::Others, {2, "second"});
    Wait();
    b.Listen(2, b.app);
    a.rooms.Call(CallTarget::Others, {2, "third"});
    Wait();
    EXPECT_EQ(a.CallNames(), Names{"for both"});
    EXPECT_EQ(b.CallNames(), (Names{"first", "second", "third"}));

    b.rooms.LeaveRoom();
    // The call "for both" was held for b at endpoint 1. Leaving the room dropped it, so listening
    // there now brings nothing and the count stays at 3.
    b.Listen(1, b.app);
    Wait();
    EXPECT_EQ(b.calls.size(), 3u);
}

TEST_F(OnlineServices, TheOtherPlayerBecomesMasterWhenTheMasterIsCutOff) {
    Meet();
    EXPECT_TRUE(a.rooms.IsMasterClient());
    EXPECT_FALSE(b.rooms.IsMasterClient());
    server->Cut(1);
    Wait();
    EXPECT_EQ(a.heard, (Names{"joined", "entered", "disconnected"}));
    EXPECT_EQ(b.heard, (Names{"joined", "left"}));
    EXPECT_TRUE(b.rooms.IsMasterClient());
}

// The calls that were on their way when the connection broke are lost with it. Once the seat is
// back, the phone sends again each that the room had not taken in, and nothing twice.
TEST_F(OnlineServices, CallsLostWithABrokenConnectionAreSentAgainAfterTheRejoin) {
    server->losesCallsInFlight = true;
    BeginBattle();
    b.Listen(2, b.app);
    a.rooms.Call(CallTarget::Others, {2, "heard"});
    Wait();
    HoldA(6);
    for (const char* name : {"first", "second", "third"})
        a.rooms.Call(CallTarget::Others, {2, name});
    Wait(1);
    ASSERT_FALSE(a.rooms.IsRestoring());
    Wait(4);
    ASSERT_TRUE(a.rooms.IsRestoring()) << "the phone heard nothing for 4 s";
    // The hold ends 6 s after it began and this wait ends at 8 s, which leaves 2 s for the rejoin
    // and the sending again.
    Wait(3);
    EXPECT_FALSE(a.rooms.IsRestoring());
    EXPECT_EQ(b.CallNames(), (Names{"heard", "first", "second", "third"}));
}

// A phone tries to take its seat back for as long as the room may keep it, and gives it up only
// well after the room's patience, which counts the server's running time, has run out.
TEST_F(OnlineServices, APhoneTriesToGetBackToItsRoomForThirtySeconds) {
    for (const float seconds : {15.0f, 40.0f}) {
        SCOPED_TRACE(seconds);
        BeginBattle();
        server->SetHealth(Health::Down);
        Wait(seconds);
        server->SetHealth(Health::Up);
        Wait(3);
        const bool isBack = seconds < 30;
        for (Phone* phone : {&a, &b}) {
            EXPECT_EQ(phone->rooms.InRoom(), isBack);
            EXPECT_EQ(phone->rooms.LostSeat(),
                      isBack ? std::nullopt : std::optional(SeatLoss::Unreachable));
            // After 15 s the phones still sit in their room, so they leave it and the 40 s round
            // begins with a new one.
            phone->rooms.LeaveRoom();
        }
        Wait();
    }
}

TEST_F(OnlineServices, LeavingGivesUpARoomThatIsStillBeingMade) {
    a.rooms.CreateRoom({"lobby"});
    a.rooms.LeaveRoom();
    // No frame runs between the three requests. The join finds no room, and "joined" is never
    // heard for the one given up.
    a.rooms.JoinRandomRoom("lobby", "", 2);
    Wait();
    EXPECT_EQ(a.heard, Names{"failed"});
    EXPECT_EQ(server->RoomCount(), 0u);
}

}  // namespace
}  // namespace zq::online
