#pragma once

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

/// Lets content use a component by its class name. Write it once, in the class's own source file
/// and namespace. A class that derives from another component names that one too, and so has its
/// fields: `REGISTER_COMPONENT(Napalm, SupportArmy)`.
#define REGISTER_COMPONENT(Type, ...) REGISTER_COMPONENT_AS(#Type, Type __VA_OPT__(, ) __VA_ARGS__)
/// The same under another name, for a class whose own is taken.
#define REGISTER_COMPONENT_AS(name, Type, ...)     \
    [[maybe_unused]] const bool kComponent##Type = \
        ::zq::RegisterComponent<Type __VA_OPT__(, ) __VA_ARGS__>(name);

namespace zq {

/// All that the engine knows about one class of component.
struct ComponentType {
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type);
    static std::vector<const ComponentType*> All();

    /// Is `other`, or derives from it.
    bool Is(const std::type_info& other) const;
    /// Where a component of this class keeps a field of `record`.
    void* Address(Component& component, const FieldInfo& field) const {
        return field.address(toRecord(&component));
    }

    std::string_view name;
    const std::type_info* type;
    const std::type_info* baseType;
    std::unique_ptr<Component> (*make)() = nullptr;  ///< None for an abstract class.
    void (*describe)(RecordInfo&) = nullptr;
    void* (*toRecord)(Component*) = nullptr;
    void* (*toBaseRecord)(void*) = nullptr;
    bool (*claimInstance)(Component&) = nullptr;
    bool isPersistent = false;
    bool hasUpdate = false;
    bool hasFixedUpdate = false;

    const ComponentType* base = nullptr;
    RecordInfo record;  ///< Its bases' declarations included.
};

/// Only before `main`; from then on the list is fixed.
void AddComponentType(ComponentType type);

template <class T, class Base = Component>
bool RegisterComponent(std::string_view name) {
    ComponentType type{name, &typeid(T), &typeid(Base)};
    if constexpr (std::is_default_constructible_v<T>) {
        type.make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    if constexpr (Described<T>) {
        type.describe = [](RecordInfo& record) {
            Fields<T> fields(record);
            T::Describe(fields);
        };
    }
    type.toRecord = [](Component* component) -> void* { return static_cast<T*>(component); };
    type.toBaseRecord = [](void* own) -> void* { return static_cast<Base*>(static_cast<T*>(own)); };
    if constexpr (std::derived_from<T, Single<T>>) {
        type.claimInstance = [](Component& own) { return Provide<T>(static_cast<T&>(own)); };
    }
    type.isPersistent = std::derived_from<T, Persistent<T>>;
    // An override has another type than the empty hook, or is private.
    type.hasUpdate = !requires {
        { &T::Update } -> std::same_as<void (Component::*)(float)>;
    };
    type.hasFixedUpdate = !requires {
        { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
    };
    AddComponentType(std::move(type));
    return true;
}

/// The objects of one copy of a template, in the template's order.
struct Links {
    std::span<SceneObject* const> objects;
};

/// The index of the object that a field names, or -1 after reporting why there is none. With
/// `accepts`, the object must have a component that passes it.
int ResolveLink(const DataNode& path, ContentReader& reader, bool (*accepts)(const Component&));

/// A link names an object of the same template: the nearest of that name, looking below the
/// component's own object first and then from each ancestor in turn. "Popup/Title" narrows it
/// down; "." is the own object and ".." its parent.
template <class T>
struct FieldCodec<Ref<T>> {
    static Setter Parse(const DataNode& node, ContentReader& reader) {
        bool (*accepts)(const Component&) = nullptr;
        if constexpr (std::is_same_v<T, Component>) {
            accepts = [](const Component&) { return true; };
        } else if constexpr (!std::is_same_v<T, SceneObject>) {
            accepts = [](const Component& other) {
                return dynamic_cast<const T*>(&other) != nullptr;
            };
        }
        const int index = ResolveLink(node, reader, accepts);
        if (index < 0) return {};
        return [index](void* target, const Links* links) {
            SceneObject* object = links->objects[std::size_t(index)];
            if constexpr (std::is_same_v<T, SceneObject>) {
                *static_cast<Ref<T>*>(target) = object;
            } else {
                *static_cast<Ref<T>*>(target) = {object->GetComponent<T>(), object->Life()};
            }
        };
    }
};

/// "Object.Operation" or "Object.Operation(argument)". Without an object it is the nearest one that
/// has the operation, from the own object upward.
template <>
struct FieldCodec<Action> {
    static Setter Parse(const DataNode& node, ContentReader& reader);
};

}  // namespace zq
