/*
 * Poses model groups, scene objects and float fields from weighted clips. The constructor looks up
 * the targets and channels of the controller and records their rest values. A pose is then
 * BeginPose, which sets the values to rest, Add for each clip, and EndPose, which gathers the
 * values into one offset per target and writes them out. targets and values run parallel to the
 * controller's own lists, and the controller is held by reference, so it must outlive the puppet
 * with those lists unchanged.
 */
#include "engine/animation/puppet.h"

#include <algorithm>

#include "engine/render/model_renderer.h"
#include "engine/scene/register.h"

namespace zq::animation {
namespace {

// Gives the address of the field inside the first component that has a float of this name, or
// null. A field of the same name but another type is passed over and the search goes on.
float* FindNumber(const SceneObject& object, std::string_view name) {
    for (const auto& component : object.Components()) {
        const ComponentType& type = component->GetType();
        const FieldInfo* field = type.record.FindField(name);
        if (field && *field->type == typeid(float)) {
            return static_cast<float*>(type.Address(*component, *field));
        }
    }
    return nullptr;
}

// Holds only while the scale properties stand together in the enum, from Scale to ScaleZ.
bool IsScale(Property property) {
    return property >= Property::Scale && property <= Property::ScaleZ;
}

/// What the game itself has changed since the last pose is the new rest.
template <class T>
void KeepChange(const T& found, const T& shown, T& rest) {
    if (found != shown) rest = found;
}

}  // namespace

// Each call takes one name off the path: "a/b" finds a below `from`, then b below a. A name that
// is not found ends the search with null.
SceneObject* FindTarget(SceneObject& from, std::string_view name) {
    if (name.empty()) return &from;
    const std::size_t slash = name.find('/');
    SceneObject* first = from.FindDescendant(name.substr(0, slash));
    return first && slash != name.npos ? FindTarget(*first, name.substr(slash + 1)) : first;
}

Puppet::Puppet(const Controller& controller, SceneObject& object)
    : controller(controller), renderer(object.GetComponent<render::ModelRenderer>()) {
    for (const std::string& name : controller.targets) {
        Target& target = targets.emplace_back();
        // A model group wins over an object of the same name; the scene is searched only when
        // there is no such group.
        target.isGroup = renderer && renderer->Group(name);
        if (!target.isGroup) target.object = FindTarget(object, name);
        // shown starts out equal to rest, so the first MoveObject takes a difference as a change
        // made since this moment.
        if (target.object) target.rest = target.shown = target.object->LocalPose();
    }
    for (const Controller::Channel& channel : controller.channels) {
        const Target& target = targets[channel.target];
        Value& value = values.emplace_back();
        // Scales are multiplied, so their neutral value is 1, not 0.
        if (IsScale(channel.property)) value.rest = 1;
        if (channel.property == Property::Visible && target.isGroup) {
            value.rest = renderer->Group(controller.targets[channel.target])->visible ? 1 : 0;
        }
        if (channel.property == Property::Field && target.object) {
            // A field's rest is read only here. Unlike an object's pose, a value that the game
            // writes later is replaced by the next pose.
            value.field = FindNumber(*target.object, channel.field);
            if (value.field) value.rest = *value.field;
        }
    }
}

void Puppet::BeginPose() {
    for (Value& value : values) value.now = value.rest;
}

void Puppet::Add(const Controller::Clip& clip, Micros time, float weight) {
    // A looping clip of 2 seconds at time 5 is sampled at second 1. Without a loop the time runs
    // on, and the curve holds its last value.
    const float seconds = ToSeconds(clip.loops ? time % clip.length : time);
    for (const Controller::Track& track : clip.tracks) {
        Value& value = values[track.channel];
        // Adds the distance from rest, so the weights need not sum to 1. With rest 1 and two clips
        // at 3 and 2, each weighing 0.5, the result is 1 + 1 + 0.5 = 2.5.
        value.now += (track.curve.At(seconds) - value.rest) * weight;
    }
}

void Puppet::EndPose() {
    // Apply multiplies scales into the offset, so without this reset the factors would pile up
    // from pose to pose.
    for (Target& target : targets) target.offset = {};
    // Several channels may share a target, so all of them are applied before anything moves.
    for (std::size_t i = 0; i < values.size(); ++i) Apply(controller.channels[i], values[i]);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].isGroup) MoveGroup(controller.targets[i], targets[i].offset);
        if (targets[i].object) MoveObject(targets[i]);
    }
}

