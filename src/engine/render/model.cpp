/*
 * Reads a model from its recipe and works out where its groups stand. RestingOffsets gives a
 * starting offset for each group, callers change the ones they animate, and Place combines them
 * with the tree. Offsets and placements share the index that FindGroup returns.
 */
#include "engine/render/model.h"

#include <algorithm>

#include "engine/content/asset_kind.h"
#include "engine/render/recipe.h"

namespace zq::render {

REGISTER_ASSET(Model, "models")

void GroupOffset::Describe(Fields<GroupOffset>& fields) {
    fields.Add("position", &GroupOffset::position);
    fields.Add("rotation", &GroupOffset::rotation);
    fields.Add("scale", &GroupOffset::scale);
    fields.Add("visible", &GroupOffset::visible);
}

void Model::Load(const DataNode& node, ContentReader& reader) {
    recipe = std::make_shared<const Recipe>(reader.Read<Recipe>(node));
    light = recipe->light;
    Assemble(*this, node, reader);
}

int Model::FindGroup(std::string_view groupName) const {
    const auto found = std::ranges::find(groups, groupName, &Group::name);
    return found == groups.end() ? -1 : int(found - groups.begin());
}

std::vector<GroupOffset> Model::RestingOffsets() const {
    std::vector<GroupOffset> offsets;
    for (const Group& group : groups) offsets.push_back({.visible = !group.hidden});
    return offsets;
}

// `offsets` needs an entry for each group. One pass is enough because a parent comes before its
// children, so its placement is already there to read.
void Model::Place(const Affine& whole, std::span<const GroupOffset> offsets, float seconds,
                  std::vector<Placement>& placements) const {
    placements.clear();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& group = groups[i];
        const GroupOffset& offset = offsets[i];
        const Placement outer = group.parent < 0 ? Placement{whole} : placements[group.parent];
        Pose own{group.pivot + group.rest * offset.position, group.rest * offset.rotation,
                 offset.scale};
        // Multiplied on the right, the spin is about the group's own axes: 90 degrees a second for
        // 2 seconds adds a half turn.
        if (group.spin != Vector3{})
            own.rotation = own.rotation * Rotation::Euler(group.spin * seconds);
        // A hidden parent hides its children, whatever their own offsets say.
        placements.push_back({outer.placed * Affine::From(own), outer.visible && offset.visible});
    }
}

}  // namespace zq::render
