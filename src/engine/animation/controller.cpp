/*
 * Reads a written animation into a Controller, where names have become indices into its lists. The
 * data is first read into the Written structs, which ControllerReader then resolves. All state
 * names are entered before any state is read, because a state may lead to one that is written
 * after it, while parameters, targets and channels get their index where they are first mentioned.
 * Once it has reported bad input, the reader carries on with something usable, such as state 0 or
 * a single key.
 */
#include "engine/animation/controller.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/content/asset_kind.h"

namespace zq::animation {

REGISTER_ASSET(Controller, "animations")

namespace {

// The order must match Property, because a name's position is cast straight to it: "pitch" is at
// 3, as is Property::Pitch. Field has no name here and stands for everything not listed.
constexpr auto kPropertyNames = std::to_array<std::string_view>(
    {"x", "y", "z", "pitch", "yaw", "roll", "scale", "scaleX", "scaleY", "scaleZ", "visible"});

struct WrittenClip {
    static void Describe(Fields<WrittenClip>& fields) {
        fields.Add("seconds", &WrittenClip::seconds);
        fields.Add("ease", &WrittenClip::ease);
        fields.Add("tracks", &WrittenClip::tracks);
    }

    float seconds = 0;
    Ease ease = Ease::Smooth;
    // Kept as raw data, because its keys are track names chosen by whoever writes the animation.
    DataNode tracks;
};

struct WrittenState : WrittenClip {
    static void Describe(Fields<WrittenState>& fields) {
        // The clip's three fields are listed again because the base's Describe takes the field
        // list of another type.
        fields.Add("seconds", &WrittenState::seconds);
        fields.Add("ease", &WrittenState::ease);
        fields.Add("tracks", &WrittenState::tracks);
        fields.Add("loop", &WrittenState::loop);
        fields.Add("blend", &WrittenState::blend);
        fields.Add("next", &WrittenState::next);
        fields.Add("when", &WrittenState::when);
        fields.Add("events", &WrittenState::events);
        fields.Add("show", &WrittenState::show);
        fields.Add("hide", &WrittenState::hide);
    }

    bool loop = false;
    float blend = 0;
    DataNode next, when, events, show, hide;
};

struct WrittenController {
    static void Describe(Fields<WrittenController>& fields) {
        fields.Add("start", &WrittenController::start);
        fields.Add("states", &WrittenController::states);
        fields.Add("when", &WrittenController::when);
        fields.Add("always", &WrittenController::always);
        fields.Add("optional", &WrittenController::optional);
    }

    DataNode start, states, when, always;
    std::vector<std::string> optional;
};

template <class List, class Value>
int IndexOf(const List& list, const Value& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : int(found - list.begin());
}

template <class T>
int FindOrAdd(std::vector<T>& list, const T& value) {
    // Entries are only ever added at the end, so an index that was handed out earlier stays valid.
    if (IndexOf(list, value) < 0) list.push_back(value);
    return IndexOf(list, value);
}

/// "Panel.alpha" gives both halves; without a dot the first is empty.
std::pair<std::string, std::string> SplitAtDot(const std::string& text) {
    // The last dot counts: "Panel.Title.alpha" gives "Panel.Title" and "alpha".
    const std::size_t dot = text.rfind('.');
    if (dot == text.npos) return {"", text};
    return {text.substr(0, dot), text.substr(dot + 1)};
}

class ControllerReader {
public:
    ControllerReader(Controller& controller, ContentReader& reader)
        : controller(controller), reader(reader) {}

