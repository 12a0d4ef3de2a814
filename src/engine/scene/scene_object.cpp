/*
 * Maintains the tree of scene objects: who owns whom, which objects are active, and where each one
 * stands and is drawn. A parent owns its children, and its pose and activity reach down to them. A
 * change of activity or parent first updates the tree and its flags, and only then lets components
 * react. The free functions at the end build, place and remove objects in the running World.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace zq {

SceneObject::SceneObject(World& world, std::string name) : world(world), name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    // An object that appears is drawn where it is, not sliding from where it was before the step.
    if (active) SkipInterpolation();
    NoteTreeChange();
    RefreshActivity();
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    SceneObject& target = newParent ? *newParent : world.Root();
    if (keepWorldPose) {
        const Pose own = WorldPose();
        const Pose outer = target.WorldPose();
        // Solves outer * local = own for the new local pose, so both world poses must be read
        // before the move. The scale is divided by the outer one: a world scale of 3 under a
        // parent of scale 2 becomes 1.5.
        local = {outer.ToInner(own.position), outer.rotation.Inverse() * own.rotation,
                 Pose{.scale = outer.scale}.ToInner(own.scale)};
    }
    SkipInterpolation();
    MoveUnder(target);
    RefreshActivity();
}

int SceneObject::SiblingIndex() const {
    // Needs a parent, so it must not be called on the root or on a detached object.
    const auto& siblings = parent->children;
    return int(std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get) -
               siblings.begin());
}

// Detaching and appending again moves the object to the end: A, B, C becomes B, C, A when called
// on A.
void SceneObject::SetAsLastSibling() { MoveUnder(*parent); }

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (const auto& child : children) {
        // Only the first child of a name is followed. For "Popup/Title", a second Popup is not
        // tried when the first has no Title.
        if (child->name != path.substr(0, slash)) continue;
        return slash == path.npos ? child.get() : child->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view wanted) const {
    // Searches level by level, so the match nearest to this object wins; the object itself is not
    // tested. The queue grows during the loop, which is why it is walked by index.
    std::vector<const SceneObject*> queue{this};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (const auto& child : queue[i]->children) {
            if (child->name == wanted) return child.get();
            queue.push_back(child.get());
        }
    }
    return nullptr;
}

Pose SceneObject::WorldPose() const { return Parent() ? parent->WorldPose() * local : local; }

Vector3 SceneObject::Position() const {
    Vector3 position = local.position;
    for (const SceneObject* outer = Parent(); outer; outer = outer->Parent()) {
        position = outer->local.ToOuter(position);
    }
    return position;
}

Rotation SceneObject::GetRotation() const {
    return Parent() ? parent->GetRotation() * local.rotation : local.rotation;
}

void SceneObject::SetPosition(Vector3 position) {
    SetLocalPosition(Parent() ? parent->WorldPose().ToInner(position) : position);
}

void SceneObject::SetRotation(const Rotation& rotation) {
    SetLocalRotation(Parent() ? parent->GetRotation().Inverse() * rotation : rotation);
}

void SceneObject::LookAt(Vector3 point) {
    const Vector3 way = point - Position();
    // A point at the object's own position gives no direction, so the rotation stays as it is.
    if (way.Normalized() != Vector3{}) SetRotation(Rotation::Facing(way));
}

Pose SceneObject::DrawnPose() const {
    // Each level is blended by itself, so a child that did not move still follows a moving parent
    // smoothly.
    return Parent() ? parent->DrawnPose() * DrawnLocalPose() : DrawnLocalPose();
}

Pose SceneObject::DrawnLocalPose() const {
    const World::StepState& step = world.step;
    // Only a pose changed in the current step, without a jump, is blended. With x going from 2 to
    // 4 and a fraction of 0.25, it is drawn at 2.5.
    if (movedInStep != step.number || jumpedInStep == step.number) return local;
    return {Lerp(beforeStep.position, local.position, step.fraction),
            Rotation::Blend(beforeStep.rotation, local.rotation, step.fraction),
            Lerp(beforeStep.scale, local.scale, step.fraction)};
}

void SceneObject::SkipInterpolation() { jumpedInStep = world.step.number; }

Pose& SceneObject::EditPose() {
    // Call this before changing the pose, since it saves the old one. A change outside a step
    // drops the blend and shows at once. Within a step only the first change saves: if x goes from
    // 2 to 3 and then to 4, the blend still starts at 2.
    if (!world.step.running) {
        movedInStep = -1;
    } else if (movedInStep != world.step.number) {
        movedInStep = world.step.number;
        beforeStep = local;
    }
    return local;
}

Component& SceneObject::AddComponent(const std::type_info& type) {
    return world.AddComponent(*this, type);
}

void SceneObject::MoveUnder(SceneObject& newParent) {
    newParent.children.push_back(Detach());
    parent = &newParent;
    // Detach has counted the change for the old ancestors; this counts it for the new ones.
    NoteTreeChange();
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    // Must come before the parent is cleared, or the old ancestors would not learn of the change.
    NoteTreeChange();
    const auto place = parent->children.begin() + SiblingIndex();
    std::unique_ptr<SceneObject> self = std::move(*place);
    parent->children.erase(place);
    parent = nullptr;
    // The result is the object's only owner, so dropping it destroys the object.
    return self;
}

void SceneObject::NoteTreeChange() {
    // A change counts for the object and all its ancestors, so one number tells whether anything
    // in a whole subtree has changed.
    for (SceneObject* object = this; object; object = object->parent) ++object->treeVersion;
}

// All flags are right before the first component hears of the change.
void SceneObject::RefreshActivity() {
    // An object that stays inactive is looked at all the same: its parent may be hiding just now,
    // and will no longer come to a child that a hook has switched off or moved away.
    if (activeInHierarchy && activeSelf && parent->activeInHierarchy) return;
    SpreadActivity();
    RefreshComponents();
}

void SceneObject::SpreadActivity() {
    activeInHierarchy = activeSelf && parent->activeInHierarchy;
    for (const auto& child : children) {
        // A child that is switched off stays inactive whatever its parent does, and so does all
        // below it.
        if (child->activeSelf) child->SpreadActivity();
    }
}

void SceneObject::RefreshComponents() {
    // By index and with the size read afresh, because a hook may add components while this runs.
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->Refresh();
    for (std::size_t i = 0; i < children.size();) {
        SceneObject* child = children[i].get();
        if (child->activeSelf) child->RefreshComponents();
        // A child that moved away has left its place to the next one.
        if (i < children.size() && children[i].get() == child) ++i;
    }
}

SceneObject& Instantiate(const Template& source, SceneObject* parent) {
    World& world = World::Current();
    return world.Admit(world.Build(source), parent);
}

SceneObject& Instantiate(const Template& source, Vector3 position, SceneObject* parent) {
    // The template's rotation counts as a world rotation here, so a turned parent does not turn
    // the new object.
    return Instantiate(source, position, source.objects.front().pose.rotation, parent);
}

SceneObject& Instantiate(const Template& source, Vector3 position, const Rotation& rotation,
                         SceneObject* parent) {
    World& world = World::Current();
    SceneObject& object = world.Build(source);
    // The object is placed before Admit puts it under its parent, so the world position is
    // converted here. Under an unturned parent at x = 10 with scale 2, a world x of 14 becomes a
    // local 2.
    object.SetLocalPosition(parent ? parent->WorldPose().ToInner(position) : position);
    object.SetLocalRotation(parent ? parent->GetRotation().Inverse() * rotation : rotation);
    return world.Admit(object, parent);
}

SceneObject& CreateObject(std::string name, SceneObject* parent) {
    World& world = World::Current();
    return world.Admit(world.BuildEmpty(std::move(name)), parent);
}

void Destroy(SceneObject& object) { World::Current().Doom(object); }

void Destroy(const Ref<SceneObject>& object) {
    if (object) Destroy(*object);
}

void DestroyAfter(SceneObject& object, float seconds) {
    // The call is tied to the object's life, so it lapses if the object goes first and the
    // captured reference is not used after that.
    World::Current().scheduler.Call(object.Life(), ToMicros(seconds), 0,
                                    [&object] { Destroy(object); });
}

void DestroyChildren(SceneObject& object) {
    // This walks the parent's own list, so it relies on Destroy leaving each child in place until
    // destroyed objects are removed later.
    for (const auto& child : object.Children()) Destroy(*child);
}

void KeepAcrossScenes(SceneObject& object) { World::Current().Keep(object); }

const SceneObject& SceneRoot() { return World::Current().Root(); }

}  // namespace zq
