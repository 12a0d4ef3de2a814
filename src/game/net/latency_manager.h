#pragma once

#include <array>

#include "engine/core/decimal.h"
#include "engine/scene/component.h"

namespace zq::online {
class Payload;
}
namespace zq::ui {
class Image;
class Label;
struct Sprite;
}  // namespace zq::ui

namespace zq::net {

/// Measures the round trip to the other phone twice a second and warns when it is long. Once, as
/// the match clock starts, it compares the two clocks and makes the later phone catch up.
class LatencyManager final : public Component, public Single<LatencyManager> {
public:
    static void Describe(Fields<LatencyManager>& fields);

    /// The last round trip in milliseconds; 0 until the first is known.
    int GetCurrentLatency() const { return currentLatency; }
    /// The same in seconds, but at most 1.5.
    Decimal GetLatencySeconds() const;

    /// The handlers of the four timing messages. False for one that is malformed or out of turn.
    bool ReceiveOpponentTimestamp(const online::Payload& ping);
    bool ReceiveMyTimestampFromeOpponent(const online::Payload& echo);
    bool ReceiveOpponentStartTimeFix(const online::Payload& request);
    bool ReceiveMyStartTimeFixFromeOpponent(const online::Payload& reply);

private:
    void OnCreate() override;
    void Start() override;
    void StartProbing();
    void SendMyTimestampToOpponent();
    void SendStartTimeFixToOpponent();
    void SendCurrentTimeSinceLevelLoadToOpponent();
    void SendStartTimeDiffSecondsToOpponent(Decimal diff);
    void UpdateWarning();

    Ref<ui::Label> latencyText;
    Ref<SceneObject> latencyProblemImage;

    int currentLatency = 0;
    bool awaitsStartTimeFix = false;
};

/// Shows the round trip as up to five bars, and none while the battle waits for the other phone,
/// which a sign then says.
class SignalManager final : public Component {
public:
    static void Describe(Fields<SignalManager>& fields);

private:
    void Start() override;
    /// The wait stops engine time, so the sign follows it in every frame.
    void Update(float seconds) override;
    void UpdateSignal();
    void ShowBars(int bars);

    std::array<const ui::Sprite*, 6> signals{};  ///< By their number of bars.
    Ref<ui::Image> signalImage;
    Ref<SceneObject> waitingSign;
    Ref<SceneObject> roundTrip;  ///< The last round trip's label.
    /// For the opponent's connection, and for this phone's own while it is being restored.
    std::array<Ref<SceneObject>, 2> waitingMessages;
};

}  // namespace zq::net
