/*
 * Measures the round trip to the other phone, brings a match clock that started late up to the
 * opponent's, and shows the quality of the link. Each probe carries the sender's wall-clock stamp,
 * which the other phone returns untouched, so the two wall clocks need not agree. The start of the
 * match triggers one clock exchange and then regular pings. `SignalManager` only reads: it takes
 * the latency from `LatencyManager` and the waiting time from the match clock, and a wait
 * overrides the bars that the latency would earn.
 */
#include "game/net/latency_manager.h"

#include <algorithm>
#include <limits>

#include "engine/online/room_service.h"
#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/framework/date_time_util.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/photon_manager.h"
#include "game/net/tester_display.h"

namespace zq::net {
namespace {

using framework::DateTimeUtil;
using online::Payload;

constexpr float kSecondsBetweenPings = 0.5f;
constexpr float kSecondsToClockReport = 8;
// The second number counts decimal places, so this is 0.2 seconds.
constexpr Decimal kToleratedLag{2, 1};

// In milliseconds.
constexpr int kLongestLatencyUsed = 1500;
// Limits the share of a round trip that the start fix believes, so that one slow reply cannot push
// the clock far ahead.
constexpr int kLongestOneWayUsed = 300;
constexpr int kWarningLatency = 700;
/// Each of these that the round trip reaches costs a bar.
constexpr std::array kBarThresholds{300, 500, 700, 900, 1100};
/// A wait shorter than this goes by unremarked.
constexpr float kMomentSeconds = 0.5f;

// Without a match clock there is nothing to wait for, and the answer is false.
bool HasWaitedLong() {
    const match::ArmyTimeManager* clock = match::ArmyTimeManager::instance();
    return clock && clock->SecondsWaiting() >= kMomentSeconds;
}

Decimal MatchClock() { return match::ArmyTimeManager::instance()->GetTimeSinceLevelLoad(); }

/// Messages are handed over before the frame's steps run. After a slow frame, those steps count.
Decimal PresentClock() { return match::ArmyTimeManager::instance()->PresentTime(); }

void Send(OpponentOpCode opCode, Payload payload) {
    PhotonManager::instance()->SendDataToOpponent(opCode, std::move(payload));
}

// `Stamped` and `StampOf` agree on key 1. A payload without a 64-bit integer there gives null,
// which the receivers turn into a refusal.
Payload Stamped() { return Payload().Set(1, DateTimeUtil::GetTimeStamp()); }
const std::int64_t* StampOf(const Payload& payload) { return payload.Find<std::int64_t>(1); }

/// Never negative, though the wall clock was set back or the stamp was forged.
int MillisecondsSince(std::int64_t stamp) {
    const std::int64_t now = DateTimeUtil::GetTimeStamp();
    // With now at 10000, a stamp of 9880 gives 120 and one of 10500 gives 0. The lower bound keeps
    // the difference within an `int` for a very old stamp.
    return int(now - std::clamp(stamp, now - std::numeric_limits<int>::max(), now));
}

}  // namespace

REGISTER_COMPONENT(LatencyManager)
REGISTER_COMPONENT(SignalManager)

void LatencyManager::Describe(Fields<LatencyManager>& fields) {
    fields.Add("latencyText", &LatencyManager::latencyText).Required();
    fields.Add("latencyProblemImage", &LatencyManager::latencyProblemImage).Required();
}

void LatencyManager::OnCreate() {
    match::GameManager& game = *match::GameManager::instance();
    game.OnStartGameTime.Subscribe(*this, &LatencyManager::SendStartTimeFixToOpponent);
    game.startGameDelegate.Subscribe(*this, &LatencyManager::StartProbing);
    // Game over cancels all of this component's timers: the pings, the clock report and the
    // warning check.
    match::GameOverManager::instance()->gameOverDelegate.Subscribe(*this,
                                                                   &Component::CancelInvokes);
}

// The first check comes after five seconds, then one each second. A latency of exactly 700 does
// not yet warn.
void LatencyManager::Start() { InvokeRepeating(5, 1, &LatencyManager::UpdateWarning); }

void LatencyManager::UpdateWarning() {
    latencyProblemImage->SetActive(currentLatency > kWarningLatency);
}

Decimal LatencyManager::GetLatencySeconds() const {
    // Milliseconds become seconds through the three decimal places: 240 gives 0.24. The cap
    // applies only to this result, so 2300 gives 1.5 here while the display still shows 2300.
    return Decimal(std::min(currentLatency, kLongestLatencyUsed), 3);
}

void LatencyManager::StartProbing() {
    InvokeRepeating(0, kSecondsBetweenPings, &LatencyManager::SendMyTimestampToOpponent);
    Invoke(kSecondsToClockReport, &LatencyManager::SendCurrentTimeSinceLevelLoadToOpponent);
}

void LatencyManager::SendMyTimestampToOpponent() { Send(OpponentOpCode::LatencyPing, Stamped()); }

// Only the stamp goes back: the server hangs up on a phone that repeats a padded message.
bool LatencyManager::ReceiveOpponentTimestamp(const Payload& ping) {
    if (!StampOf(ping)) return false;
    Send(OpponentOpCode::LatencyEcho, Payload().Set(1, *StampOf(ping)));
    return true;
}

// The stamp is this phone's own, so the difference from now is the full round trip. Each echo
// replaces the value outright, with no averaging.
bool LatencyManager::ReceiveMyTimestampFromeOpponent(const Payload& echo) {
    if (!StampOf(echo)) return false;
    currentLatency = MillisecondsSince(*StampOf(echo));
    latencyText->SetNumber(currentLatency);
    return true;
}

void LatencyManager::SendStartTimeFixToOpponent() {
    Log::Info("SendStartTimeFixToOpponent");
    // Opens the way for exactly one reply. It is set before the request leaves, so that the reply
    // cannot find it unset.
    awaitsStartTimeFix = true;
    Send(OpponentOpCode::StartTimeFixRequest, Stamped());
}

bool LatencyManager::ReceiveOpponentStartTimeFix(const Payload& request) {
    if (!StampOf(request)) return false;
    Log::Info("ReceiveOpponentStartTimeFix:{}", MatchClock().ToString());
    // Key 1 returns the asker's stamp and key 2 adds this phone's present clock, steps still due
    // in this frame included.
    Send(OpponentOpCode::StartTimeFixReply,
         Payload().Set(1, *StampOf(request)).Set(2, PresentClock().ToFloat()));
    return true;
}

bool LatencyManager::ReceiveMyStartTimeFixFromeOpponent(const Payload& reply) {
    const std::optional<Decimal> opponentClock = DecodeClock(reply, 2);
    // A second reply, or one that was never asked for, is refused, as the correction must not be
    // applied twice. A malformed reply leaves the flag set, so a good one can still follow.
    if (!awaitsStartTimeFix || !StampOf(reply) || !opponentClock) return false;
    awaitsStartTimeFix = false;
    Log::Info("ReceiveMyStartTimeFixFromeOpponent:{}", MatchClock().ToString());

    const Decimal oneWay(std::min(MillisecondsSince(*StampOf(reply)) / 2, kLongestOneWayUsed), 3);
    // Half the round trip estimates how far the opponent's clock ran on while the reply travelled.
    // A round trip of 200 gives 0.1; with the opponent at 5.0 and this phone at 4.5, the
    // difference is 0.6.
    const Decimal diff = *opponentClock + oneWay - PresentClock();
    // Only the phone that is behind acts, by running extra steps: 0.6 seconds would be 30 steps of
    // 0.02. A phone that is ahead gets a negative difference and changes nothing.
    if (diff > kToleratedLag) {
        const int extra = (diff / Decimal(Time::kFixedSeconds)).ToInt();
        match::ArmyTimeManager::instance()->SetFixedUpdateExtraExecuteTimes(extra);
        Log::Info("fixedUpdateExtraExecuteTimes:{}", extra);
    }

    Log::Info("opponentTimeSinceLevelLoad:{}", opponentClock->ToString());
    Log::Info("latencySeconds:{}", oneWay.ToString());
    Log::Info("diffSeconds:{}", diff.ToString());
    // The difference is reported whether or not it led to a correction.
    SendStartTimeDiffSecondsToOpponent(diff);
    if (TesterDisplay* display = FindInstance<TesterDisplay>()) {
        display->AddDebugInfoToDebugPanel("MyDiffSeconds" + diff.ToString());
    }
    return true;
}

void LatencyManager::SendStartTimeDiffSecondsToOpponent(Decimal diff) {
    Send(OpponentOpCode::DebugStartTimeDiff, Payload().Set(1, diff.ToFloat()));
}

void LatencyManager::SendCurrentTimeSinceLevelLoadToOpponent() {
    Send(OpponentOpCode::DebugTimeSinceLevelLoad, Payload().Set(1, MatchClock().ToFloat()));
}

void SignalManager::Describe(Fields<SignalManager>& fields) {
    fields.Add("signals", &SignalManager::signals).Required();
    fields.Add("signalImage", &SignalManager::signalImage).Required();
    fields.Add("waitingSign", &SignalManager::waitingSign).Required();
    fields.Add("roundTrip", &SignalManager::roundTrip).Required();
    fields.Add("waitingMessages", &SignalManager::waitingMessages).Required();
}

void SignalManager::Start() { InvokeRepeating(1, 0.5f, &SignalManager::UpdateSignal); }

// Looks at the wait on each frame, so the sign does not depend on the slower `UpdateSignal` timer.
// Objects are switched only when their state differs.
void SignalManager::Update(float /*seconds*/) {
    const bool isWaiting = HasWaitedLong();
    if (waitingSign->ActiveSelf() != isWaiting) waitingSign->SetActive(isWaiting);
    if (!isWaiting) return;
    ShowBars(0);
    const bool isRestoring = GetDevice<online::RoomService>().IsRestoring();
    for (std::size_t own = 0; own < waitingMessages.size(); ++own) {
        // Message 1 belongs to a connection that is being restored and the others to a plain wait:
        // while restoring only number 1 shows, otherwise all but number 1.
        const bool shows = (own == 1) == isRestoring;
        if (waitingMessages[own]->ActiveSelf() != shows) waitingMessages[own]->SetActive(shows);
    }
}

void SignalManager::UpdateSignal() {
    const int latency = LatencyManager::instance()->GetCurrentLatency();
    // A latency of 650 is below 700, 900 and 1100, which makes three bars. Below 300 there are
    // five, and from 1100 on none.
    const auto bars =
        std::ranges::count_if(kBarThresholds, [&](int threshold) { return latency < threshold; });
    ShowBars(HasWaitedLong() ? 0 : int(bars));
}

// Under no bars the last round trip would tell of a link that is not there.
void SignalManager::ShowBars(int bars) {
    // The number of bars is the index, so `signals` needs six sprites, for 0 to 5.
    signalImage->SetSprite(signals[bars]);
    if (roundTrip->ActiveSelf() != (bars > 0)) roundTrip->SetActive(bars > 0);
}

}  // namespace zq::net
