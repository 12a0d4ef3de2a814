#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace zq {

class Component;
class World;
struct Template;

/// A named place in the scene's tree, which does whatever its components do. Its parent owns it:
/// hold it in a `Ref`, and use a plain pointer only until the running callback returns.
class SceneObject final : public Tracked {
public:
    ~SceneObject();

    /// Differs between the two phones, so no rule of the battle may read it.
    int Id() const { return id; }
    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }

    bool ActiveSelf() const { return activeSelf; }
    /// Itself and all its ancestors are active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);
    /// `Destroy` has been called, and the object goes when the running callback returns.
    bool IsDoomed() const { return doomed; }

    /// None for an object at the top of the scene.
    SceneObject* Parent() const { return parent && parent->parent ? parent : nullptr; }
    /// Makes this the last child of `newParent`, or with none a top object.
    void SetParent(SceneObject* newParent, bool keepWorldPose = true);
    /// Walk by index where the loop may add or remove children.
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }
    int ChildCount() const { return int(children.size()); }
    SceneObject& Child(int index) const { return *children.at(std::size_t(index)); }
    int SiblingIndex() const;
    void SetAsLastSibling();
    /// A direct child, or with slashes a child's child: "Zones/Left".
    SceneObject* FindChild(std::string_view path) const;
    /// The first object of that name below this one, children before grandchildren.
    SceneObject* FindDescendant(std::string_view wanted) const;
    /// Changes whenever something at or below this object is added, removed, reordered, shown,
    /// hidden, enabled or disabled; for caches of a subtree.
    std::uint32_t TreeVersion() const { return treeVersion; }

    const Pose& LocalPose() const { return local; }
    Vector3 LocalPosition() const { return local.position; }
    const Rotation& LocalRotation() const { return local.rotation; }
    Vector3 LocalScale() const { return local.scale; }
    void SetLocalPose(const Pose& pose) { EditPose() = pose; }
    void SetLocalPosition(Vector3 position) { EditPose().position = position; }
    void SetLocalRotation(const Rotation& rotation) { EditPose().rotation = rotation; }
    void SetLocalScale(Vector3 scale) { EditPose().scale = scale; }

    Pose WorldPose() const;
    Vector3 Position() const;
    Rotation GetRotation() const;
    Vector3 Forward() const { return GetRotation().forward; }
    void SetPosition(Vector3 position);
    void SetRotation(const Rotation& rotation);
    /// Nothing happens when the point is the object's own position.
    void LookAt(Vector3 point);

    /// The pose to draw: what a fixed step moved is shown between its last two steps.
    Pose DrawnPose() const;
    Pose DrawnLocalPose() const;
    /// What this fixed step does to the pose is a jump, not to be drawn as a glide.
    void SkipInterpolation();

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    /// The first component that is a `T`, which may be an interface. This searches, so a hot loop
    /// keeps the result.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (T* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
    /// This object's own first, then its ancestors'.
    template <class T>
    T* GetComponentInParent() const {
        T* own = GetComponent<T>();
        return own || !parent ? own : parent->GetComponentInParent<T>();
    }
    /// Those of this object and of all below it, in tree order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Collect(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        const std::vector<T*> all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(typeid(T)));
    }

private:
    friend class Component;
    friend class World;

    SceneObject(World& world, std::string name);

    Component& AddComponent(const std::type_info& type);
    Pose& EditPose();
    void MoveUnder(SceneObject& newParent);
    std::unique_ptr<SceneObject> Detach();
    void NoteTreeChange();
    void RefreshActivity();
    void SpreadActivity();
    void RefreshComponents();

    template <class T>
    void Collect(std::vector<T*>& found, bool includeInactive) const {
        for (const auto& component : components) {
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (const auto& child : children) {
            if (includeInactive || child->activeSelf) child->Collect(found, includeInactive);
        }
    }

    World& world;
    SceneObject* parent = nullptr;  ///< A top object's is the world's hidden root.
    Pose local;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool doomed = false;
    bool keptAcrossScenes = false;
    int id = 0;
    std::uint32_t treeVersion = 0;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    std::string name;
    std::string tag;

    Pose beforeStep;  ///< The pose before fixed step `movedInStep` changed it.
    std::int64_t movedInStep = -1;
    std::int64_t jumpedInStep = -1;
};

/// What `Instantiate` appends to the template's name.
inline constexpr std::string_view kCopyMark = "#";

/// Copies a template into the scene. Its components are created at once and start when the running
/// callback has returned. The template's own pose is kept, relative to `parent`.
SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);
/// The same at a world position, with the given world rotation or the template's own.
SceneObject& Instantiate(const Template& source, Vector3 position, SceneObject* parent = nullptr);
SceneObject& Instantiate(const Template& source, Vector3 position, const Rotation& rotation,
                         SceneObject* parent = nullptr);
/// An object without components.
SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

/// The object and all below it go when the running callback has returned.
void Destroy(SceneObject& object);
void Destroy(const Ref<SceneObject>& object);  ///< Nothing happens for an empty handle.
void DestroyAfter(SceneObject& object, float seconds);
void DestroyChildren(SceneObject& object);
/// Makes it a top object that outlives scene loads.
void KeepAcrossScenes(SceneObject& object);

/// The hidden parent of the scene's top objects, to search everything from.
const SceneObject& SceneRoot();

}  // namespace zq
