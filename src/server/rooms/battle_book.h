#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/rooms/battle_judge.h"

namespace zq::server {

/// The battles that the rooms saw, for the back-end to pay their results by. The rooms write it on
/// their thread and the back-end reads it on its own, so every call takes a lock.
///
/// A room battle has two seats: 0 is the player who was the room's master when it began. A win of
/// it is paid only on the judge's replay of what the room relayed, also when the other player's
/// result agrees, unless the other player was dropped or left the room with no result that stands.
/// A loss is paid as reported, and once the replay has found the battle's end, that end holds for
/// both seats: a winner whose phone never reported is paid with the other's loss. A seat whose part
/// of the record breaks a bound loses the battle by it.
///
/// A battle against the built-in opponent has one seat, its player's. Its win or draw is paid only
/// when the judge's replay of what the player's phone logged ends as the claim and the log say, by
/// the same bound of time as a room battle's; its loss is paid as claimed.
class BattleBook {
public:
    /// Unix milliseconds.
    using Clock = std::function<int64_t()>;

    struct Claim {
        int destroyed = 0;
        int lost = 0;
        bool operator==(const Claim&) const = default;
        bool IsWin() const { return destroyed >= lost; }
        Claim Mirrored() const { return {lost, destroyed}; }
    };

    /// What the back-end is to do with a claim.
    struct Decision {
        bool isPaid = false;
        /// Why not, when it is not.
        const char* reason = "";
        /// A win that the replay found and whose player never reported it, paid with this loss:
        /// the player and the result, as that player's phone would have claimed it.
        std::optional<std::pair<std::string, Claim>> alsoPaid;
        /// The other player, when the room dropped them from the battle: their stake still open
        /// goes with this win.
        std::optional<std::string> forfeited;
        /// A paid win's other player, not dropped, who had said nothing of the battle: it has
        /// lost it.
        std::optional<std::string> alsoLost;
        /// Whether the book holds the claim as the player's result of the battle, paid or not: a
        /// refused one has lost its stake, and is not the result of a battle still under way.
        bool isSettled = false;
    };

