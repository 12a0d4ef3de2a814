/*
 * Records what the seats of each battle send, has replays run on threads of its own, and decides
 * from their outcome which claimed results are paid. A claim enters through Arrive, which may
 * queue a turn for the judge; a judging thread stores the verdict and calls `wake`; once
 * IsSettleable agrees or the wait has run out, Settle makes the decision and marks the seat, so
 * that it cannot be decided twice. One mutex guards all of this state. The public methods take it,
 * the private ones expect it to be held, and a judging thread gives it up while it replays or
 * waits.
 */
#include "server/rooms/battle_book.h"

#include <fmt/core.h>

#include <algorithm>

#include "server/util/log.h"

namespace zq::server {

// The parameter has been moved from by the time the body runs, hence `this->clock`. A start at
// 5,000 ms makes the first number 5,000,001, above those of an earlier run unless that run used
// more than a thousand a millisecond.
BattleBook::BattleBook(Clock clock, size_t allCallBytes)
    : clock(std::move(clock)), mostAllCallBytes(allCallBytes) {
    // Ids stay apart from those of an earlier run of the server.
    lastNumber = uint64_t(this->clock()) * 1000;
}

// The flag is set under the lock so that a thread about to wait cannot miss it. Joining then lasts
// until replays under way have returned.
BattleBook::~BattleBook() {
    {
        const std::lock_guard lock(mutex);
        isStopping = true;
    }
    judgeWork.notify_all();
    for (std::thread& thread : judging) thread.join();
}

// The threads start with the first judge and stay for later ones. They block on the mutex until
// this call returns. With a null judge they go on running, and mark the battles still queued as
// failed.
void BattleBook::SetJudge(std::shared_ptr<BattleJudge> newJudge) {
    const std::lock_guard lock(mutex);
    judge = std::move(newJudge);
    while (judge && judging.size() < kJudges) judging.emplace_back([this] { Judge(); });
}

// `wake` runs while the mutex is held, so it must not call back into the book, which would lock
// the same mutex twice.
void BattleBook::OnSettleable(std::function<void()> newWake) {
    const std::lock_guard lock(mutex);
    wake = std::move(newWake);
}

std::string BattleBook::NewId(char kind) { return fmt::format("{}{}", kind, ++lastNumber); }

// Stops at the first battle that is young enough, which relies on `byAge` being in order of
// beginning. A turn may still be queued for a forgotten battle; Judge looks the battle up again
// and skips it.
void BattleBook::Forget() {
    const int64_t oldest = clock() - kKeptMs;
    while (!byAge.empty() && byAge.front().first < oldest) {
        const auto found = battles.find(byAge.front().second);
        if (found != battles.end()) {
            Unrecord(found->second);
            for (const Seat& seat : found->second.seats) {
                const auto seated = seatedIn.find(seat.player);
                // The player may have begun a newer battle since, and that entry must stay.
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
        // This replaces any earlier battle of the player, who counts as sitting in the newest one
        // only.
        seatedIn[players[seat]] = id;
    }
    byAge.emplace_back(battle.beganAt, id);
    return id;
}

std::string BattleBook::BeginAlone() {
    const std::lock_guard lock(mutex);
    // The leading "a" is what Arrive and Settle tell these battles by; those of rooms begin with
    // "r".
    return fmt::format("a{}.{}", clock(), ++lastNumber);
}

void BattleBook::Record(const std::string& id, int seat, const std::string& name,
                        const std::string& args) {
    const std::lock_guard lock(mutex);
    Battle* battle = Find(id);
    // After a breach the calls are gone, and recording later ones would only fill the book with a
    // battle that cannot be replayed.
    if (!battle || battle->breaker >= 0) return;
    Seat& recorded = battle->seats[seat];
    const size_t bytes = name.size() + args.size();
    const size_t seatBytes = recorded.callBytes + bytes;
    // With the total full, a seat going from 200 to 210 kB is still recorded, as it is within its
    // own 256 kB; one going from 300 to 310 kB loses. Past 512 kB a seat loses however empty the
    // book is.
    if (seatBytes > kMostSeatBytes ||
        (seatBytes > kSeatShareBytes && allCallBytes + bytes > mostAllCallBytes)) {
        // The battle can no longer be replayed whole, and the seat that made it so loses it.
        LogInfo(fmt::format("Seat {} of battle {} sent more than its record may hold", seat, id));
        battle->breaker = seat;
        Unrecord(*battle);
        if (wake) wake();
        return;
    }
    battle->calls.push_back({seat, name, args});
    recorded.callBytes = seatBytes;
    allCallBytes += bytes;
}

// Keeps `allCallBytes` equal to the sum of all seats' `callBytes`. Zeroing the seats makes a
// second call harmless, as when Forget meets a battle that was cleared before.
void BattleBook::Unrecord(Battle& battle) {
    for (Seat& seat : battle.seats) {
        allCallBytes -= seat.callBytes;
        seat.callBytes = 0;
    }
    battle.calls = {};
}

void BattleBook::Drop(const std::string& id, int seat) {
    // Leave takes the lock itself, so it has to run before this method does.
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

// No wait is also the answer for an unknown battle, a stranger or a second claim: there is nothing
// to wait for, and Settle gives the refusal.
std::optional<int64_t> BattleBook::Arrive(const std::string& id, const std::string& player,
                                          Claim claim, const std::string& log) {
    const std::lock_guard lock(mutex);
    if (id.starts_with('a')) {
        Forget();
        Battle& alone = battles[id];
        // The book first hears of the battle here, so `beganAt` is when the result came and not
        // when play began. It serves for forgetting the battle; the time bound counts from the
        // stake.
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
        // Without a judge AskJudge has failed the battle at once, and waiting would be pointless.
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
    if (!mine.isDropped && battle->breaker < 0) {
        // A win stands only on a replay, and a loss waits for one that may pay the other's win.
        const bool isOtherWinOpen = other.claim && other.claim->IsWin() && !other.isSettled;
        const bool isOtherSilent = !other.claim && other.isSeated && !other.isDropped;
        // A loss after the other player left in silence asks for no replay, while one that meets
        // an open win does.
        if (claim.IsWin() ? !IsUncontested(*battle, seat) : isOtherWinOpen || isOtherSilent)
            AskJudge(id, *battle);
    }
    if (IsSettleable(*battle, seat)) return std::nullopt;
    return kJudgeMs;
}

bool BattleBook::IsSettleable(const std::string& id, const std::string& player) const {
    const std::lock_guard lock(mutex);
    const Battle* battle = Find(id);
    const int seat = battle ? SeatOf(*battle, player) : -1;
    // An unknown battle or player counts as settleable, so that the claim goes on to Settle and is
    // refused there.
    return seat < 0 || IsSettleable(*battle, seat);
}

// Says that waiting longer will not help, not that the claim will be paid. Every verdict but
// kAsked ends the wait, and so does a late judge, so a replay that hangs cannot hold a claim
// forever.
bool BattleBook::IsSettleable(const Battle& battle, int seat) const {
    const Seat& mine = battle.seats[seat];
    if (!mine.claim || mine.isDropped || battle.breaker >= 0) return true;
    if (battle.isAlone) {
        return !mine.claim->IsWin() || battle.verdict != Verdict::kAsked || IsJudgeLate(battle);
    }
    if (mine.claim->IsWin() && IsUncontested(battle, seat)) return true;
    return battle.verdict != Verdict::kAsked || IsJudgeLate(battle);
}

// `isPaidWin` is false for a paid loss too, so a player who left after a settled loss contests the
// win no more than one whose win was refused.
bool BattleBook::IsUncontested(const Battle& battle, int seat) {
    const Seat& other = battle.seats[1 - seat];
    const bool isOtherRefused = other.claim && other.isSettled && !other.isPaidWin;
    return other.isDropped || (!other.isSeated && (!other.claim || isOtherRefused));
}

bool BattleBook::IsJudgeLate(const Battle& battle) const {
    return clock() - battle.askedAt >= kJudgeMs;
}

void BattleBook::AskJudge(const std::string& id, Battle& battle) {
    // A replay that failed may succeed on the longer log of a later claim, which waits as long as
    // the first did.
    if (battle.verdict == Verdict::kKnown) return;
    // A claim that comes while a replay is pending extends the wait for both and queues no second
    // turn: asked at 1,000 ms and again at 4,000 ms, the judge is late from 14,000 ms on.
    battle.askedAt = clock();
    if (battle.verdict == Verdict::kAsked) return;
    if (!judge) {
        battle.verdict = Verdict::kFailed;
        return;
    }
    battle.verdict = Verdict::kAsked;
    toJudge.insert({0, ++lastTurn, id});
    judgeWork.notify_one();
}

// The lock is held on entry and on return, and released only inside the waits. Any wake, even a
// spurious one, leads back through the loop, which checks everything again.
std::optional<BattleBook::Turn> BattleBook::NextTurn(std::unique_lock<std::mutex>& lock) {
    while (!isStopping) {
        const auto now = std::chrono::steady_clock::now();
        while (!toJudgeLater.empty() && toJudgeLater.begin()->first <= now) {
            toJudge.insert(toJudgeLater.begin()->second);
            toJudgeLater.erase(toJudgeLater.begin());
        }
        if (!toJudge.empty()) {
            // Turns sort by tries and then by order, so a new battle {0, 9} goes before a repeated
            // one {1, 4}.
            Turn next = *toJudge.begin();
            toJudge.erase(toJudge.begin());
            return next;
        }
        if (toJudgeLater.empty()) {
            judgeWork.wait(lock);
        } else {
            // A copy: the wait reads its deadline again on waking, and meanwhile another thread
            // may take the turn out of the list.
            const auto due = toJudgeLater.begin()->first;
            judgeWork.wait_until(lock, due);
        }
    }
    return std::nullopt;
}

void BattleBook::Judge() {
    std::unique_lock lock(mutex);
    while (const std::optional<Turn> turn = NextTurn(lock)) {
        Battle* battle = Find(turn->battle);
        if (!battle || battle->verdict != Verdict::kAsked) continue;
        // Nobody waits for an answer any more, or nobody can give one.
        if (IsJudgeLate(*battle) || !judge) {
            battle->verdict = Verdict::kFailed;
            continue;
        }
        // The replay works on a copy, since the battle may grow or be forgotten once the lock is
        // released.
        RelayedBattle relayed{{battle->seats[0].player, battle->seats[1].player},
                              battle->beganAt,
                              battle->calls,
                              battle->records,
                              battle->isAlone,
                              battle->log};
        // Sharing the judge keeps it alive if SetJudge replaces it during the replay.
        const std::shared_ptr<BattleJudge> asked = judge;
        lock.unlock();
        JudgedOutcome outcome;
        // An exception that left the thread would end the whole server. Caught here, it leaves
        // `outcome` as it was constructed.
        try {
            outcome = asked->Judge(relayed);
        } catch (const std::exception& error) {
            LogError(std::string("A battle could not be judged: ") + error.what());
        }
        lock.lock();
        // The battle may have been erased in the meantime, so the earlier pointer must not be used
        // again.
        Battle* judged = Find(turn->battle);
        if (!judged || judged->verdict != Verdict::kAsked) continue;
        // An answer later than the claims waited counts no more than none.
        const bool isInTime = !IsJudgeLate(*judged);
        const bool isDecided = outcome.known || outcome.breaker >= 0;
        // The other phone's calls may reach the battle's end a little later, and a claim that came
        // meanwhile waits for a replay of the longer log. Other replays go first.
        if (!isDecided && isInTime && !judged->isAlone) {
            toJudgeLater.emplace(std::chrono::steady_clock::now() + kJudgeRetry,
                                 Turn{turn->tries + 1, ++lastTurn, turn->battle});
            judgeWork.notify_one();
            continue;
        }
        judged->verdict = isDecided && isInTime ? Verdict::kKnown : Verdict::kFailed;
        judged->outcome = outcome;
        // Record may have named a breaker during the replay, and the first one stands.
        if (outcome.breaker >= 0 && judged->breaker < 0) judged->breaker = outcome.breaker;
        if (wake) wake();
    }
}

BattleBook::Decision BattleBook::Settle(const std::string& id, const std::string& player,
                                        Claim claim, int64_t stakedAt) {
    const std::lock_guard lock(mutex);
    Battle* battle = Find(id);
    const int seat = battle ? SeatOf(*battle, player) : -1;
    // A loss against the built-in opponent needs no record.
    if (id.starts_with('a') && !claim.IsWin()) return {true};
    if (seat < 0) return {false, "the server saw no such battle of this player"};
    Seat& mine = battle->seats[seat];
    Seat& other = battle->seats[1 - seat];
    if (mine.isSettled) return {false, "this player's result of the battle was already settled"};
    // A claim can be settled without having passed through Arrive, and is registered here instead.
    if (!mine.claim) mine.claim = claim;
    // Marked before the decision, so that a refused claim is final as well and cannot be tried
    // again with other numbers.
    mine.isSettled = true;
    const auto refuse = [](const char* reason) {
        return Decision{.reason = reason, .isSettled = true};
    };
    // A win that waits for this result, which came without a wait of its own, need wait no more.
    if (wake) wake();
    const JudgedOutcome& replayed = battle->outcome;
    const bool isReplayed =
        battle->verdict == Verdict::kKnown && replayed.known && battle->breaker < 0;
    // Once both results are settled, nobody will ask the judge about the battle.
    if (other.isSettled) Unrecord(*battle);
    const int64_t now = clock();
    // Nor can a replay be trusted that ends later than the room's own clock or the stake allow.
    const bool isInTime = now - battle->beganAt >= replayed.lastedMs &&
                          now - stakedAt + kStakeLeadMs >= replayed.lastedMs;
    if (battle->isAlone) {
        battle->log = {};
        return SettleAlone(*battle, claim, now - stakedAt + kStakeLeadMs >= replayed.lastedMs);
    }
    const std::array<int, 2>& lost = replayed.towersLost;
    if (!claim.IsWin()) {
        Decision paid{.isPaid = true, .isSettled = true};
        // The replay's end holds for both seats, so a winner whose phone fell silent is paid.
        const Claim othersEnd{lost[seat], lost[1 - seat]};
        if (isReplayed && isInTime && !other.claim && !other.isDropped && othersEnd.IsWin()) {
            // Settling the other seat here makes a late claim from its phone fail as already
            // settled, so the win is not paid twice.
            other.claim = othersEnd;
            other.isSettled = true;
            other.isPaidWin = true;
            paid.alsoPaid = {other.player, othersEnd};
        }
        return paid;
    }
    if (mine.isDropped) return refuse("the room dropped this player from the battle");
    if (battle->breaker == seat)
        return refuse("this player sent more in the battle than the server allows");
    if (isReplayed && (lost[seat] != claim.lost || lost[1 - seat] != claim.destroyed))
        return refuse("the replay of this battle ended otherwise");
    if (isReplayed && !isInTime) return refuse("no battle can end this soon after its stake");
    // A win paid before this result came is the battle's only one, whatever came after it.
    if (other.isPaidWin && *other.claim != claim.Mirrored())
        return refuse("the other player's win of this battle was already paid");
    // The other seat lost by its record, and a dropped player's word counts for nothing.
    if (isReplayed || battle->breaker == 1 - seat || IsUncontested(*battle, seat)) {
        mine.isPaidWin = true;
        Decision paid{.isPaid = true, .isSettled = true};
        // The other player is named in one field at most, and in neither when they have made a
        // claim, which is settled by itself.
        if (other.isDropped) {
            paid.forfeited = other.player;
        } else if (!other.claim) {
            paid.alsoLost = other.player;
        }
        return paid;
    }
    // The win is refused from here on, and the order of the checks only picks the reason.
    if (!other.claim) {
        return refuse("the other player is still in this battle, and no replay confirmed this win");
    }
    if (*other.claim == claim.Mirrored())
        return refuse("both players' results agree, but no replay confirmed them");
    if (other.claim->IsWin())
        return refuse("both players claimed this battle, and it could not be replayed");
    return refuse("the other player's result disagrees, and the battle could not be replayed");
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

// Seat 0 is the player and seat 1 the built-in opponent. A judge that was late or failed means a
// refusal, since no second player's result could speak for the win.
BattleBook::Decision BattleBook::SettleAlone(const Battle& battle, Claim claim, bool isInTime) {
    const JudgedOutcome& outcome = battle.outcome;
    if (battle.verdict != Verdict::kKnown || !outcome.known)
        return {false, "this battle against the built-in opponent could not be replayed"};
    if (!outcome.isAsLogged || outcome.towersLost[0] != claim.lost ||
        outcome.towersLost[1] != claim.destroyed)
        return {false, "the replay of this battle ended otherwise"};
    if (!isInTime) return {false, "no battle can end this soon after its stake"};
    return {true};
}

}  // namespace zq::server
