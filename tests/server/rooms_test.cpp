/*
 * Plays conversations with a RoomHub through simulated phones: a Guest sends JSON messages into
 * the hub and gathers the replies in an inbox. Reading the inbox with Heard empties it, so the
 * order of those reads decides what each expectation sees. A SetStartGameDelay call with both
 * seats taken opens a battle in the BattleBook, and later tests follow its seats through lost
 * connections, rejoins, silence and payment. Time moves by calls to Tick, not by waiting.
 * LobbyFilter and RunningClock are tested on their own.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "server/rooms/battle_book.h"
#include "server/rooms/lobby_filter.h"
#include "server/rooms/room_hub.h"
#include "server/rooms/seat_records.h"
#include "server/util/running_clock.h"

namespace zq::server {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(LobbyFilter, MatchesAsAWhereClauseWould) {
    const std::string search = "C0 BETWEEN 900 AND 1500 OR C0 = 2001";
    // Each row holds a filter, the C0 of a room and whether they match. Both ends of BETWEEN
    // count, so 900 and 1500 match while 899 and 1501 do not. AND binds tighter than OR, so 1
    // satisfies the row that ends in C0 = 3. A property that the room lacks fails even !=, like
    // NULL in SQL, and an empty filter matches.
    const std::vector<std::tuple<std::string, int, bool>> rows = {
        {search, 899, false},
        {search, 900, true},
        {search, 1500, true},
        {search, 1501, false},
        {search, 2001, true},
        {search, -2001, false},
        {"", 5, true},
        {"C1 != 5", 6, false},
        {"C0>1 and C0<>3", 3, false},
        {"C0 = 1 OR C0 = 2 AND C0 = 3", 1, true},
        {"C0 <= -4", -4, true}};
    for (const auto& [text, mark, matches] : rows) {
        EXPECT_EQ(LobbyFilter::Parse(text).value().Matches({{"C0", mark}}), matches)
            << text << " " << mark;
    }
    // Parse must turn these down as a whole: clauses cut short, a second statement, a text value,
    // brackets, and a number too large for 32 bits.
    for (const char* text : {"C0", "C0 = 1 OR", "1 = 1", "C0 = 1; DROP TABLE players", "C0 = 'a'",
                             "C0 = 99999999999", "C0 BETWEEN 1 2", "(C0 = 1)"}) {
        EXPECT_FALSE(LobbyFilter::Parse(text)) << text;
    }
}

// The counter lasts for the whole process, so tests never share a player by accident. Seats and
// battles are found by this name.
std::string NewPlayer() {
    static int last = 0;
    return fmt::format("player{}", ++last);
}

// One connection of a player. The callback given to Connect captures this, so a Guest must stay at
// its address while the hub can send to it. Passing the name of an earlier player opens a new
// connection for that player, which is how the tests rejoin.
struct Guest {
    explicit Guest(RoomHub& hub, const char* region = "in", std::string player = NewPlayer())
        : hub(hub), player(std::move(player)) {
        Say(fmt::format(R"({{"op":"connect","region":"{}"}})", region));
        Heard();
    }

    // Receive returns true even for a request that is answered with "refused", such as a call from
    // a player without a room. False is for messages that the hub rejects outright.
    void Say(const std::string& message) { EXPECT_TRUE(hub.Receive(id, message)) << message; }
    std::vector<std::string> Heard() { return std::exchange(inbox, {}); }
    // The room has two seats and holds C0 and C1 but shows the lobby only C0, so a search on C1
    // cannot find it.
    void Create(int mark) {
        Say(fmt::format(
            R"({{"op":"create","lobby":"l","maxPlayers":2,"isOpen":true,"properties":{{"C0":{},"C1":1}},"lobbyProperties":["C0"]}})",
            mark));
        Heard();
    }
    bool Join(const char* filter, const char* lobby = "l") {
        Say(fmt::format(R"({{"op":"joinRandom","lobby":"{}","maxPlayers":2,"filter":"{}"}})", lobby,
                        filter));
        // The answer is taken to be the first message, so the inbox must be empty before the call.
        // Only the answer is removed: buffered calls that came after it stay for the test to read.
        const bool joined = inbox.at(0).find(R"("joined")") != std::string::npos;
        inbox.erase(inbox.begin());
        return joined;
    }
    void Call(const char* target, const std::string& text) {
        Say(fmt::format(
            R"({{"op":"call","target":"{}","endpoint":1,"name":"n","args":[{{"s":"{}"}}]}})",
            target, text));
    }

    RoomHub& hub;
    std::string player;
    std::vector<std::string> inbox;
    // Declared last because its initializer uses hub, player and inbox, and members are built in
    // the order of declaration.
    RoomHub::PeerId id =
        hub.Connect(player, [this](std::string message) { inbox.push_back(message); });
};

TEST(RoomHub, ASearchFindsOnlyARoomThatFitsAndHasASeat) {
    RoomHub hub(1);
    Guest host(hub), seeker(hub), late(hub), abroad(hub, "eu");
    host.Create(1500);
    EXPECT_FALSE(abroad.Join(""));
    EXPECT_FALSE(seeker.Join("", "another lobby"));
    EXPECT_FALSE(seeker.Join("C1 = 1")) << "the lobby does not show it";
    EXPECT_TRUE(seeker.Join("C0 = 1500"));
    EXPECT_FALSE(late.Join(""));

    // The change outlives the player who made it: a seat is free again, but C0 is now -2000, so C0
    // > 0 fails.
    seeker.Say(R"({"op":"setProperty","name":"C0","value":-2000})");
    hub.Disconnect(seeker.id);
    EXPECT_FALSE(late.Join("C0 > 0"));
    hub.Disconnect(host.id);
    EXPECT_EQ(hub.RoomCount(), 0u);
}

TEST(RoomHub, CallsStayInTheirRoomAndOnlyBufferedOnesWait) {
    RoomHub hub(1);
    Guest host(hub), guest(hub), outsider(hub);
    host.Create(1);
    // Nobody else is in the room yet, so this call is lost, while the buffered one waits for
    // whoever enters.
    host.Call("others", "passing");
    host.Call("othersBuffered", "kept");
    ASSERT_TRUE(guest.Join(""));
    EXPECT_THAT(guest.Heard(), ElementsAre(HasSubstr("kept")));

    outsider.Call("all", "intruding");
    guest.Call("all", "hello");
    EXPECT_THAT(host.Heard(), ElementsAre(HasSubstr("playerEntered"), HasSubstr("hello")));
    EXPECT_THAT(guest.Heard(), ElementsAre(HasSubstr("hello")));
    EXPECT_THAT(outsider.Heard(), ElementsAre(HasSubstr("refused")));
}

TEST(RoomHub, TheBufferKeepsOnlyTheLatestCalls) {
    RoomHub hub(1);
    Guest host(hub), guest(hub);
    host.Create(1);
    for (int i = 0; i < 200; ++i)
        host.Call("othersBuffered", std::string(1000, 'x') + std::to_string(i));
    ASSERT_TRUE(guest.Join(""));
    // Each call is longer than 1000 bytes, so a buffer that keeps to its limit must hold fewer
    // than this count allows.
    EXPECT_LE(guest.inbox.size() * 1000, RoomHub::kBufferBytes);
    EXPECT_THAT(guest.inbox.back(), HasSubstr("x199"));
}

TEST(RoomHub, AllBuffersTogetherStayBounded) {
    RoomHub hub(1);
    std::vector<std::unique_ptr<Guest>> hosts;
    const auto bytesFor = [&](size_t room) {
        Guest guest(hub);
        EXPECT_TRUE(guest.Join(fmt::format("C0 = {}", room).c_str()));
        size_t bytes = 0;
        for (const std::string& call : guest.Heard()) bytes += call.size();
        return bytes;
    };
    // Eight more rooms than there are full buffers in the shared total: the first room can still
    // fill its buffer, while the last has to make do with the crowded limit.
    const size_t rooms = RoomHub::kAllBufferBytes / RoomHub::kBufferBytes + 8;
    for (size_t room = 0; room < rooms; ++room) {
        // Held by pointer, since a growing vector would otherwise move the guests away from the
        // address their callbacks hold.
        Guest& host = *hosts.emplace_back(std::make_unique<Guest>(hub));
        host.Create(int(room));
        for (size_t byte = 0; byte <= RoomHub::kBufferBytes; byte += 1000)
            host.Call("othersBuffered", std::string(1000, 'x'));
    }
    EXPECT_GT(bytesFor(0), RoomHub::kBufferBytes - 2000);
    EXPECT_LE(bytesFor(rooms - 1), RoomHub::kCrowdedBufferBytes);
}

TEST(RoomHub, NonsenseIsRefusedAndReachesNobody) {
    RoomHub hub(1);
    Guest host(hub), guest(hub);
    host.Create(1);
    ASSERT_TRUE(guest.Join(""));
    host.Heard();
    const std::string call = R"({"op":"call","target":"all","endpoint":1,"name":"n","args":)";
    // In turn: text that is no JSON object, an op of the wrong type or unknown, a second connect,
    // a number out of range, malformed args, broken UTF-8, a message over the length limit and
    // 4000 nested arrays.
    for (const std::string& message : std::vector<std::string>{
             "", "[]", R"({"op":5})", R"({"op":"dance"})", R"({"op":"connect","region":"eu"})",
             R"({"op":"setProperty","name":"C0","value":1e20})", call + "5}", call + "[\"\xc0\"]}",
             call + "[\"" + std::string(RoomHub::kLongestMessage, 'x') + "\"]}",
             call + std::string(4000, '[') + std::string(4000, ']') + "}"}) {
        EXPECT_FALSE(hub.Receive(guest.id, message)) << message.substr(0, 80);
    }
    EXPECT_THAT(host.Heard(), IsEmpty());
}

}  // namespace
}  // namespace zq::server

namespace zq::server {
namespace {

/// Two players in a room whose battle has begun, recorded in a book.
struct Battle {
    Battle() {
        host.Create(1);
        EXPECT_TRUE(guest.Join(""));
        guest.Say(
            R"({"op":"call","target":"all","endpoint":1,"name":"SetStartGameDelay","args":[{"i":-5000}]})");
        host.Heard();
        guest.Heard();
    }
    void At(int64_t ms) { hub.Tick(ms); }
    static std::string Clock(float seconds) {
        return fmt::format(
            R"({{"op":"call","target":"others","endpoint":2,"name":"ReceiveDataFromOpponent","args":[{{"i":191}},{{"m":{{"1":{{"f":{}}}}}}}]}})",
            seconds);
    }

    // The hub is given a pointer to the book and the guests connect to the hub, so the members
    // must stay in this order.
    BattleBook book{[] { return int64_t{1'900'000'000'000}; }};
    RoomHub hub{1, &book};
    Guest host{hub}, guest{hub};
};

TEST(RoomHub, ASeatOutlivesItsConnectionAndARejoinResendsExactlyWhatWasMissed) {
    Battle battle;
    const std::string id = battle.book.BattleOf(battle.host.player).value();
    EXPECT_EQ(battle.book.Relayed(id)->players,
              (std::array<std::string, 2>{battle.host.player, battle.guest.player}));
    battle.guest.Call("others", "mine");
    battle.host.Call("others", "one");
    battle.hub.Disconnect(battle.guest.id);
    battle.host.Call("others", "two");
    EXPECT_THAT(battle.host.Heard(), ElementsAre(HasSubstr("mine"))) << "nobody left";

    // It took in the start call and nothing after it.
    Guest back(battle.hub, "in", battle.guest.player);
    // The phone's own count decides what is resent, even though "one" went out on the old
    // connection. In the reply, "heard" is 2 because the hub had the start call and "mine" from
    // this player.
    back.Say(R"({"op":"rejoin","received":1})");
    EXPECT_THAT(back.Heard(),
                ElementsAre(HasSubstr(R"("heard":2)"), HasSubstr("one"), HasSubstr("two")));
    back.Call("others", "again");
    EXPECT_THAT(battle.host.Heard(), ElementsAre(HasSubstr("again")));
    // A phone that missed nothing takes its seat back and is sent nothing more.
    battle.hub.Disconnect(back.id);
    Guest after(battle.hub, "in", battle.guest.player);
    // The start call, "one" and "two" make three. Its own "again" went to others and does not
    // count.
    after.Say(R"({"op":"rejoin","received":3})");
    EXPECT_THAT(after.Heard(), ElementsAre(HasSubstr(R"("op":"rejoined")")));
    // The start call, "mine", "one", "two" and "again": resending on a rejoin adds nothing to the
    // book.
    EXPECT_EQ(battle.book.Relayed(id)->calls.size(), 5u);

    Guest stranger(battle.hub);
    stranger.Say(R"({"op":"rejoin","received":0})");
    EXPECT_THAT(stranger.Heard(), ElementsAre(HasSubstr("refused")));
}

TEST(RoomHub, ABattleBeginsWithTheSeatsAsTheBackEndHoldsThemHandedToBoth) {
    const std::string start =
        R"({"op":"call","target":"all","endpoint":1,"name":"SetStartGameDelay","args":[{"i":-5000}]})";
    const std::string forged =
        R"({"op":"call","target":"others","endpoint":1,"name":"BattleRecords","args":[]})";
    for (const bool isKnown : {true, false}) {
        SeatRecords seats;
        BattleBook book{[] { return int64_t{1'900'000'000'000}; }};
        RoomHub hub{1, &book, &seats};
        Guest host{hub}, guest{hub};
        seats.Note(host.player, R"({"m":{"1":{"s":"Ada"}}})", 0);
        // With one record missing neither phone gets any, yet the battle still begins.
        if (isKnown) seats.Note(guest.player, R"({"m":{"1":{"s":"Bert"}}})", 0);
        host.Create(1);
        ASSERT_TRUE(guest.Join(""));
        host.Heard();
        guest.Heard();
        // Only the room hands out records; a phone that sends some is hung up on.
        EXPECT_FALSE(hub.Receive(guest.id, forged));
        // The rejected message leaves the guest in its seat as far as the hub is concerned, so it
        // can still start the battle.
        guest.Say(start);

        const std::string id = book.BattleOf(host.player).value();
        const std::string records = book.Relayed(id)->records;
        for (Guest* seat : {&host, &guest}) {
            const std::vector<std::string> heard = seat->Heard();
            if (!isKnown) {
                EXPECT_THAT(heard, ElementsAre(HasSubstr("SetStartGameDelay")));
                continue;
            }
            ASSERT_THAT(heard,
                        ElementsAre(HasSubstr("BattleRecords"), HasSubstr("SetStartGameDelay")));
            EXPECT_THAT(heard[0], HasSubstr(records));
        }
        if (!isKnown) {
            EXPECT_EQ(records, "");
            continue;
        }
        // The value under 1 is a number that differs or may differ between battles, so only its
        // form is checked; 2 is the host's record and 3 the guest's.
        EXPECT_THAT(records,
                    testing::MatchesRegex(
                        R"(\[\{"m":\{"1":\{"l":[0-9]+\},"2":\{"m":\{"1":\{"s":"Ada"\}\}\},)"
                        R"("3":\{"m":\{"1":\{"s":"Bert"\}\}\}\}\}\])"));
    }
}

/// A room of one whose player, and that of the guest to come, the back-end knows.
struct KnownRoom {
    // Runs after all members are built, so both names exist. The guest is connected but has not
    // joined.
    KnownRoom() {
        for (const Guest* seat : {&host, &guest}) seats.Note(seat->player, R"({"m":{}})", 0);
        host.Create(1);
    }

    SeatRecords seats;
    BattleBook book{[] { return int64_t{1'900'000'000'000}; }};
    RoomHub hub{1, &book, &seats};
    Guest host{hub}, guest{hub};
};

TEST(RoomHub, NoStartCallReachesAPhoneBeforeTheRecordsOfItsBattle) {
    const auto start = [](const char* target) {
        return fmt::format(
            R"({{"op":"call","target":"{}","endpoint":1,"name":"SetStartGameDelay","args":[{{"i":-5000}}]}})",
            target);
    };
    // A start call that skips its own sender begins the battle all the same.
    for (const char* target : {"others", "othersBuffered"}) {
        KnownRoom room;
        ASSERT_TRUE(room.guest.Join(""));
        room.host.Heard();
        room.guest.Say(start(target));
        EXPECT_TRUE(room.book.BattleOf(room.host.player)) << target;
        EXPECT_THAT(room.host.Heard(),
                    ElementsAre(HasSubstr("BattleRecords"), HasSubstr("SetStartGameDelay")))
            << target;
        // The sender is skipped for its own start call but still gets the records.
        EXPECT_THAT(room.guest.Heard(), ElementsAre(HasSubstr("BattleRecords"))) << target;
    }
    // One sent while alone in the room waits for nobody: the one who enters starts it.
    KnownRoom room;
    room.host.Say(start("othersBuffered"));
    ASSERT_TRUE(room.guest.Join(""));
    // Handing over the buffered start call on entry would put it ahead of the records.
    EXPECT_THAT(room.guest.Heard(), IsEmpty());
    EXPECT_FALSE(room.book.BattleOf(room.host.player));
    room.guest.Say(start("all"));
    EXPECT_THAT(room.guest.Heard(),
                ElementsAre(HasSubstr("BattleRecords"), HasSubstr("SetStartGameDelay")));
}

TEST(RoomHub, TheRoomDropsASeatSilentOrStuckBehindForLongerThanItsPatience) {
    constexpr int64_t kLimit = RoomHub::kPatienceMs;
    // The guest is the seat on trial. It is dropped when silent, or when its clock stays behind
    // the host's. A result reported by the host excuses a slow clock but not silence, and a result
    // of the guest's own excuses neither.
    const struct {
        const char* what;
        float hostClock, guestClock;
        bool isGuestHeard;
        /// The seat whose player reports a result at once, if any.
        int claimer;
        bool isGuestDropped;
    } cases[] = {
        {"silent", 10, 10, false, -1, true},
        {"answering, with its clock stuck behind", 10, 0, true, -1, true},
        {"stuck behind after a result of its own", 10, 0, true, 1, true},
        {"stuck behind one who reported the result", 10, 0, true, 0, false},
        {"waiting ahead for the other", 5, 10, true, -1, false},
        {"keeping up", 10, 10, true, -1, false},
        {"silent after the other's result", 10, 0, false, 0, true},
    };
    for (const auto& row : cases) {
        Battle battle;
        if (row.claimer >= 0) {
            const Guest& claimer = row.claimer == 0 ? battle.host : battle.guest;
            const std::string id = battle.book.BattleOf(claimer.player).value();
            battle.book.Arrive(id, claimer.player, {3, 0});
        }
        for (int64_t at = 0; at <= 2 * kLimit; at += 1000) {
            battle.At(at);
            const float share = float(at) / float(kLimit);
            // Each clock climbs to its final value over the first half of the limit and then
            // stands still. A hostClock of 10 reads 5 at a quarter of the limit and 10 from the
            // half onward. The run lasts twice the limit, which leaves time for a standstill to be
            // noticed.
            battle.host.Say(Battle::Clock(row.hostClock * std::min(share, 0.5f) * 2));
            if (row.isGuestHeard)
                battle.guest.Say(Battle::Clock(row.guestClock * std::min(share, 0.5f) * 2));
        }
        const std::vector<std::string> host = battle.host.Heard();
        const std::vector<std::string> guest = battle.guest.Heard();
        const bool hostTold = std::ranges::any_of(
            host, [](const std::string& m) { return m.find(R"("reason":"dropped")") != m.npos; });
        EXPECT_EQ(hostTold, row.isGuestDropped) << row.what;
        // The notice must come last: none of the host's later clock calls may reach a dropped
        // guest.
        EXPECT_EQ(!guest.empty() && guest.back() == R"({"op":"dropped"})", row.isGuestDropped)
            << row.what;
        if (!row.isGuestDropped) continue;
        Guest back(battle.hub, "in", battle.guest.player);
        back.Say(R"({"op":"rejoin","received":0})");
        // A drop is final: the rejoin brings back neither the seat nor the missed calls.
        EXPECT_THAT(back.Heard(), ElementsAre(R"({"op":"dropped"})")) << row.what;
    }
}

// Once the opponent has gone the stayer plays on alone. Its own silence then ends its seat in the
// room, but costs it nothing of the battle: its win is paid as it comes.
TEST(RoomHub, ASeatLeftAloneLosesNothingOfTheBattleByItsOwnSilence) {
    for (const bool hostLeaves : {false, true}) {
        Battle battle;
        const std::string id = battle.book.BattleOf(battle.guest.player).value();
        // Leaving gives up the seat, unlike a lost connection, which keeps it for a rejoin.
        if (hostLeaves) battle.host.Say(R"({"op":"leave"})");
        battle.At(RoomHub::kPatienceMs + 1000);
        EXPECT_EQ(battle.guest.Heard().back(), R"({"op":"dropped"})") << hostLeaves;
        EXPECT_EQ(battle.hub.RoomCount(), 0u) << hostLeaves;
        // The result is settled after the drop, so payment shows whether the drop cost the guest
        // the battle.
        EXPECT_EQ(battle.book.Settle(id, battle.guest.player, {3, 0}, 0).isPaid, hostLeaves)
            << "both silent, both are dropped; alone, the seat is only given up";
    }
}

TEST(RoomHub, StillnessOfTheServerItselfCountsForNothing) {
    // A step between two reads counts for at most the one second given here.
    RunningClock running(std::chrono::seconds(1), RunningClock::Clock::time_point());
    const RunningClock::Clock::time_point start;
    EXPECT_EQ(running.Read(start + std::chrono::milliseconds(500)), 500);
    // 39.5 s have passed since the last read, but only 1000 ms are added to the 500.
    EXPECT_EQ(running.Read(start + std::chrono::seconds(40)), 1500) << "a stop of 40 s";
    // The step is measured from the real time of the last read, so the 250 ms since then count in
    // full.
    EXPECT_EQ(running.Read(start + std::chrono::milliseconds(40'250)), 1750);
}

}  // namespace
}  // namespace zq::server