    /// How long a claim waits for the judge, counted from the latest claim of its battle.
    static constexpr int64_t kJudgeMs = 10'000;
    /// Between two replays of a battle whose relayed calls did not reach its end yet.
    static constexpr std::chrono::milliseconds kJudgeRetry{1'000};
    /// Replays that run side by side.
    static constexpr int kJudges = 4;
    /// The stake goes out once play starts, a few seconds into the match clock, and its way to the
    /// back-end may take longer than the result's.
    static constexpr int64_t kStakeLeadMs = 5'000;
    /// What one seat may record of one battle; past this it loses the battle. An honest seat of a
    /// battle to time-up sends some 150 kB.
    static constexpr size_t kMostSeatBytes = 512 * 1024;
    /// What each seat may record whatever the others hold.
    static constexpr size_t kSeatShareBytes = 256 * 1024;
    /// Beyond this in all battles together, a seat past its share loses its battle.
    static constexpr size_t kAllCallBytes = 256 * 1024 * 1024;
    /// Battles are forgotten this long after they began.
    static constexpr int64_t kKeptMs = 60 * 60'000;

    /// `allCallBytes` bounds the records of all battles together.
    explicit BattleBook(Clock clock, size_t allCallBytes = kAllCallBytes);
    ~BattleBook();

    /// Asked off the back-end's thread.
    void SetJudge(std::shared_ptr<BattleJudge> judge);
    /// Called, on any thread and under the book's lock, when a claim that waited can be settled.
    void OnSettleable(std::function<void()> wake);

    // What the rooms tell.
    /// A room of two has started its battle, with the seats' records that it handed out (see
    /// `RelayedBattle::records`). Returns its id.
    std::string Begin(const std::array<std::string, 2>& players, std::string records = "");
    void Record(const std::string& battle, int seat, const std::string& name,
                const std::string& args);
    /// The room dropped the seat's player from the battle.
    void Drop(const std::string& battle, int seat);
    /// The seat's player has left the room, and sits in the battle no longer.
    void Leave(const std::string& battle, int seat);
    /// Whether the seat's player has reported a result of the battle.
    bool HasClaimed(const std::string& battle, int seat) const;

    // What the back-end asks.
    /// The room battle in which the player sits now, if any.
    std::optional<std::string> BattleOf(const std::string& player) const;
    /// A new battle of the player against the built-in opponent. Its id is unique across restarts,
    /// and the book keeps nothing of it until its result comes.
    std::string BeginAlone();
    /// Registers a claim when it arrives, and tells how long it should wait before it is settled:
    /// none when it can be at once. `log` is what the phone logged of a battle against the
    /// built-in opponent.
    std::optional<int64_t> Arrive(const std::string& battle, const std::string& player, Claim claim,
                                  const std::string& log = "");
    /// Whether a claim that waits can be settled now.
    bool IsSettleable(const std::string& battle, const std::string& player) const;
    /// Decides whether a claim of a room battle is paid, and records that it was. A battle that the
    /// book does not know is refused, and so is a replayed battle that lasted longer than the time
    /// since the player's stake (Unix milliseconds) allows.
    Decision Settle(const std::string& battle, const std::string& player, Claim claim,
                    int64_t stakedAt);

    /// For tests: the recorded battle.
    std::optional<RelayedBattle> Relayed(const std::string& battle) const;

private:
    enum class Verdict { kNone, kAsked, kKnown, kFailed };

    struct Seat {
        std::string player;
        size_t callBytes = 0;
        bool isSeated = true;
        bool isDropped = false;
        std::optional<Claim> claim;
        int64_t claimedAt = 0;
        bool isSettled = false;
        bool isPaidWin = false;
    };

    struct Battle {
        bool isAlone = false;
        std::array<Seat, 2> seats;
        int64_t beganAt = 0;
        std::vector<RelayedCall> calls;
        std::string records;
        /// The seat that broke a bound of the record, and lost the battle by it; -1 for none.
        int breaker = -1;
        Verdict verdict = Verdict::kNone;
        int64_t askedAt = 0;
        JudgedOutcome outcome;
        /// Against the built-in opponent: what its phone logged.
        std::string log;
    };

    /// A replay to run: the fewer replays its battle has had, the sooner.
    struct Turn {
        int tries = 0;
        uint64_t order = 0;
        std::string battle;
        auto operator<=>(const Turn&) const = default;
    };

    std::string NewId(char kind);
    void Unrecord(Battle& battle);
    void Forget();
    Battle* Find(const std::string& battle);
    const Battle* Find(const std::string& battle) const;
    static int SeatOf(const Battle& battle, const std::string& player);
    bool IsSettleable(const Battle& battle, int seat) const;
    /// Whether a win of the seat is paid without a replay: its other player was dropped, or left
    /// the room with no result that stands.
    static bool IsUncontested(const Battle& battle, int seat);
    bool IsJudgeLate(const Battle& battle) const;
    static Decision SettleAlone(const Battle& battle, Claim claim, bool isInTime);
    void AskJudge(const std::string& id, Battle& battle);
    void Judge();
    /// Under the lock: the next replay to run, waiting for one to be due. None when stopping.
    std::optional<Turn> NextTurn(std::unique_lock<std::mutex>& lock);

    const Clock clock;
    const size_t mostAllCallBytes;
    mutable std::mutex mutex;
    std::map<std::string, Battle> battles;
    /// In the order in which they began.
    std::deque<std::pair<int64_t, std::string>> byAge;
    std::unordered_map<std::string, std::string> seatedIn;
    size_t allCallBytes = 0;
    uint64_t lastNumber = 0;
    std::function<void()> wake;

    std::shared_ptr<BattleJudge> judge;
    std::set<Turn> toJudge;
    /// Replays again of battles whose calls did not reach the end, each when it is due.
    std::multimap<std::chrono::steady_clock::time_point, Turn> toJudgeLater;
    uint64_t lastTurn = 0;
    std::condition_variable judgeWork;
    bool isStopping = false;
    std::vector<std::thread> judging;
};

}  // namespace zq::server