    void Read(const DataNode& node) {
        const auto written = reader.Read<WrittenController>(node);
        for (const auto& entry : EntriesOf(written.states)) {
            controller.states.emplace_back().name = entry.key;
        }
        for (const auto& [name, state] : written.states.Entries()) {
            // The list of states is complete by now, so it cannot grow and move the state that
            // ReadState is filling.
            ReadState(state, controller.states[controller.FindState(name)]);
        }
        // A controller with nothing but 'always' clips still gets one nameless state, because the
        // animator indexes the list with its current state without checking for an empty one.
        if (controller.states.empty()) controller.states.emplace_back();
        if (!written.start.IsNull()) controller.start = ReadStateName(written.start);
        controller.fromAnyState = ReadTransitions(written.when);
        for (const auto& [name, loop] : EntriesOf(written.always)) {
            Controller::Clip& clip = controller.loops.emplace_back();
            // Set before ReadClip, which demands a length of loops and passes the flag on to each
            // curve.
            clip.loops = true;
            ReadClip(loop, reader.Read<WrittenClip>(loop), clip);
        }
        controller.optionalTargets = written.optional;
    }

private:
    std::span<const DataNode::Entry> EntriesOf(const DataNode& map) {
        if (!map.IsNull() && !map.IsMap()) reader.Error(map, "expected a map");
        return map.Entries();
    }

    void ReadState(const DataNode& node, Controller::State& state) {
        const auto written = reader.Read<WrittenState>(node);
        // The order matters here too: ReadClip needs to know whether the state loops, and the
        // checks on 'next' and on cue times need the length that ReadClip sets.
        state.loops = written.loop;
        state.blendSeconds = written.blend;
        ReadClip(node, written, state);
        state.transitions = ReadTransitions(written.when);
        if (!written.next.IsNull()) {
            state.next = ReadStateName(written.next);
            // Without a length the end would be due the instant the state begins, and states
            // leading to each other in a ring would follow one another with no time passing.
            if (state.length <= 0) reader.Error(node, "a state with a 'next' needs 'seconds'");
        }
        ReadCues(written.show, Controller::Cue::Kind::Show, state);
        ReadCues(written.hide, Controller::Cue::Kind::Hide, state);
        ReadCues(written.events, Controller::Cue::Kind::Call, state);
        // The sort is stable, so cues at the same time keep the order in which they were read:
        // shows, then hides, then calls. An object shown at 0.5 s is therefore active before a
        // call at 0.5 s.
        std::ranges::stable_sort(state.cues, {}, &Controller::Cue::time);
        // One cue in any state puts the whole controller on scheduled wake-ups.
        controller.hasCues |= !state.cues.empty();
    }

    int ReadStateName(const DataNode& name) {
        const int state = controller.FindState(name.Text());
        if (state < 0) reader.Error(name, fmt::format("there is no state '{}'", name.Text()));
        // An unknown name falls back to the first state, so that the index stays within the list.
        return std::max(state, 0);
    }

    std::vector<Controller::Transition> ReadTransitions(const DataNode& when) {
        constexpr std::string_view kNot = "not ";
        std::vector<Controller::Transition> transitions;
        for (const auto& [condition, state] : EntriesOf(when)) {
            // "not armed" becomes the parameter "armed" with the value false, and shares its index
            // with a plain "armed".
            const bool negated = condition.starts_with(kNot);
            const std::string parameter = condition.substr(negated ? kNot.size() : 0);
            transitions.push_back(
                {FindOrAdd(controller.parameters, parameter), !negated, ReadStateName(state)});
        }
        return transitions;
    }

    void ReadClip(const DataNode& node, const WrittenClip& written, Controller::Clip& clip) {
        // The length has to be known before the tracks are read, for it spreads and limits their
        // keys.
        clip.length = ToMicros(written.seconds);
        if (clip.loops && clip.length <= 0) reader.Error(node, "a loop needs 'seconds'");
        for (const auto& [name, keys] : EntriesOf(written.tracks)) {
            const auto [target, property] = SplitAtDot(name);
            // "Panel.alpha" is not in the table and becomes a Field named "alpha" on the target
            // "Panel", while "x" becomes Property::X on the empty target. A misspelt property is
            // thus taken for a field here and not reported.
            const int known = IndexOf(kPropertyNames, property);
            const Controller::Channel channel{FindOrAdd(controller.targets, target),
                                              known < 0 ? Property::Field : Property(known),
                                              property};
            clip.tracks.push_back(
                {FindOrAdd(controller.channels, channel), ReadCurve(keys, written.ease, clip)});
        }
    }

