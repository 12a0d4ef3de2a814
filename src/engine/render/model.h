#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content.h"
#include "engine/render/primitive.h"

namespace zq {
class ContentReader;
class DataNode;
template <class T>
class Fields;
}  // namespace zq

namespace zq::render {

struct Light;
struct Recipe;

inline constexpr Color kOwnTeam = Color::Rgb(0x3f9bff);
inline constexpr Color kOpponentTeam = Color::Rgb(0xef4b4b);

/// How far one group of a model is from its rest, along the group's own axes.
struct GroupOffset {
    static void Describe(Fields<GroupOffset>& fields);

    Vector3 position;
    Rotation rotation;
    Vector3 scale{1, 1, 1};
    bool visible = true;
};

/// A tree of named groups of primitives, each of which moves as one. See docs/models.md.
struct Model : Asset {
    struct Group {
        std::string name;
        int parent = -1;  ///< Comes earlier in `groups`.
        Vector3 pivot;    ///< In the parent.
        Rotation rest;
        Vector3 spin;  ///< Degrees a second.
        bool hidden = false;
    };

    /// Primitives of one group that are drawn or left out together. Only wide scenery has several
    /// to a group.
    struct Patch {
        int group = 0;
        Bounds bounds;
        std::vector<Primitive> primitives;
    };

    /// Where a group is in the world, and whether it shows.
    struct Placement {
        Affine placed;
        bool visible = true;
    };

    void Load(const DataNode& node, ContentReader& reader);

    /// -1 when there is none.
    int FindGroup(std::string_view groupName) const;
    /// One for each group.
    std::vector<GroupOffset> RestingOffsets() const;
    /// Fills `placements` with one for each group. Spinning groups have turned for `seconds`.
    void Place(const Affine& whole, std::span<const GroupOffset> offsets, float seconds,
               std::vector<Placement>& placements) const;

    std::vector<Group> groups;  ///< The first is the whole model, "root".
    std::vector<Patch> patches;
    const Light* light = nullptr;          ///< Scenery may bring its own.
    std::shared_ptr<const Recipe> recipe;  ///< As written, for the models that use this one.
};

}  // namespace zq::render
