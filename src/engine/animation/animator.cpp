/*
 * Runs a controller's states on a clock of the animator's own and works out poses from them on
 * demand. If the controller has cues, Schedule sets one wake-up for the next moment, and
 * PassMoment deals with that moment and schedules the one after. Without cues there are no
 * wake-ups, and CatchUp passes the overdue moments whenever the state is asked for or about to
 * change. Parameters open transitions, which are tried when a value changes and when a state is
 * entered.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/controller.h"
#include "engine/animation/puppet.h"
#include "engine/scene/register.h"

namespace zq::animation {

REGISTER_COMPONENT(Animator)

namespace {

using Cue = Controller::Cue;

/// A state with no cues and an end that leads nowhere has no further moment.
constexpr Micros kNever = Scheduler::kNever;

// With an object named, only that object is tried. Otherwise the search climbs from the animator's
// object through its parents, and the nearest one with the operation wins. An empty Action means
// that nothing was found.
Action FindCall(SceneObject& from, const Cue& cue) {
    if (!cue.object.empty()) {
        const SceneObject* object = FindTarget(from, cue.object);
        return object ? Action::Find(*object, cue.operation, cue.argument) : Action();
    }
    for (const SceneObject* object = &from; object; object = object->Parent()) {
        if (Action call = Action::Find(*object, cue.operation, cue.argument)) return call;
    }
    return {};
}

void Perform(SceneObject& object, const Cue& cue) {
    if (cue.kind == Cue::Kind::Call) {
        FindCall(object, cue)();
    } else if (SceneObject* target = FindTarget(object, cue.object)) {
        target->SetActive(cue.kind == Cue::Kind::Show);
    }
}

void ShowPosesFrom(const SceneObject& parent) {
    for (const auto& object : parent.Children()) {
        if (!object->ActiveSelf()) continue;
        for (const auto& component : object->Components()) {
            Component& held = *component;
            // Animator is final, so comparing the exact type is enough to find every one.
            if (typeid(held) == typeid(Animator)) static_cast<Animator&>(held).ShowPose();
        }
        ShowPosesFrom(*object);
    }
}

}  // namespace

void Animator::Describe(Fields<Animator>& fields) {
    fields.Add("controller", &Animator::controller).Required().Shorthand();
    fields.Add("speed", &Animator::speed);
    fields.Action("SetTrigger", &Animator::TriggerByName);
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnEnable() {
    // Resized but not cleared: a parameter that was set before enabling, or that outlived a
    // disabling of the component alone, can open a transition as soon as the start state is
    // entered.
    parameters.resize(controller->parameters.size());
    isPlaying = true;
    mark = Time::Now();
    ownTimeAtMark = 0;
    // With no current state, Switch leaves previous at -1, so the start state appears at once
    // instead of fading in from an earlier run.
    current = {};
    Enter(controller->start, 0);
    Schedule();
}

void Animator::OnDisable() {
    isPlaying = false;
    wakeUp.Stop();
    if (puppet) puppet->Rest();
    if (!Object().ActiveInHierarchy()) std::ranges::fill(parameters, Parameter::Off);
}

void Animator::SetTrigger(std::string_view name) { SetParameter(name, Parameter::Triggered); }

void Animator::SetBool(std::string_view name, bool value) {
    SetParameter(name, value ? Parameter::On : Parameter::Off);
}

bool Animator::GetBool(std::string_view name) const {
    const int index = controller->FindParameter(name);
    // A waiting trigger is not On and reads as false. The list is empty until the first enabling
    // or setting.
    return index >= 0 && !parameters.empty() && parameters[index] == Parameter::On;
}

void Animator::SetParameter(std::string_view name, Parameter value) {
    const int index = controller->FindParameter(name);
    if (index < 0) return;
    parameters.resize(controller->parameters.size());
    // Clip ends that are already overdue must be passed under the old value, so this comes before
    // the new one is stored.
    CatchUp();
    if (parameters[index] == value) return;
    parameters[index] = value;
    // If no transition opens, the pending wake-up is still right and is left alone.
    if (isPlaying && FollowOneTransition(OwnTime(), true)) {
        FollowTransitions(OwnTime());
        Schedule();
    }
}

void Animator::Play(std::string_view state) {
    const int index = state.empty() ? controller->start : controller->FindState(state);
    if (index < 0) Log::Error("{} has no animation state '{}'", Name(), state);
    if (index < 0 || !isPlaying) return;
    CatchUp();
    Enter(index, OwnTime());
    Schedule();
}

bool Animator::IsInState(std::string_view state) {
    CatchUp();
    return isPlaying && controller->states[current.state].name == state;
}

void Animator::SetSpeed(float newSpeed) {
    // The own time has to be taken at the old speed before mark and speed change, or the clock
    // would jump. After 2 s at speed 1, a change to speed 3 goes on from 2 s, not from 6 s.
    ownTimeAtMark = OwnTime();
    mark = Time::Now();
    speed = std::max(newSpeed, 0.f);
    Schedule();
}

Micros Animator::OwnTime() const {
    return ownTimeAtMark + Micros(double(Time::Now() - mark) * speed);
}

void Animator::Enter(int state, Micros instant) {
    Switch(state, instant);
    FollowTransitions(instant);
}

void Animator::Switch(int state, Micros instant) {
    previous = current;
    current = {state, instant};
    lapBegan = instant;
    nextCue = 0;
}

/// A state whose way out is already open is passed through, but never round in a circle.
void Animator::FollowTransitions(Micros instant) {
    // States that are only passed through were never shown, so the fade must start from the state
    // before them. Going from A through B to C, previous is put back to A.
    const Playback shown = previous;
    for (std::size_t hops = 0; hops < controller->states.size(); ++hops) {
        if (!FollowOneTransition(instant, hops == 0)) break;
        previous = shown;
    }
}

bool Animator::FollowOneTransition(Micros instant, bool mayLeaveAnyState) {
    const auto follow = [&](const Controller::Transition& transition) {
        Parameter& parameter = parameters[transition.parameter];
        // On and Triggered both count as true, so a negated transition opens only at Off.
        if ((parameter != Parameter::Off) != transition.value) return false;
        if (parameter == Parameter::Triggered) {
            // The transition uses the trigger up, and may therefore restart the current state. A
            // lasting value may not, for it would stay open and restart the state again.
            parameter = Parameter::Off;
        } else if (transition.state == current.state) {
            return false;
        }
        Switch(transition.state, instant);
        return true;
    };
    // any_of stops at the first transition that is followed. That matters because follow changes
    // the current state and may use up a trigger. Transitions from any state go before the state's
    // own.
    return (mayLeaveAnyState && std::ranges::any_of(controller->fromAnyState, follow)) ||
           std::ranges::any_of(controller->states[current.state].transitions, follow);
}

/// When, on the own clock, the next cue is due or the clip's end leads to something.
Micros Animator::NextMoment() const {
    const Controller::State& state = controller->states[current.state];
    // A looping clip of 1 s that began its lap at 3 s, with cues at 0.2 and 0.5 s, has moments at
    // 3.2, 3.5 and 4 s; the last one starts a new lap.
    if (nextCue < state.cues.size()) return lapBegan + state.cues[nextCue].time;
    const bool goesOn = state.next >= 0 || (state.loops && !state.cues.empty());
    return goesOn ? lapBegan + state.length : kNever;
}

// The instant is the time at which the moment was due, not the time of the call, so a late wake-up
// does not push back what follows.
void Animator::PassMoment(Micros instant) {
    const Controller::State& state = controller->states[current.state];
    const Cue* cue = nullptr;
    if (nextCue < state.cues.size()) {
        cue = &state.cues[nextCue++];
    } else if (state.next >= 0) {
        Enter(state.next, instant);
    } else {
        lapBegan = instant;
        nextCue = 0;
    }
    // First, because the cue may throw, change the state or hide the object.
    Schedule();
    if (cue) Perform(Object(), *cue);
}

/// Without cues nobody can tell when a clip ended, so the scheduler is spared and the state is
/// brought up to date when it is asked for.
void Animator::CatchUp() {
    if (!isPlaying || controller->hasCues) return;
    // Several ends may be passed in one go, each at its own instant. If clips of 1 s and 2 s lead
    // on to a third state, a call at 3.5 s enters the third at 3 s, already half a second in.
    for (const Micros now = OwnTime(); NextMoment() <= now;) PassMoment(NextMoment());
}

void Animator::Schedule() {
    if (!isPlaying || !controller->hasCues) return;
    wakeUp.Stop();
    const Micros moment = NextMoment();
    // A stopped clock never reaches the moment, and the division below needs a speed above zero.
    // SetSpeed schedules again when the clock restarts.
    if (moment == kNever || speed == 0) return;
    // Rounded up so that the wait is not too short: 1000 µs at speed 3 takes 334 µs, not 333. An
    // overdue moment waits 0.
    const auto wait = Micros(std::ceil(double(std::max<Micros>(moment - OwnTime(), 0)) / speed));
    wakeUp = Invoke(ToSeconds(wait), [this, moment] { PassMoment(moment); });
}

void Animator::ShowPose() {
    if (!isPlaying) return;
    CatchUp();
    if (!puppet) puppet = std::make_unique<Puppet>(*controller, Object());

    const Micros now = OwnTime();
    const Controller::State& state = controller->states[current.state];
    // With a blend of 0.2 s, a state that began 0.05 s ago weighs 0.25 and the one before it 0.75.
    // The old clip keeps running while it fades.
    const float blended = previous.state < 0 || state.blendSeconds <= 0
                              ? 1
                              : Clamp01(ToSeconds(now - current.began) / state.blendSeconds);
    puppet->BeginPose();
    for (const Controller::Clip& loop : controller->loops) puppet->Add(loop, now, 1);
    if (blended < 1) {
        puppet->Add(controller->states[previous.state], now - previous.began, 1 - blended);
    }
    puppet->Add(state, now - current.began, blended);
    puppet->EndPose();
}

void Animator::Validate(std::vector<std::string>& problems) const {
    if (!controller) return;
    Puppet(*controller, Object()).Validate(problems);
    for (const Controller::State& state : controller->states) {
        for (const Cue& cue : state.cues) {
            const bool isCall = cue.kind == Cue::Kind::Call;
            // FindCall only looks the operation up here; nothing is run.
            if (isCall ? bool(FindCall(Object(), cue)) : !!FindTarget(Object(), cue.object))
                continue;
            problems.push_back(fmt::format("{} of {} finds no '{}'", state.name, controller->name,
                                           isCall ? cue.operation : cue.object));
        }
    }
}

void ShowPoses() { ShowPosesFrom(SceneRoot()); }

}  // namespace zq::animation
