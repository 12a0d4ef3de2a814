// What the back-end pays for a battle: only one that the server saw, once, and as it happened.

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "server/backend/backend_worker.h"
#include "server/backend/model/store.h"
#include "server/util/json.h"
#include "server/util/secrets.h"

namespace zq::server {
namespace {

using testing::HasSubstr;

// Times here are in milliseconds, as are the clock of the fixture and the lastedMs of an outcome.
constexpr int64_t kSecond = 1000;

// Login fills the token and the id. The battle and the seed stay unset until Stake writes them,
// and the claims and logs built later read them from here.
struct Phone {
    std::string token;
    std::string id;
    std::string battle;
    int64_t seed = 0;
};

/// Answers every battle against the built-in opponent with `outcome`, and keeps what it was asked.
class AloneJudge final : public BattleJudge {
public:
    explicit AloneJudge(JudgedOutcome outcome) : outcome(outcome) {}
    // Replays run on other threads than the test's, so the list of battles is kept under a lock. A
    // room battle gets a default outcome, which tells nothing.
    JudgedOutcome Judge(const RelayedBattle& battle) override {
        const std::lock_guard lock(mutex);
        asked.push_back(battle);
        return battle.isAlone ? outcome : JudgedOutcome{};
    }
    // Hands out a copy made under the lock, so the caller can walk through it while replays go on.
    std::vector<RelayedBattle> Asked() {
        const std::lock_guard lock(mutex);
        return asked;
    }

