#pragma once

#include "engine/scene/component.h"

namespace zq::animation {

class Puppet;
struct Controller;

/// Plays a controller on its object: on the groups of its model and on the objects below it.
///
/// States change the moment a parameter is set or a clip ends, and events fire at their exact
/// instant of engine time, so both are alike at any frame rate and on a phone that draws nothing.
/// Poses are only worked out for drawing. Each time it becomes active and enabled it begins in its
/// start state; when it stops, all that it moved goes back to rest. Hiding its object also clears
/// the parameters.
class Animator final : public Component {
public:
    static void Describe(Fields<Animator>& fields);

    Animator();
    ~Animator() override;

    /// A trigger waits until a transition uses it. Parameters that the controller lacks are
    /// ignored.
    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    /// Goes to the beginning of a state, or without one of the start state.
    void Play(std::string_view state = {});
    bool IsInState(std::string_view state);

    /// 1 is as written and 0 holds the pose.
    void SetSpeed(float newSpeed);
    float Speed() const { return speed; }

    /// Moves the targets to where they are at this instant.
    void ShowPose();

    void OnEnable() override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    enum class Parameter : char { Off, On, Triggered };
    /// A state, and when it began on the animator's own clock.
    struct Playback {
        int state = -1;
        Micros began = 0;
    };

    Micros OwnTime() const;
    void SetParameter(std::string_view name, Parameter value);
    void Enter(int state, Micros instant);
    void Switch(int state, Micros instant);
    void FollowTransitions(Micros instant);
    bool FollowOneTransition(Micros instant, bool mayLeaveAnyState);
    Micros NextMoment() const;
    void PassMoment(Micros instant);
    void CatchUp();
    void Schedule();
    void TriggerByName(std::string name) { SetTrigger(name); }

    const Controller* controller = nullptr;
    float speed = 1;
    bool isPlaying = false;
    std::vector<Parameter> parameters;
    Playback current;
    Playback previous;
    Micros lapBegan = 0;
    std::size_t nextCue = 0;
    /// The own clock runs at `speed` from where it was when the speed last changed.
    Micros ownTimeAtMark = 0;
    Micros mark = 0;
    Task wakeUp;
    std::unique_ptr<Puppet> puppet;
};

/// Poses everything that is animated in the running App. Whoever draws calls this first.
void ShowPoses();

}  // namespace zq::animation