// A pose without clips. It also writes the fields back to the values found by the constructor.
void Puppet::Rest() {
    BeginPose();
    EndPose();
}

void Puppet::Apply(const Controller::Channel& channel, const Value& value) {
    Target& target = targets[channel.target];
    Offset& offset = target.offset;
    switch (channel.property) {
        case Property::X:
            offset.position.x = value.now;
            break;
        case Property::Y:
            offset.position.y = value.now;
            break;
        case Property::Z:
            offset.position.z = value.now;
            break;
        case Property::Pitch:
            offset.angles.x = value.now;
            break;
        case Property::Yaw:
            offset.angles.y = value.now;
            break;
        case Property::Roll:
            offset.angles.z = value.now;
            break;
        case Property::Scale:
            // The scale properties combine in any order: Scale 2 with ScaleX 3 gives 6 along x and
            // 2 along y and z.
            offset.scale = offset.scale * value.now;
            break;
        case Property::ScaleX:
            offset.scale.x *= value.now;
            break;
        case Property::ScaleY:
            offset.scale.y *= value.now;
            break;
        case Property::ScaleZ:
            offset.scale.z *= value.now;
            break;
        case Property::Visible:
            // Visibility cannot blend, so the weighted sum switches it, and exactly 0.5 is hidden.
            offset.visible = value.now > 0.5f;
            break;
        case Property::Field:
            if (value.field && target.object) *value.field = value.now;
            break;
    }
}

void Puppet::MoveGroup(const std::string& name, const Offset& offset) {
    // Looked up by name for each pose, not kept. A group without a Visible channel keeps the
    // visibility it has now.
    render::GroupOffset* group = renderer ? renderer->Group(name) : nullptr;
    if (!group) return;
    *group = {offset.position, Rotation::Euler(offset.angles), offset.scale,
              offset.visible.value_or(group->visible)};
}

void Puppet::MoveObject(Target& target) {
    const Pose& found = target.object->LocalPose();
    // Suppose x rests at 2 and an offset of 3 showed it at 5. If the game has since set it to 7,
    // then 7 becomes the rest and an offset of 3 now shows 10. Still at 5, it matches shown and
    // the rest stays 2.
    KeepChange(found.position, target.shown.position, target.rest.position);
    KeepChange(found.rotation, target.shown.rotation, target.rest.rotation);
    KeepChange(found.scale, target.shown.scale, target.rest.scale);
    target.shown = {target.rest.position + target.offset.position,
                    target.rest.rotation * Rotation::Euler(target.offset.angles),
                    Scale(target.rest.scale, target.offset.scale)};
    target.object->SetLocalPose(target.shown);
}

void Puppet::Validate(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Controller::Channel& channel = controller.channels[i];
        const Target& target = targets[channel.target];
        const std::string& name = controller.targets[channel.target];
        if (std::ranges::count(controller.optionalTargets, name) > 0) continue;
        // Visible needs a model group, because MoveObject makes no use of offset.visible.
        const bool found = channel.property == Property::Field ? values[i].field != nullptr
                           : channel.property == Property::Visible
                               ? target.isGroup
                               : target.isGroup || target.object;
        if (!found) {
            problems.push_back(
                fmt::format("{} finds no '{}.{}' to move", controller.name, name, channel.field));
        }
    }
}

}  // namespace zq::animation