    JudgedOutcome outcome;

private:
    std::mutex mutex;
    std::vector<RelayedBattle> asked;
};

class BattleResults : public testing::Test {
protected:
    // The name is padded on the left with zeros to 40 characters, so "a" becomes 39 zeros and an
    // a. The same name gives the same device id, and tests that log in again under it go on with
    // the same player and its medals.
    Phone LogIn(const std::string& device) {
        const Json answer =
            Json::parse(backend
                            .Handle({std::string(path::kDeviceLogin), "",
                                     fmt::format(R"({{"deviceId":"{:0>40}"}})", device)})
                            .body);
        return {answer["token"], answer["userId"]};
    }
    // Calls the back-end directly, without a worker, so a result sent this way is answered at once
    // instead of waiting for a replay. An answer without scriptData is returned whole.
    Json Event(const Phone& player, const std::string& key, const Json& body = Json::object()) {
        const Response answer =
            backend.Handle({std::string(path::kEvent) + key, player.token, body.dump()});
        const Json parsed = Json::parse(answer.body);
        return parsed.contains("scriptData") ? parsed["scriptData"] : parsed;
    }
    // Overwrites the battle and the seed of the last stake, so a claim built afterwards names the
    // new battle.
    void Stake(Phone& player) {
        const Json answer = Event(player, "BattleMedal");
        player.battle = answer["battleId"];
        player.seed = answer["seed"];
    }
    // Sessions are stored under the hash of their token, so the token is hashed before the search.
    // It must belong to a live session, since the result is dereferenced unchecked.
    Player Stored(const Phone& player) {
        return store.LoadPlayer(store.FindSession(HashSecret(player.token))->player);
    }
    /// What an honest phone logs of its battle against the built-in opponent, as far as the
    /// back-end reads it: the seed of the stake and the player as the back-end holds it.
    Json AloneLog(const Phone& player) {
        // The stake has already been taken out of the stored medals, so the log adds it back: a
        // player who had 1000 and staked 30 is stored with 970 and logs 1000. The general's level
        // in the log is one above the card's stored level.
        const Player stored = Stored(player);
        return {{"seed", player.seed},
                {"player",
                 {{"name", stored.name},
                  {"level", stored.level},
                  {"medal", stored.medals + stored.stake},
                  {"generalName", "Nelson"},
                  {"generalLevel", stored.Card("Nelson").level + 1}}},
                {"cards", Json::array()}};
    }
    /// A result of a battle against the built-in opponent as a phone sends it, with its log, once
    /// the judge has replayed it, as the worker waits for it.
    Json ReportAlone(const Phone& player, int destroyed, int lost, const Json& log) {
        const std::string text = log.dump();
        // Arrive says whether the result has to wait for the judge. The loop then polls for about
        // 5 s at most, and sends the result even if no replay has settled it by then.
        if (battles->Arrive(player.battle, player.id, {destroyed, lost}, text)) {
            for (int wait = 0; wait < 5000 && !battles->IsSettleable(player.battle, player.id);
                 ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // The log goes along as the same text that the judge was given, as a string within the
        // body.
        Json body = Claim(player, destroyed, lost);
        body["battleLog"] = text;
        return Event(player, destroyed >= lost ? "WinGame" : "LoseGame", body);
    }
    static Json Claim(const Phone& player, int destroyed, int lost) {
        Json body = {{"destroyTowers", destroyed},
                     {"beDestroyedTowers", lost},
                     {"remainingSeconds", 3},
                     {"battleId", player.battle}};
        // A draw counts as a win here and in the choice of the event: a claim of 1-1 goes out as
        // WinGame and carries a warZone, while 0-3 goes out as LoseGame without one.
        if (destroyed >= lost) body["warZone"] = 1;
        return body;
    }
    // Sends neither a log nor a notice to the book and does not wait, so the answer rests on what
    // the book knows at this moment.
    Json Report(const Phone& player, int destroyed, int lost) {
        return Event(player, destroyed >= lost ? "WinGame" : "LoseGame",
                     Claim(player, destroyed, lost));
    }
    // This is a request of the player's own and not a look into the store, so it also shows a
    // prize that was paid while the phone was silent.
    int Medals(const Phone& player) { return Event(player, "GetUserData")["userInfo"]["medal"]; }
    /// Sends a result as the server's front does, through the worker that makes results wait.
    static std::future<Json> Send(BackendWorker& worker, const Phone& player, int destroyed,
                                  int lost) {
        // The callback runs after this method has returned, so it shares ownership of the promise.
        auto answer = std::make_shared<std::promise<Json>>();
        worker.Submit({std::string(path::kEvent) + (destroyed >= lost ? "WinGame" : "LoseGame"),
                       player.token, Claim(player, destroyed, lost).dump()},
                      [answer](const Response& response) {
                          answer->set_value(Json::parse(response.body)["scriptData"]);
                      });
        return answer->get_future();
    }
    /// The answer to a result that waits as long as it must.
    Json Waited(const Phone& player, int destroyed, int lost) {
        // The answer is taken before the worker goes out of scope, so the call blocks until the
        // result has been settled.
        BackendWorker worker(backend);
        return Send(worker, player, destroyed, lost).get();
    }
    /// Two players seated in one room battle, both staked.
    std::pair<Phone, Phone> RoomBattle() {
        std::pair<Phone, Phone> both{LogIn("a"), LogIn("b")};
        // The seats are taken before the stakes, because a stake made by a seated player belongs
        // to the room's battle and one made outside a room starts a battle alone. The first player
        // has seat 0, the second seat 1.
        battles->Begin({both.first.id, both.second.id});
        Stake(both.first);
        Stake(both.second);
        return both;
    }

    // Atomic, because the book and the back-end may read the clock from the threads of the worker
    // and the judge while a test moves it.
    std::atomic<int64_t> now = 1'900'000'000'000;
    std::shared_ptr<BattleBook> battles =
        std::make_shared<BattleBook>([this] { return now.load(); });
    std::unique_ptr<Store> ownStore = OpenStoreInMemory();
    // Taken before ownership moves into the back-end below. Moving the pointer leaves the store
    // where it is, so the reference stays valid, but these three members must keep their order.
    Store& store = *ownStore;
    Backend backend{Economy::Load(), {}, std::move(ownStore), [this] { return now.load(); }, 3};

    // The back-end and the fixture share one book. A test that makes a new book must hand it over
    // again, or the two would look at different battles.
    void SetUp() override { backend.battles = battles; }
};

TEST_F(BattleResults, TheRoomsHoldEachPlayerAsStoredOnceARequestOfTheirsIsAnswered) {
    backend.seatRecords = std::make_shared<SeatRecords>();
    const Phone player = LogIn("a");
    const Json info = Event(player, "GetUserData")["userInfo"];
    // Reads the record anew at each call, so the checks below see what the latest request or edit
    // left there. The record's fields go by number: the level is under 2 and the medals under 3.
    const auto seat = [&] {
        return Json::parse(backend.seatRecords->Find(player.id).value())["m"];
    };
    EXPECT_EQ(seat()["2"]["i"], info["level"]);
    EXPECT_EQ(seat()["3"]["i"], info["medal"]);

    // The player is found by device id, which must be padded just as LogIn pads it.
    backend.EditPlayer(fmt::format("{:0>40}", "a"), [](Player& stored) {
        stored.level = 7;
        stored.name = "Ada";
        stored.cards["Nelson"] = {4, 0};
        stored.cards["Soldiers"] = {3, 0};
        stored.deck = {"Nelson", "", "Soldiers"};
    });
    // Nelson, first in the deck, stands under 4 with its level 4 under 5, and Soldiers stands
    // inside 7 with its level 3. The medals are still the 1000 of a new player.
    EXPECT_EQ(seat(), Json::parse(R"({"1":{"s":"Ada"},"2":{"i":7},"3":{"i":1000},
        "4":{"s":"Nelson"},"5":{"i":4},"6":{"i":0},
        "7":{"m":{"1":{"i":1},"2":{"m":{"1":{"s":"Soldiers"},"2":{"i":3}}}}}})"));
    // A request refused for the state of the player changes nothing, nor what the rooms hold.
    Event(player, "UpgradeCard", {{"cardName", "Soldiers"}});
    EXPECT_EQ(seat()["7"]["m"]["2"]["m"]["2"]["i"], 3);
}

TEST_F(BattleResults, AResultAloneIsPaidOnlyOnceTheShortestBattleCouldHaveEnded) {
    // The rows close in on two bounds. With three towers gone on a side, 19 s is too soon and 21 s
    // is enough; with fewer, 169 s is too soon and 171 s is enough. The time runs from the stake.
    const struct {
        int destroyed;
        int lost;
        int64_t after;
        bool isPaid;
    } cases[] = {
        {3, 0, 1 * kSecond, false},  {3, 0, 21 * kSecond, true},   {3, 3, 21 * kSecond, true},
        {2, 1, 21 * kSecond, false}, {2, 1, 171 * kSecond, true},  {0, 0, 171 * kSecond, true},
        {0, 3, 1 * kSecond, false},  {0, 3, 21 * kSecond, true},   {1, 2, 21 * kSecond, false},
        {3, 1, 19 * kSecond, false}, {2, 1, 169 * kSecond, false},
    };
    const auto judge = std::make_shared<AloneJudge>(JudgedOutcome{.known = true});
    battles->SetJudge(judge);
    Phone me = LogIn("me");
    for (const auto& row : cases) {
        Stake(me);
        // The id tells the two kinds of battle apart: it begins with a for a battle alone and with
        // r for one in a room.
        EXPECT_THAT(std::string(me.battle), testing::StartsWith("a"));
        now += row.after;
        // The replay confirms every claim, and lasts no time: only the shortest battle bounds it.
        judge->outcome.towersLost = {row.lost, row.destroyed};
        const Json answer = ReportAlone(me, row.destroyed, row.lost, AloneLog(me));
        EXPECT_EQ(answer.value("isSuccess", false), row.isPaid)
            << row.destroyed << "-" << row.lost << " after " << row.after << ": " << answer;
        if (!row.isPaid) {
            EXPECT_THAT(answer.value("failReason", ""), HasSubstr("this soon"));
        }
    }
}

TEST_F(BattleResults, AScriptThatNeverPlaysIsPaidNoWin) {
    Phone me = LogIn("me");
    int paid = 0;
    for (int loop = 0; loop < 50; ++loop) {
        Stake(me);
        now += 100;
        // A paid answer adds one, so the sum counts the wins that were paid over the 50 rounds.
        paid += Report(me, 3, 0).value("isSuccess", false);
    }
    EXPECT_EQ(paid, 0);
    // The refused wins do not bring the stakes back, so the script ends with less than it began
    // with.
    EXPECT_LT(Medals(me), 1000);
}

TEST_F(BattleResults, AResultMustNameTheBattleOfItsStake) {
    Phone me = LogIn("me");
    Stake(me);
    const std::string staked = me.battle;
    now += 30 * kSecond;
    // Both have the form of a battle's id, one for each kind, but neither is the battle of this
    // stake.
    for (const std::string& named : {std::string("a1"), std::string("r1")}) {
        me.battle = named;
        EXPECT_THAT(Report(me, 3, 0).value("failReason", ""), HasSubstr("name the battle"));
    }
    Json without = Claim(me, 3, 0);
    without.erase("battleId");
    EXPECT_FALSE(Event(me, "WinGame", without).value("isSuccess", false));
    // The three refusals above have not used up the stake: once the right battle is named and a
    // replay confirms it, the same stake is paid.
    me.battle = staked;
    battles->SetJudge(
        std::make_shared<AloneJudge>(JudgedOutcome{.known = true, .towersLost = {0, 3}}));
    EXPECT_TRUE(ReportAlone(me, 3, 0, AloneLog(me)).value("isSuccess", false));
}

TEST_F(BattleResults, AWinAloneIsPaidOnlyOnAReplayOfItsLogThatEndsAsClaimedAndLastedNoLonger) {
    // Towers lost are counted by seat, the player's first. {0, 3} therefore confirms a claim of
    // three destroyed and none lost.
    const JudgedOutcome confirmed{.known = true, .towersLost = {0, 3}, .lastedMs = 95 * kSecond};
    // Changes a copy, so a row differs from the confirmed outcome only in what it names.
    const auto with = [&](auto change) {
        JudgedOutcome outcome = confirmed;
        change(outcome);
        return outcome;
    };
    // The confirmed replay lasted 95 s. Claimed 100 s after the stake it is paid, and claimed
    // after 60 s it is refused, since the battle cannot have been played in that time.
    const struct {
        const char* what;
        JudgedOutcome judged;
        std::function<void(Json&)> forge;
        int64_t after;
        const char* refusal;  ///< Empty for a paid win.
    } cases[] = {
        {"an honest win", confirmed, {}, 100 * kSecond, ""},
        {"a win sooner than its replay lasted", confirmed, {}, 60 * kSecond, "this soon"},
        {"no log", confirmed, [](Json& log) { log = nullptr; }, 100 * kSecond, "what was played"},
        {"a seed of its own", confirmed,
         [](Json& log) { log["seed"] = log["seed"].get<int64_t>() + 1; }, 100 * kSecond,
         "not of the player's battle"},
        {"fewer medals, for a weaker opponent", confirmed,
         [](Json& log) { log["player"]["medal"] = 0; }, 100 * kSecond,
         "not of the player's battle"},
        {"a higher level, for stronger towers", confirmed,
         [](Json& log) { log["player"]["level"] = 13; }, 100 * kSecond,
         "not of the player's battle"},
        {"a general above its card's level", confirmed,
         [](Json& log) { log["player"]["generalLevel"] = 9; }, 100 * kSecond,
         "not of the player's battle"},
        {"a log that no replay plays",
         with([](auto& o) { o.known = false; }),
         {},
         100 * kSecond,
         "could not be replayed"},
        {"a replay that the player lost",
         with([](auto& o) {
             o.towersLost = {3, 0};
         }),
         {},
         100 * kSecond,
         "ended otherwise"},
        {"a replay that ends with other healths",
         with([](auto& o) { o.isAsLogged = false; }),
         {},
         100 * kSecond,
         "ended otherwise"},
    };
    const auto judge = std::make_shared<AloneJudge>(confirmed);
    battles->SetJudge(judge);
    Phone me = LogIn("me");
    for (const auto& [what, judged, forge, after, refusal] : cases) {
        judge->outcome = judged;
        Stake(me);
        // Read after the stake was taken. A refused win must leave the medals at this number, with
        // neither a prize nor the stake added.
        const int medals = Medals(me);
        now += after;
        Json log = AloneLog(me);
        // Rows that change nothing leave the function empty, and calling an empty one would throw.
        if (forge) forge(log);
        Json answer;
        // Without a log the result goes straight to the back-end and the judge is not asked, so
        // the refusal comes from the missing log itself.
        if (log.is_null()) {
            answer = Report(me, 3, 0);
        } else {
            answer = ReportAlone(me, 3, 0, log);
        }
        EXPECT_EQ(answer.value("isSuccess", false), std::string(refusal).empty()) << what << answer;
        // A paid win has an empty refusal, which is found in any text, so this line tests
        // something in the refused rows alone.
        EXPECT_THAT(answer.value("failReason", ""), HasSubstr(refusal)) << what;
        if (!std::string(refusal).empty()) {
            EXPECT_EQ(Medals(me), medals) << what;
        }
    }
    // The judge saw the log as the phone sent it.
    ASSERT_FALSE(judge->Asked().empty());
    EXPECT_TRUE(judge->Asked().front().isAlone);
    EXPECT_TRUE(Json::parse(judge->Asked().front().log).contains("cards"));

    // A start of the server between the stake and the result changes nothing.
    judge->outcome = confirmed;
    Stake(me);
    now += 100 * kSecond;
    // The stake was made under the old book, and the new one has never heard of it. It needs the
    // judge again and has to be handed to the back-end.
    battles = std::make_shared<BattleBook>([this] { return now.load(); });
    battles->SetJudge(judge);
    backend.battles = battles;
    EXPECT_TRUE(ReportAlone(me, 3, 0, AloneLog(me)).value("isSuccess", false));

    // Read before the stake, unlike the number in the loop above, so the last check shows that the
    // reported loss costs medals although it is accepted.
    const int before = Medals(me);
    Stake(me);
    now += 30 * kSecond;
    EXPECT_TRUE(Report(me, 0, 3).value("isSuccess", false)) << "a loss alone is paid as claimed";
    EXPECT_LT(Medals(me), before);
}

/// Says what it was told that the battle ended as.
class FixedJudge final : public BattleJudge {
public:
    explicit FixedJudge(JudgedOutcome outcome) : outcome(outcome) {}
    // Counts the replays, so a test can show that a result was refused without one. The outcome is
    // constant, and concurrent replays read it without a lock.
    JudgedOutcome Judge(const RelayedBattle&) override {
        ++replays;
        return outcome;
    }
    const JudgedOutcome outcome;
    std::atomic<int> replays = 0;
};

// Seat 0 lost no tower and seat 1 lost three, so this confirms a 3-0 win for the first player of
// RoomBattle. The outcome below is its mirror image.
constexpr JudgedOutcome kSeatZeroWon{.known = true, .towersLost = {0, 3}, .lastedMs = 60'000};
constexpr JudgedOutcome kSeatOneWon{.known = true, .towersLost = {3, 0}, .lastedMs = 60'000};

TEST_F(BattleResults, ARoomWinIsPaidOnlyOnAReplayAndALossAsReported) {
    // A row without an outcome runs with no judge at all. A loss is paid even then, while a win is
    // paid only if the replay names that player the winner: of two wins replayed as seat 1's, b's
    // alone is paid.
    const struct {
        const char* what;
        int aDestroyed, aLost, bDestroyed, bLost;
        std::optional<JudgedOutcome> judged;
        bool aPaid, bPaid;
    } cases[] = {
        {"a win and its loss, replayed", 3, 0, 0, 3, kSeatZeroWon, true, true},
        {"a win and its loss, no judge", 3, 0, 0, 3, std::nullopt, false, true},
        {"one draw, replayed", 1, 1, 1, 1, JudgedOutcome{true, {1, 1}}, true, true},
        {"two wins", 3, 0, 3, 0, std::nullopt, false, false},
        {"two wins, replayed", 3, 0, 3, 0, kSeatOneWon, false, true},
        {"a win, then a loss of another score", 3, 1, 0, 3, std::nullopt, false, true},
        {"a loss, then a win of another score", 0, 3, 3, 1, std::nullopt, true, false},
    };
    for (const auto& row : cases) {
        battles->SetJudge(row.judged ? std::make_shared<FixedJudge>(*row.judged) : nullptr);
        auto [a, b] = RoomBattle();
        EXPECT_THAT(a.battle, testing::StartsWith("r"));
        EXPECT_EQ(a.battle, b.battle);
        // Well past the 60 s of either replay, so time refuses nothing in these rows.
        now += 200 * kSecond;
        BackendWorker worker(backend);
        std::future<Json> first = Send(worker, a, row.aDestroyed, row.aLost);
        // Both results are sent before either answer is awaited, because the first may have to
        // wait for the second.
        std::future<Json> second = Send(worker, b, row.bDestroyed, row.bLost);
        const Json aAnswer = first.get();
        const Json bAnswer = second.get();
        EXPECT_EQ(aAnswer.value("isSuccess", false), row.aPaid) << row.what << ": " << aAnswer;
        EXPECT_EQ(bAnswer.value("isSuccess", false), row.bPaid) << row.what << ": " << bAnswer;
    }
}

TEST_F(BattleResults, AReplayedWinIsPaidNoSoonerThanTheRoomsClockAndTheStakeAllow) {
    // A replay of 20 s fits into the 21 s since the start, one of 32 s does not. When the stakes
    // come 30 s after the start, a replay may outlast the 21 s since the stake a little: 25 s is
    // paid, but 32 s is refused although the room's clock has run 51 s.
    const struct {
        const char* what;
        /// From the room's start of the battle to the stakes, then to the results.
        int64_t staked, claimed;
        int64_t lasted;
        bool isPaid;
    } cases[] = {
        {"a short battle", 0, 21 * kSecond, 20 * kSecond, true},
        {"past the room's clock", 0, 21 * kSecond, 32 * kSecond, false},
        {"far past the room's clock", 0, 21 * kSecond, 114 * kSecond, false},
        {"within the lead of the stake", 30 * kSecond, 21 * kSecond, 25 * kSecond, true},
        {"past the stake", 30 * kSecond, 21 * kSecond, 32 * kSecond, false},
    };
    for (const auto& row : cases) {
        battles->SetJudge(std::make_shared<FixedJudge>(
            JudgedOutcome{.known = true, .towersLost = {0, 3}, .lastedMs = row.lasted}));
        std::pair<Phone, Phone> both{LogIn("a"), LogIn("b")};
        auto& [a, b] = both;
        battles->Begin({a.id, b.id});
        now += row.staked;
        Stake(a);
        Stake(b);
        now += row.claimed;
        const Json answer = Waited(a, 3, 0);
        EXPECT_EQ(answer.value("isSuccess", false), row.isPaid) << row.what << ": " << answer;
        // The loss is paid in each row, whatever became of the win.
        EXPECT_TRUE(Report(b, 0, 3).value("isSuccess", false)) << row.what;
    }
}

TEST_F(BattleResults, APlayerTheRoomDroppedIsPaidNoWinAndNoBattleTwice) {
    auto [a, b] = RoomBattle();
    // Seat 0 is a's. The drop counts against that seat, and b's win is then paid without a judge
    // or a replay.
    battles->Drop(a.battle, 0);
    now += 200 * kSecond;
    EXPECT_THAT(Report(a, 3, 0).value("failReason", ""), HasSubstr("dropped"));
    EXPECT_TRUE(Report(b, 3, 0).value("isSuccess", false));
    const int medals = Medals(a);
    EXPECT_EQ(backend.HandBackRoomStakes(), 0) << "the dropped player's stake went with the battle";
    EXPECT_EQ(Medals(a), medals);
    // While b keeps its seat, a stake would still belong to the room's battle. Once the seat is
    // left, the next stake gets an id of its own.
    battles->Leave(b.battle, 1);
    Stake(b);
    EXPECT_TRUE(b.battle.starts_with("a")) << "out of the room, a new battle is a battle alone";
}

/// Says that seat 1 won 3-0, after a while.
class SlowJudge final : public BattleJudge {
public:
    JudgedOutcome Judge(const RelayedBattle& battle) override {
        // Hands the test the battle as the judge received it. A promise can be set only once, so
        // this judge serves a single replay.
        seen.set_value(battle);
        return {true, {3, 0}};
    }
    std::promise<RelayedBattle> seen;
};

TEST_F(BattleResults, TheJudgeSettlesTwoWinsAndTheWaitingWinnerSeesItsPrizeInALaterFetch) {
    const auto judge = std::make_shared<SlowJudge>();
    // The future is taken before the book gets the judge, so it is ready by the time a replay can
    // start.
    auto relayed = judge->seen.get_future();
    battles->SetJudge(judge);
    auto [a, b] = RoomBattle();
    // The one recorded call is what the judge should find in the battle it is asked about.
    battles->Record(a.battle, 0, "ReceiveDataFromOpponent", R"([{"i":202}])");
    now += 200 * kSecond;

    BackendWorker worker(backend);
    std::promise<Json> aAnswer, bAnswer, bFetch;
    const auto submit = [&](const Phone& who, const std::string& key, const Json& body,
                            std::promise<Json>& into) {
        worker.Submit({std::string(path::kEvent) + key, who.token, body.dump()},
                      [&into](const Response& answer) {
                          into.set_value(Json::parse(answer.body)["scriptData"]);
                      });
    };
    // Read after the stake, so the final sum is this number, the 30 staked and the prize.
    const int bMedals = Medals(b);
    submit(b, "WinGame", Claim(b, 3, 0), bAnswer);
    // The phone that gave up waiting fetches its data; that waits behind its result.
    submit(b, "GetUserData", Json::object(), bFetch);
    // The other win comes last, so b's result and b's fetch are already queued when the two claims
    // contradict each other.
    submit(a, "WinGame", Claim(a, 3, 0), aAnswer);

    EXPECT_EQ(relayed.get().calls.size(), 1u);
    // The judge says that seat 0 lost three towers, which refuses a's claim and confirms b's.
    EXPECT_THAT(aAnswer.get_future().get().value("failReason", ""), HasSubstr("replay"));
    const Json won = bAnswer.get_future().get();
    EXPECT_TRUE(won.value("isSuccess", false));
    EXPECT_EQ(bFetch.get_future().get()["userInfo"]["medal"].get<int>(),
              bMedals + 30 + won["medals"].get<int>());
}

TEST_F(BattleResults, AWinWhileTheOtherPlaysOnStandsOnlyOnAReplayAndIsThenTheBattlesOnlyWin) {
    const auto claim = [&](const Phone& who) { return Waited(who, 3, 0); };
    {
        // Nobody can replay it, and the other phone says nothing: a forger's early claim.
        auto [a, b] = RoomBattle();
        now += 200 * kSecond;
        // The claim is put into the book by hand and then reported without a worker, so the
        // back-end has to answer while b is still playing and no judge is there to ask.
        battles->Arrive(a.battle, a.id, {3, 0});
        EXPECT_THAT(Report(a, 3, 0).value("failReason", ""), HasSubstr("still in this battle"));
    }
    {
        // The replay says that the other won.
        battles->SetJudge(std::make_shared<FixedJudge>(kSeatOneWon));
        auto [a, b] = RoomBattle();
        now += 200 * kSecond;
        EXPECT_THAT(claim(a).value("failReason", ""), HasSubstr("ended otherwise"));
        EXPECT_TRUE(claim(b).value("isSuccess", false));
    }
    for (const bool isDropped : {false, true}) {
        // The replay confirms the first win, which stays the only one.
        battles->SetJudge(std::make_shared<FixedJudge>(kSeatZeroWon));
        auto [a, b] = RoomBattle();
        now += 200 * kSecond;
        EXPECT_TRUE(claim(a).value("isSuccess", false));
        if (isDropped) battles->Drop(a.battle, 0);
        // From here on a replay would name b the winner. The second claim must fail all the same,
        // because the battle's one win has been paid.
        battles->SetJudge(std::make_shared<FixedJudge>(kSeatOneWon));
        EXPECT_FALSE(claim(b).value("isSuccess", false))
            << (isDropped ? "after a drop" : "after a replay that the other won");
    }
}

/// Tells nothing of a log that does not hold the battle's second call, its end; and holds its first
/// replay until it is let go.
class GatedJudge final : public BattleJudge {
public:
    JudgedOutcome Judge(const RelayedBattle& battle) override {
        // The exchange lets exactly one replay see false, so the promises are used once, and later
        // replays run through without stopping.
        if (!isHeld.exchange(true)) {
            started.set_value();
            letGo.get_future().wait();
        }
        // With fewer than two calls on record the battle has not reached its end, and the judge
        // tells nothing.
        if (battle.calls.size() < 2) return {};
        return {true, {3, 0}};
    }
    std::atomic<bool> isHeld = false;
    std::promise<void> started;
    std::promise<void> letGo;
};

TEST_F(BattleResults, AWinThatCameDuringTheReplayOfAnEarlierClaimIsReplayedOnTheLongerLog) {
    const auto judge = std::make_shared<GatedJudge>();
    battles->SetJudge(judge);
    auto [a, b] = RoomBattle();
    battles->Record(a.battle, 0, "ReceiveDataFromOpponent", R"([{"i":202}])");
    now += 170 * kSecond;
    // A forger's claim a few seconds before the end, replayed on a log that does not reach it.
    battles->Arrive(a.battle, a.id, {3, 0});
    // From here the first replay is known to be under way on a log of one call. The call recorded
    // next can reach only a later replay.
    judge->started.get_future().wait();
    battles->Record(a.battle, 1, "ReceiveDataFromOpponent", R"([{"i":202}])");
    now += 5 * kSecond;

    BackendWorker worker(backend);
    std::future<Json> answer = Send(worker, b, 3, 0);
    // Waits up to 10 s until b's claim is in the book while the first replay is still held.
    // Letting go sooner could settle that replay before the claim came, and the case meant here
    // would not arise.
    for (int tries = 0; tries < 1000 && !battles->HasClaimed(b.battle, 1); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The held replay now ends and tells nothing. The win is paid only if the battle is replayed
    // again with both calls, which names seat 1 the winner.
    judge->letGo.set_value();
    const Json won = answer.get();
    EXPECT_TRUE(won.value("isSuccess", false)) << won;
}

TEST_F(BattleResults, AWinThatWaitsForTheJudgeIsWokenByItsAnswer) {
    const auto judge = std::make_shared<GatedJudge>();
    battles->SetJudge(judge);
    auto [a, b] = RoomBattle();
    // Both calls are there before the claim, so the first replay already knows the end and no
    // second one is needed.
    battles->Record(a.battle, 0, "ReceiveDataFromOpponent", R"([{"i":202}])");
    battles->Record(a.battle, 1, "ReceiveDataFromOpponent", R"([{"i":202}])");
    now += 200 * kSecond;
    std::promise<void> woken;
    std::atomic<bool> isWoken = false;
    battles->OnSettleable([&] {
        // The book may call this more than once, and setting the promise again would throw.
        if (!isWoken.exchange(true)) woken.set_value();
    });
    ASSERT_TRUE(battles->Arrive(b.battle, b.id, {3, 0})) << "it waits for the replay";
    judge->started.get_future().wait();
    // The judge is held inside the replay, so the answer cannot be known yet.
    EXPECT_FALSE(battles->IsSettleable(b.battle, b.id));
    judge->letGo.set_value();
    woken.get_future().wait();
    EXPECT_TRUE(battles->IsSettleable(b.battle, b.id));
    // The callback refers to locals of this test, and the book outlives them, so it is taken out
    // before they go.
    battles->OnSettleable(nullptr);
    EXPECT_TRUE(Report(b, 3, 0).value("isSuccess", false));
}

TEST_F(BattleResults, ASeatThatBreaksABoundOfTheRecordLosesTheBattle) {
    const std::string kilobyte(1024, 'x');
    // In the first row the loser sends one kilobyte more than a seat may, and the book alone finds
    // the breach, with no judge set. In the second it sends a single kilobyte, and the judge names
    // seat 1 as the breaker.
    const struct {
        const char* what;
        /// Kilobytes that the loser, seat 1, sends beside the battle.
        int loserSends;
        std::optional<JudgedOutcome> judged;
    } cases[] = {
        {"past its bytes", int(BattleBook::kMostSeatBytes / 1024) + 1, std::nullopt},
        {"past the judge's bounds", 1, JudgedOutcome{.breaker = 1}},
    };
    for (const auto& row : cases) {
        battles->SetJudge(row.judged ? std::make_shared<FixedJudge>(*row.judged) : nullptr);
        auto [a, b] = RoomBattle();
        battles->Record(a.battle, 0, "ReceiveDataFromOpponent", kilobyte);
        for (int sent = 0; sent < row.loserSends; ++sent) {
            battles->Record(a.battle, 1, "ReceiveDataFromOpponent", kilobyte);
        }
        now += 200 * kSecond;
        BackendWorker worker(backend);
        // The breaker claims first. Its claim must not win by being early: it is refused, and the
        // other seat's later claim is paid.
        std::future<Json> forged = Send(worker, b, 3, 0);
        std::future<Json> won = Send(worker, a, 3, 0);
        EXPECT_FALSE(forged.get().value("isSuccess", false)) << row.what;
        EXPECT_TRUE(won.get().value("isSuccess", false)) << row.what;
    }
}

TEST_F(BattleResults, ABattleThatFillsTheRecordsOfAllIsTheOneThatLosesByIt) {
    constexpr size_t kShare = BattleBook::kSeatShareBytes;
    // The second argument bounds what the records may hold together, here four shares. Both the
    // back-end and the judge have to be given to this new book.
    battles = std::make_shared<BattleBook>([this] { return now.load(); }, 4 * kShare);
    backend.battles = battles;
    battles->SetJudge(std::make_shared<FixedJudge>(kSeatZeroWon));
    // One such call stays 64 bytes below a seat's share, and a second from the same seat goes well
    // past it.
    const std::string share(kShare - 64, 'x');
    // Four seats hold all that the records hold together, at their share each.
    for (int filler = 0; filler < 4; ++filler) {
        const std::string id = battles->Begin({fmt::format("f{}", filler), "g"});
        battles->Record(id, 0, "ReceiveDataFromOpponent", share);
    }
    auto [a, b] = RoomBattle();
    // An honest seat within its share is kept; one that goes past it loses.
    battles->Record(a.battle, 0, "ReceiveDataFromOpponent", share);
    battles->Record(a.battle, 1, "ReceiveDataFromOpponent", share);
    // This second call takes seat 1 past its share while the records are full. Seat 0 sent one
    // call and keeps its win.
    battles->Record(a.battle, 1, "ReceiveDataFromOpponent", share);
    now += 200 * kSecond;
    EXPECT_TRUE(Report(a, 3, 0).value("isSuccess", false));
    EXPECT_FALSE(Report(b, 3, 0).value("isSuccess", false));
    auto [c, d] = RoomBattle();
    battles->Record(c.battle, 0, "ReceiveDataFromOpponent", share);
    // Even with the records full, the call of a new seat within its share is kept.
    EXPECT_EQ(battles->Relayed(c.battle)->calls.size(), 1u) << "a seat keeps its share";
}

TEST_F(BattleResults, AWinnerWhosePhoneNeverReportedIsPaidOnceWithTheOthersLoss) {
    battles->SetJudge(std::make_shared<FixedJudge>(kSeatZeroWon));
    auto [a, b] = RoomBattle();
    // Read after the stake, so what a gains below holds both the stake and the prize.
    const int before = Medals(a);
    now += 200 * kSecond;
    // Only the loser reports. The replay shows that a won, so a is paid along with this loss and
    // finds the medals at its next fetch.
    EXPECT_TRUE(Waited(b, 0, 3).value("isSuccess", false));
    const Json data = Event(a, "GetUserData");
    const int won = data["userInfo"]["medal"].get<int>() - before;
    EXPECT_GT(won, 30) << "the stake back, and the prize";
    // Slots with no name are skipped, so this counts the boxes that hold something: one, for one
    // win.
    EXPECT_EQ(std::ranges::count_if(data["treasureBoxs"],
                                    [](const Json& box) { return box.value("name", "") != ""; }),
              1);
    // The phone that comes back to report is paid nothing more.
    EXPECT_FALSE(Report(a, 3, 0).value("isSuccess", false));
    EXPECT_EQ(Medals(a), before + won);
}

TEST_F(BattleResults, NoBattleIsPaidTwice) {
    battles->SetJudge(std::make_shared<FixedJudge>(kSeatZeroWon));
    const auto claim = [&](const Phone& who) { return Waited(who, 3, 0); };
    {
        // A second stake while still seated belongs to the same battle.
        auto [a, b] = RoomBattle();
        now += 200 * kSecond;
        EXPECT_TRUE(claim(a).value("isSuccess", false));
        // The seat has not been left, so this stake names the battle already paid, and the wait
        // that follows cannot make it pay again.
        Stake(a);
        now += 200 * kSecond;
        EXPECT_FALSE(claim(a).value("isSuccess", false)) << "paid again for " << a.battle;
    }
    {
        // The other left with nothing said, so the win is paid; then the winner's seat is
        // dropped, and the one who left claims the win too.
        battles->SetJudge(nullptr);
        auto [a, b] = RoomBattle();
        battles->Leave(b.battle, 1);
        now += 200 * kSecond;
        EXPECT_TRUE(claim(a).value("isSuccess", false));
        battles->Drop(a.battle, 0);
        EXPECT_FALSE(claim(b).value("isSuccess", false));
    }
}

/// Tells nothing of its first replay of each battle, and the end of the next.
class LateCallsJudge final : public BattleJudge {
public:
    JudgedOutcome Judge(const RelayedBattle& battle) override {
        const std::lock_guard lock(mutex);
        // The count begins at zero for a player not seen before, so the first replay of a battle
        // gets 1 and tells nothing. Battles are told apart by the player in seat 0.
        if (++tries[battle.players[0]] == 1) return {};
        return kSeatZeroWon;
    }
    std::mutex mutex;
    std::map<std::string, int> tries;
};

TEST_F(BattleResults, AReplayThatCameBeforeTheCallsReachedTheEndIsTriedAgain) {
    const auto judge = std::make_shared<LateCallsJudge>();
    battles->SetJudge(judge);
    auto [a, b] = RoomBattle();
    now += 200 * kSecond;
    // The claim is sent once. Since it is paid, the book must have asked the judge again by itself
    // after the first replay told nothing.
    EXPECT_TRUE(Waited(a, 3, 0).value("isSuccess", false));
    EXPECT_EQ(judge->tries[a.id], 2);
}

/// Holds each replay until another runs beside it; tells nothing of battles that it is told to
/// find unreplayable.
class CrowdedJudge final : public BattleJudge {
public:
    JudgedOutcome Judge(const RelayedBattle& battle) override {
        // Junk battles return before the lock is taken, so they neither wait for a neighbour nor
        // count as one.
        if (battle.players[0].starts_with("junk")) {
            ++junkReplays;
            return {};
        }
        std::unique_lock lock(mutex);
        ++running;
        side.notify_all();
        // The wait gives up the lock, so a second replay can come in and wake the first. If
        // replays ran one at a time, the first would wait out its 5 s and tell nothing.
        const bool isBeside =
            side.wait_for(lock, std::chrono::seconds(5), [&] { return running > 1; });
        return isBeside ? kSeatZeroWon : JudgedOutcome{};
    }
    std::mutex mutex;
    std::condition_variable side;
    int running = 0;
    std::atomic<int> junkReplays = 0;
};

TEST_F(BattleResults, ReplaysRunSideBySideAndThoseThatWaitLetTheOthersGoFirst) {
    const auto judge = std::make_shared<CrowdedJudge>();
    battles->SetJudge(judge);
    std::vector<std::pair<Phone, Phone>> honest;
    // Each string holds two one-letter names, so "ab" seats a against b.
    for (const char* names : {"ab", "cd"}) {
        honest.push_back({LogIn(std::string(1, names[0])), LogIn(std::string(1, names[1]))});
        battles->Begin({honest.back().first.id, honest.back().second.id});
        Stake(honest.back().first);
        Stake(honest.back().second);
    }
    now += 200 * kSecond;
    // Lone wins whose replays tell nothing while their calls do not reach the end, and so wait to
    // be replayed again.
    for (int junk = 0; junk < 50; ++junk) {
        // The junk players never log in. The book works with ids alone, and their claims are
        // brought to it directly, without the back-end.
        const std::string id =
            battles->Begin({fmt::format("junk{}", junk), fmt::format("j{}", junk)});
        battles->Arrive(id, fmt::format("junk{}", junk), {3, 0});
    }
    // Waits up to 5 s until 50 junk replays have run, so the honest wins come in while the junk
    // battles are waiting for another try.
    for (int tries = 0; tries < 500 && judge->junkReplays < 50; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(judge->junkReplays, 50);
    BackendWorker worker(backend);
    std::vector<std::future<Json>> answers;
    // Both wins are sent before either answer is awaited, since the judge confirms a replay only
    // when another runs beside it.
    for (const auto& [winner, loser] : honest) answers.push_back(Send(worker, winner, 3, 0));
    for (std::future<Json>& answer : answers) {
        EXPECT_TRUE(answer.get().value("isSuccess", false));
    }
}

TEST_F(BattleResults, AResultThatIsRefusedAtOnceNeverReachesTheJudge) {
    const auto judge = std::make_shared<FixedJudge>(kSeatZeroWon);
    battles->SetJudge(judge);
    const struct {
        const char* what;
        const char* key;
        int64_t after;
        const char* refusal;
    } cases[] = {
        {"a win too soon after its stake", "WinGame", 10 * kSecond, "this soon"},
        {"a loss with a win's towers", "LoseGame", 200 * kSecond, "destroyTowers"},
    };
    for (const auto& row : cases) {
        auto [a, b] = RoomBattle();
        now += row.after;
        BackendWorker worker(backend);
        Json body = Claim(a, 3, 0);
        // Claim adds the warZone because 3-0 looks like a win. It is taken out here so that the
        // LoseGame is refused for its towers.
        if (row.key == std::string("LoseGame")) body.erase("warZone");
        std::promise<std::string> answer;
        worker.Submit({std::string(path::kEvent) + row.key, a.token, body.dump()},
                      [&answer](const Response& response) { answer.set_value(response.body); });
        EXPECT_THAT(answer.get_future().get(), HasSubstr(row.refusal)) << row.what;
        EXPECT_EQ(judge->replays, 0) << row.what;
        // The refused result has left no claim in the book either, so it cannot count later as a's
        // word on how the battle ended.
        EXPECT_FALSE(battles->HasClaimed(a.battle, 0)) << row.what;
    }
}

TEST_F(BattleResults, AStartHandsBackTheStakesOfRoomBattlesThatWereUnderWay) {
    auto [a, b] = RoomBattle();
    Phone alone = LogIn("alone");
    Stake(alone);
    // The two room stakes are handed back and the one made alone is not. With 30 staked, a and b
    // go from 970 back to 1000.
    EXPECT_EQ(backend.HandBackRoomStakes(), 2);
    EXPECT_EQ(Medals(a), 1000);
    EXPECT_EQ(Medals(b), 1000);
    EXPECT_LT(Medals(alone), 1000) << "a battle alone needs no book to be paid";
    now += 200 * kSecond;
    // The stake went back, so there is nothing left for a result to settle, and handing back again
    // finds nothing.
    EXPECT_THAT(Report(b, 0, 3).value("failReason", ""), HasSubstr("no battle under way"));
    EXPECT_EQ(backend.HandBackRoomStakes(), 0);
}

TEST_F(BattleResults, ARefusedWinLosesItsStakeAndAStartHandsNothingBack) {
    const struct {
        const char* what;
        std::optional<JudgedOutcome> judged;
        const char* refusal;
    } cases[] = {
        {"a win that the replay ended otherwise", kSeatOneWon, "ended otherwise"},
        // The loss may come in before the win or after it; either way no replay confirms the win.
        {"a win that the other's loss agrees with, unreplayed", std::nullopt,
         "no replay confirmed"},
    };
    for (const auto& row : cases) {
        battles->SetJudge(row.judged ? std::make_shared<FixedJudge>(*row.judged) : nullptr);
        auto [a, b] = RoomBattle();
        now += 200 * kSecond;
        BackendWorker worker(backend);
        std::future<Json> win = Send(worker, a, 3, 0);
        std::future<Json> loss = Send(worker, b, 0, 3);
        EXPECT_THAT(win.get().value("failReason", ""), HasSubstr(row.refusal)) << row.what;
        // The answer itself is not checked. Waiting for it makes sure that the loss is settled
        // before the stakes are looked at.
        loss.get();
        // Read after the refusal. If the stake were handed back later, the medals would rise above
        // this number.
        const int refused = Medals(a);
        EXPECT_EQ(backend.HandBackRoomStakes(), 0) << row.what;
        EXPECT_EQ(Medals(a), refused) << row.what << ": the stake of a refused win is lost";
        EXPECT_THAT(Report(a, 3, 0).value("failReason", ""), HasSubstr("no battle under way"))
            << row.what;
    }
}

TEST_F(BattleResults, AStartHandsBackNoStakeOfABattleWhoseWinWasPaid) {
    const struct {
        const char* what;
        bool isLeft;
    } cases[] = {
        {"a win that the replay confirmed, its loser silent", false},
        {"a win over a player who left the room", true},
    };
    for (const auto& row : cases) {
        battles->SetJudge(std::make_shared<FixedJudge>(kSeatZeroWon));
        auto [a, b] = RoomBattle();
        if (row.isLeft) battles->Leave(b.battle, 1);
        now += 200 * kSecond;
        EXPECT_TRUE(Waited(a, 3, 0).value("isSuccess", false)) << row.what;
        // Read after a's win was paid and before the hand-back, so a returned stake would show as
        // a rise.
        const int lost = Medals(b);
        EXPECT_EQ(backend.HandBackRoomStakes(), 0) << row.what;
        EXPECT_EQ(Medals(b), lost) << row.what;
        // Its phone's report of the loss is still paid, as any loss is.
        EXPECT_TRUE(Report(b, 0, 3).value("isSuccess", false)) << row.what;
        // A player who left the room would start a battle alone with the next stake, and such
        // stakes are not handed back. The check below therefore holds only for one still seated.
        if (row.isLeft) continue;
        Stake(b);
        EXPECT_EQ(backend.HandBackRoomStakes(), 1) << row.what << ": a new stake is open again";
    }
}

}  // namespace
}  // namespace zq::server
