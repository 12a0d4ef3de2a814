#pragma once

#include "engine/animation/curve.h"
#include "engine/content/content.h"
#include "engine/core/platform.h"

namespace zq {
class ContentReader;
class DataNode;
}  // namespace zq

namespace zq::animation {

/// What a track moves. Places and angles add to the rest pose and scales multiply it; `Field` is a
/// number of one of the object's components.
enum class Property { X, Y, Z, Pitch, Yaw, Roll, Scale, ScaleX, ScaleY, ScaleZ, Visible, Field };

/// The states that an `Animator` can be in, what each looks like and what leads from one to the
/// next. See docs/animation.md.
struct Controller : Asset {
    /// One property of one target, which any number of clips may move.
    struct Channel {
        int target = 0;
        Property property = Property::X;
        std::string field;

        bool operator==(const Channel&) const = default;
    };
    struct Track {
        int channel = 0;
        Curve curve;
    };
    /// Something that happens at an instant of a clip, whether or not anything is drawn.
    struct Cue {
        enum class Kind { Call, Show, Hide };

        Micros time = 0;
        Kind kind = Kind::Call;
        std::string object;  ///< Empty in a call that goes to the nearest one with the operation.
        std::string operation;
        std::string argument;
    };
    struct Clip {
        Micros length = 0;
        bool loops = false;
        std::vector<Track> tracks;
    };
    struct Transition {
        int parameter = 0;
        bool value = true;
        int state = 0;
    };
    struct State : Clip {
        std::string name;
        float blendSeconds = 0;  ///< How long the pose of the state before it takes to fade.
        int next = -1;           ///< Follows when the clip ends.
        std::vector<Cue> cues;   ///< In order of time.
        std::vector<Transition> transitions;
    };

    void Load(const DataNode& node, ContentReader& reader);
    /// -1 when there is none.
    int FindState(std::string_view wanted) const;
    int FindParameter(std::string_view wanted) const;

    std::vector<State> states;
    int start = 0;
    std::vector<Transition> fromAnyState;
    std::vector<Clip> loops;  ///< They run under every state: rotors, flags.
    std::vector<std::string> parameters;
    std::vector<std::string> targets;  ///< Model groups or objects; empty is the animator's own.
    std::vector<std::string> optionalTargets;
    std::vector<Channel> channels;
    bool hasCues = false;
};

}  // namespace zq::animation
