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
#include <string>
#include <thread>
#include <unordered_map>

#include "server/rooms/battle_judge.h"

namespace zq::server {

/// The battles that the rooms saw, for the back-end to pay their results by. The rooms write it on
/// their thread and the back-end reads it on its own, so every call takes a lock.
///
/// A room battle has two seats: 0 is the player who was the room's master when it began. Its result
/// is settled by what both players claim: two claims that can both be true are paid as they are;
/// two that cannot are settled by the judge, which replays what the room relayed; when there is no
/// judge, or it gives no answer in time, no win of that battle is paid.
///
/// A battle against the built-in opponent has one seat, its player's. Its win or draw is paid only
/// when the judge's replay of what the player's phone logged ends as the claim and the log say,
/// and no sooner after the stake than the replayed battle lasted; its loss is paid as claimed.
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
        /// For a win that a replay confirmed: how long, from the stake, the battle took to be won.
        int64_t playedMs = 0;
    };

    /// How long a win waits for the other player's result.
    static constexpr int64_t kOtherClaimMs = 5'000;
    /// How long the judge may take over one battle.
    static constexpr int64_t kJudgeMs = 10'000;
    /// Between two replays of a win whose other player has not reached the battle's end yet.
    static constexpr std::chrono::milliseconds kJudgeRetry{1'000};
    /// Beyond this a battle's relayed calls are no longer kept, and it cannot be judged.
    static constexpr size_t kMostCallBytes = 1024 * 1024;
    /// Beyond this in all battles together, no battle keeps more calls.
    static constexpr size_t kAllCallBytes = 256 * 1024 * 1024;
    /// Battles are forgotten this long after they began.
    static constexpr int64_t kKeptMs = 60 * 60'000;

    explicit BattleBook(Clock clock);
    ~BattleBook();

    /// Off the back-end's thread, and only for claims that disagree.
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
    /// book does not know is refused.
    Decision Settle(const std::string& battle, const std::string& player, Claim claim);

    /// For tests: the recorded battle.
    std::optional<RelayedBattle> Relayed(const std::string& battle) const;

private:
    enum class Verdict { kNone, kAsked, kKnown, kFailed };

    struct Seat {
        std::string player;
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
        size_t callBytes = 0;
        bool isCut = false;
        Verdict verdict = Verdict::kNone;
        int64_t askedAt = 0;
        /// A claim came while the judge replayed an earlier log of the battle.
        bool isAskedAgain = false;
        JudgedOutcome outcome;
        /// Against the built-in opponent: what its phone logged.
        std::string log;
    };

    std::string NewId(char kind);
    void Unrecord(Battle& battle);
    void Forget();
    Battle* Find(const std::string& battle);
    const Battle* Find(const std::string& battle) const;
    static int SeatOf(const Battle& battle, const std::string& player);
    bool IsSettleable(const Battle& battle, int seat) const;
    static bool HasLoneWinWaiting(const Battle& battle);
    static Decision SettleAlone(const Battle& battle, Claim claim);
    void AskJudge(const std::string& id, Battle& battle);
    void Judge();

    const Clock clock;
    mutable std::mutex mutex;
    std::map<std::string, Battle> battles;
    /// In the order in which they began.
    std::deque<std::pair<int64_t, std::string>> byAge;
    std::unordered_map<std::string, std::string> seatedIn;
    size_t allCallBytes = 0;
    uint64_t lastNumber = 0;
    std::function<void()> wake;

    std::shared_ptr<BattleJudge> judge;
    std::deque<std::string> toJudge;
    std::condition_variable judgeWork;
    bool isStopping = false;
    std::thread judging;
};

}  // namespace zq::server