    /// A number holds, a list is spread evenly over the clip, and a map gives each key's time.
    Curve ReadCurve(const DataNode& node, Ease ease, const Controller::Clip& clip) {
        std::vector<Curve::Key> keys;
        if (node.IsScalar()) keys.push_back({0, reader.Read<float>(node)});
        for (const DataNode& value : node.Items()) {
            // keys.size() is the position of the value being added, so three values over 1 s land
            // at 0, 0.5 and 1 s. The lower bound of 1 avoids dividing by zero when the list has a
            // single value.
            const float share = float(keys.size()) / std::max(float(node.Items().size()) - 1, 1.f);
            keys.push_back({ToSeconds(clip.length) * share, reader.Read<float>(value)});
        }
        for (const auto& [time, value] : node.Entries()) {
            if (time == "ease") {
                // This changes the local copy only, so the other tracks keep the clip's ease.
                reader.Read(value, ease);
            } else {
                keys.push_back({ReadTime(time, value, clip), reader.Read<float>(value)});
            }
        }
        // A map may list its times in any order. Sorting also brings equal times together, such as
        // "0.5" and "0.50", which differ as text, so comparing neighbours finds them.
        std::ranges::sort(keys, {}, &Curve::Key::seconds);
        if (keys.empty() ||
            std::ranges::adjacent_find(keys, {}, &Curve::Key::seconds) != keys.end()) {
            reader.Error(node, "a track needs keys, each at its own time");
            keys = {{}};
        }
        return {std::move(keys), ease, clip.loops};
    }

    float ReadTime(const std::string& text, const DataNode& at, const Controller::Clip& clip) {
        // The time is a map key and so only text; wrapping it as a scalar at the value's place
        // lets the reader parse it like other numbers.
        const auto seconds = reader.Read<float>(DataNode::Scalar(text, at.Where()));
        // Compared in Micros because the clip's length was rounded the same way, so a key written
        // exactly at the end is accepted. A clip without 'seconds' takes times of 0 only.
        if (seconds < 0 || ToMicros(seconds) > clip.length) {
            reader.Error(at, fmt::format("{} s is outside the clip", text));
        }
        return seconds;
    }

    void ReadCues(const DataNode& cues, Controller::Cue::Kind kind, Controller::State& state) {
        for (const auto& [time, value] : EntriesOf(cues)) {
            const Micros instant = ToMicros(ReadTime(time, value, state));
            // A single value is treated as a list of one.
            for (const DataNode& item : value.IsList() ? value.Items() : std::span(&value, 1)) {
                // The whole text goes into the object, which is right for showing and hiding; for
                // a call, ReadCall replaces it.
                Controller::Cue cue{instant, kind, item.Text()};
                if (kind == Controller::Cue::Kind::Call) ReadCall(item.Text(), cue);
                state.cues.push_back(std::move(cue));
            }
        }
    }

    static void ReadCall(std::string call, Controller::Cue& cue) {
        const std::size_t bracket = call.find('(');
        if (bracket != call.npos && call.ends_with(')')) {
            // "Panel.Open(3.5)" gives the argument "3.5", and the rest splits into "Panel" and
            // "Open". The argument is cut off first, or its dot would be taken for the separator.
            cue.argument = call.substr(bracket + 1, call.size() - bracket - 2);
            call.resize(bracket);
        }
        std::tie(cue.object, cue.operation) = SplitAtDot(call);
    }

    Controller& controller;
    ContentReader& reader;
};

}  // namespace

void Controller::Load(const DataNode& node, ContentReader& reader) {
    ControllerReader(*this, reader).Read(node);
}

int Controller::FindState(std::string_view wanted) const {
    const auto found = std::ranges::find(states, wanted, &State::name);
    return found == states.end() ? -1 : int(found - states.begin());
}

int Controller::FindParameter(std::string_view wanted) const { return IndexOf(parameters, wanted); }

}  // namespace zq::animation
