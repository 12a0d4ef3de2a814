#pragma once

#include <map>
#include <string>

namespace zq {
class SceneObject;
}

namespace zq::monkey {

/// What there is to see and to tap in the scenes that the monkeys have been in, and how often they
/// did. What they never reached counts 0.
struct Coverage {
    using Counts = std::map<std::string, int>;

    /// A control's path, the same for all tiles of a list.
    static std::string NameOf(const SceneObject& control);

    /// Lists the pages and buttons of the running App, the hidden ones too.
    void Survey();

    Counts pages;     ///< How often each came into view.
    Counts controls;  ///< How often each was touched.
    Counts events;    ///< Battles, launches, faults and the like.
};

}  // namespace zq::monkey
