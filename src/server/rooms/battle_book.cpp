#include "server/rooms/battle_book.h"

#include <fmt/core.h>

#include <algorithm>

#include "server/util/log.h"

namespace zq::server {

BattleBook::BattleBook(Clock clock) : clock(std::move(clock)) {
    // Ids stay apart from those of an earlier run of the server.
    lastNumber = uint64_t(this->clock()) * 1000;
}

BattleBook::~BattleBook() {
    {
        const std::lock_guard lock(mutex);
        isStopping = true;
    }
    judgeWork.notify_all();
    if (judging.joinable()) judging.join();
}

void BattleBook::SetJudge(std::shared_ptr<BattleJudge> newJudge) {
    const std::lock_guard lock(mutex);
    judge = std::move(newJudge);
    if (judge && !judging.joinable()) judging = std::thread([this] { Judge(); });
}

void BattleBook::OnSettleable(std::function<void()> newWake) {
    const std::lock_guard lock(mutex);
    wake = std::move(newWake);
}

std::string BattleBook::NewId(char kind) { return fmt::format("{}{}", kind, ++lastNumber); }

void BattleBook::Forget() {
    const int64_t oldest = clock() - kKeptMs;
    while (!byAge.empty() && byAge.front().first < oldest) {
        const auto found = battles.find(byAge.front().second);
        if (found != battles.end()) {
            Unrecord(found->second);
            for (const Seat& seat : found->second.seats) {
                const auto seated = seatedIn.find(seat.player);
                if (seated != seatedIn.end() && seated->second == found->first)
                    seatedIn.erase(seated);
            }
            battles.erase(found);
        }
        byAge.pop_front();
    }
}

BattleBook::Battle* BattleBook::Find(const std::string& battle) {
    const auto found = battles.find(battle);
    return found == battles.end() ? nullptr : &found->second;
}

const BattleBook::Battle* BattleBook::Find(const std::string& battle) const {
    const auto found = battles.find(battle);
    return found == battles.end() ? nullptr : &found->second;
}

int BattleBook::SeatOf(const Battle& battle, const std::string& player) {
    for (int seat = 0; seat < 2; ++seat) {
        if (battle.seats[seat].player == player) return seat;
    }
    return -1;
}

std::string BattleBook::Begin(const std::array<std::string, 2>& players, std::string records) {
    const std::lock_guard lock(mutex);
    Forget();
    const std::string id = NewId('r');
    Battle& battle = battles[id];
    battle.beganAt = clock();
    battle.records = std::move(records);
    for (int seat = 0; seat < 2; ++seat) {
        battle.seats[seat].player = players[seat];
        seatedIn[players[seat]] = id;
    }
    byAge.emplace_back(battle.beganAt, id);
    return id;
}

std::string BattleBook::BeginAlone() {
    const std::lock_guard lock(mutex);
    return fmt::format("a{}.{}", clock(), ++lastNumber);
}

void BattleBook::Record(const std::string& id, int seat, const std::string& name,
                        const std::string& args) {
    const std::lock_guard lock(mutex);
    Battle* battle = Find(id);
    if (!battle || battle->isCut) return;
    const size_t bytes = name.size() + args.size();
    if (battle->callBytes + bytes > kMostCallBytes || allCallBytes + bytes > kAllCallBytes) {
        // A battle that cannot be replayed whole cannot be judged.
        battle->isCut = true;
        Unrecord(*battle);
        return;
    }
    battle->calls.push_back({seat, name, args});
    battle->callBytes += bytes;
    allCallBytes += bytes;
}

void BattleBook::Unrecord(Battle& battle) {
    allCallBytes -= battle.callBytes;
    battle.callBytes = 0;
    battle.calls = {};
}

void BattleBook::Drop(const std::string& id, int seat) {
    Leave(id, seat);
    const std::lock_guard lock(mutex);
    Battle* battle = Find(id);
    if (!battle) return;
    battle->seats[seat].isDropped = true;
    // A win that waited for this player's result need wait no more.
    if (wake) wake();
}

void BattleBook::Leave(const std::string& id, int seat) {
    const std::lock_guard lock(mutex);
    Battle* battle = Find(id);
    if (!battle) return;
    Seat& leaving = battle->seats[seat];
    leaving.isSeated = false;
    const auto seated = seatedIn.find(leaving.player);
    if (seated != seatedIn.end() && seated->second == id) seatedIn.erase(seated);
}

bool BattleBook::HasClaimed(const std::string& id, int seat) const {
    const std::lock_guard lock(mutex);
    const Battle* battle = Find(id);
    return battle && battle->seats[seat].claim;
}

std::optional<std::string> BattleBook::BattleOf(const std::string& player) const {
    const std::lock_guard lock(mutex);
    const auto found = seatedIn.find(player);
    if (found == seatedIn.end()) return std::nullopt;
    return found->second;
}

std::optional<int64_t> BattleBook::Arrive(const std::string& id, const std::string& player,
                                          Claim claim, const std::string& log) {
    const std::lock_guard lock(mutex);
    if (id.starts_with('a')) {
        Forget();
        Battle& alone = battles[id];
        if (!alone.isAlone) {
            alone.isAlone = true;
            alone.seats[0].player = player;
            alone.seats[1].isSeated = false;
            alone.beganAt = clock();
            byAge.emplace_back(alone.beganAt, id);
        }
        Seat& mine = alone.seats[0];
        if (mine.player != player || mine.claim) return std::nullopt;
        mine.claim = claim;
        mine.claimedAt = clock();
        if (!claim.IsWin()) return std::nullopt;
        alone.log = log;
        AskJudge(id, alone);
        if (IsSettleable(alone, 0)) return std::nullopt;
        return kJudgeMs;
    }
    Battle* battle = Find(id);
    const int seat = battle ? SeatOf(*battle, player) : -1;
    if (seat < 0 || battle->seats[seat].claim) return std::nullopt;
    Seat& mine = battle->seats[seat];
    mine.claim = claim;
    mine.claimedAt = clock();
    const Seat& other = battle->seats[1 - seat];
    // Two results that cannot both be true, one of them a win still to be paid or refused.
    if (other.claim && *other.claim != claim.Mirrored() && !other.isDropped && !mine.isDropped &&
        (claim.IsWin() || (other.claim->IsWin() && !other.isSettled))) {
        AskJudge(id, *battle);
    }
    // A win while the other player still plays on, or says nothing, stands only on a replay.
    if (claim.IsWin() && !other.claim && other.isSeated && !other.isDropped && !mine.isDropped) {
        AskJudge(id, *battle);
    }
    if (IsSettleable(*battle, seat)) return std::nullopt;
    return battle->verdict == Verdict::kAsked ? kJudgeMs : kOtherClaimMs;
}

bool BattleBook::IsSettleable(const std::string& id, const std::string& player) const {
    const std::lock_guard lock(mutex);
    const Battle* battle = Find(id);
    const int seat = battle ? SeatOf(*battle, player) : -1;
    return seat < 0 || IsSettleable(*battle, seat);
}

bool BattleBook::IsSettleable(const Battle& battle, int seat) const {
    const Seat& mine = battle.seats[seat];
    const Seat& other = battle.seats[1 - seat];
    if (!mine.claim || !mine.claim->IsWin() || mine.isDropped) return true;
    if (battle.isAlone) {
        return battle.verdict != Verdict::kAsked || clock() - battle.askedAt >= kJudgeMs;
    }
    if (other.claim && *other.claim == mine.claim->Mirrored()) return true;
    if (other.isDropped || !other.isSeated) return true;
    if (battle.verdict == Verdict::kAsked) return clock() - battle.askedAt >= kJudgeMs;
    if (battle.verdict == Verdict::kKnown || other.claim) return true;
    return clock() - mine.claimedAt >= kOtherClaimMs;
}

bool BattleBook::HasLoneWinWaiting(const Battle& battle) {
    for (int seat = 0; seat < 2; ++seat) {
        const Seat& mine = battle.seats[seat];
        const Seat& other = battle.seats[1 - seat];
        if (mine.claim && mine.claim->IsWin() && !mine.isSettled && !other.claim) return true;
    }
    return false;
}

void BattleBook::AskJudge(const std::string& id, Battle& battle) {
    // A replay that failed may succeed on the longer log of a later claim, which waits as long as
    // the first did.
    if (battle.verdict == Verdict::kKnown) return;
    if (battle.verdict == Verdict::kAsked) {
        battle.askedAt = clock();
        battle.isAskedAgain = true;
        return;
    }
    if (!judge || battle.isCut) {
        battle.verdict = Verdict::kFailed;
        return;
    }
    battle.verdict = Verdict::kAsked;
    battle.askedAt = clock();
    toJudge.push_back(id);
    judgeWork.notify_one();
}

void BattleBook::Judge() {
    std::unique_lock lock(mutex);
    while (true) {
        judgeWork.wait(lock, [this] { return isStopping || !toJudge.empty(); });
        if (isStopping) return;
        const std::string id = toJudge.front();
        toJudge.pop_front();
        Battle* battle = Find(id);
        if (!battle) continue;
        battle->isAskedAgain = false;
        RelayedBattle relayed{{battle->seats[0].player, battle->seats[1].player},
                              battle->beganAt,
                              battle->calls,
                              battle->records,
                              battle->isAlone,
                              battle->log};
        const std::shared_ptr<BattleJudge> asked = judge;
        lock.unlock();
        JudgedOutcome outcome;
        try {
            outcome = asked->Judge(relayed);
        } catch (const std::exception& error) {
            LogError(std::string("A battle could not be judged: ") + error.what());
        }
        lock.lock();
        Battle* judged = Find(id);
        if (!judged || judged->verdict != Verdict::kAsked) continue;
        // An answer later than the claims waited counts no more than none.
        const bool isInTime = clock() - judged->askedAt < kJudgeMs;
        // A win that came before the other phone's relayed calls reached the battle's end is
        // replayed again a little later, while it waits.
        if (!outcome.known && isInTime && !judged->isAlone && HasLoneWinWaiting(*judged)) {
            judgeWork.wait_for(lock, kJudgeRetry, [this] { return isStopping; });
            if (isStopping) return;
            toJudge.push_back(id);
            continue;
        }
        // A claim that came during the replay is judged on the log as it stood when it came.
        if (!outcome.known && isInTime && judged->isAskedAgain) {
            toJudge.push_back(id);
            continue;
        }
        judged->verdict = outcome.known && isInTime ? Verdict::kKnown : Verdict::kFailed;
        judged->outcome = outcome;
        if (wake) wake();
    }
}

BattleBook::Decision BattleBook::Settle(const std::string& id, const std::string& player,
                                        Claim claim) {
    const std::lock_guard lock(mutex);
    Battle* battle = Find(id);
    const int seat = battle ? SeatOf(*battle, player) : -1;
    // A loss against the built-in opponent needs no record.
    if (id.starts_with('a') && !claim.IsWin()) return {true};
    if (seat < 0) return {false, "the server saw no such battle of this player"};
    Seat& mine = battle->seats[seat];
    const Seat& other = battle->seats[1 - seat];
    if (mine.isSettled) return {false, "this player's result of the battle was already settled"};
    if (!mine.claim) mine.claim = claim;
    mine.isSettled = true;
    // A win that waits for this result, which came without a wait of its own, need wait no more.
    if (wake) wake();
    // Once both results are settled, nobody will ask the judge about the battle.
    if (other.isSettled) Unrecord(*battle);
    if (battle->isAlone) {
        battle->log = {};
        return SettleAlone(*battle, claim);
    }
    if (!claim.IsWin()) return {true};
    if (mine.isDropped) return {false, "the room dropped this player from the battle"};
    const bool isReplayed = battle->verdict == Verdict::kKnown;
    const std::array<int, 2>& lost = battle->outcome.towersLost;
    if (isReplayed && (lost[seat] != claim.lost || lost[1 - seat] != claim.destroyed))
        return {false, "the replay of this battle ended otherwise"};
    // A win paid before this result came is the battle's only one, whatever came after it.
    if (other.isPaidWin && *other.claim != claim.Mirrored())
        return {false, "the other player's win of this battle was already paid"};
    // A dropped player's word counts for nothing.
    if (isReplayed || other.isDropped || (other.claim && *other.claim == claim.Mirrored())) {
        mine.isPaidWin = true;
        return {true};
    }
    // One who left the room with no result that stands cannot dispute the battle's end.
    const bool isOtherRefused = other.claim && other.isSettled && !other.isPaidWin;
    if (!other.isSeated && (!other.claim || isOtherRefused)) {
        mine.isPaidWin = true;
        return {true};
    }
    if (!other.claim) {
        return {false,
                "the other player is still in this battle, and no replay confirmed this win"};
    }
    if (other.claim->IsWin())
        return {false, "both players claimed this battle, and it could not be replayed"};
    return {false, "the other player's result disagrees, and the battle could not be replayed"};
}

std::optional<RelayedBattle> BattleBook::Relayed(const std::string& id) const {
    const std::lock_guard lock(mutex);
    const Battle* battle = Find(id);
    if (!battle) return std::nullopt;
    return RelayedBattle{{battle->seats[0].player, battle->seats[1].player},
                         battle->beganAt,
                         battle->calls,
                         battle->records};
}

BattleBook::Decision BattleBook::SettleAlone(const Battle& battle, Claim claim) {
    if (battle.verdict != Verdict::kKnown)
        return {false, "this battle against the built-in opponent could not be replayed"};
    const JudgedOutcome& outcome = battle.outcome;
    if (!outcome.isAsLogged || outcome.towersLost[0] != claim.lost ||
        outcome.towersLost[1] != claim.destroyed)
        return {false, "the replay of this battle ended otherwise"};
    return {.isPaid = true, .playedMs = outcome.playedMs};
}

}  // namespace zq::server
