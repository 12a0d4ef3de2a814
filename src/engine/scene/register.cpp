/*
 * Collects component classes in a table by name, then answers lookups by name or by C++ type. The
 * first lookup builds the one Registry, which links each class to its base and fills in inherited
 * declarations, so a class added after that would stay incomplete.
 */
#include "engine/scene/register.h"

#include <map>
#include <stdexcept>
#include <typeindex>

namespace zq {
namespace {

// The static is made on the first call, so registrations in different source files may run in
// whatever order they come.
std::map<std::string_view, ComponentType>& Registered() {
    static std::map<std::string_view, ComponentType> types;
    return types;
}

/// The registered classes, completed with their bases' declarations on first use.
class Registry {
public:
    static const Registry& Get() {
        static const Registry registry;
        return registry;
    }

    const std::map<std::string_view, ComponentType>& byName = Registered();
    std::map<std::type_index, ComponentType*> byType;

private:
    Registry() {
        // Every type is entered before the first is completed, because a base may sort after its
        // subclass: Napalm has to find SupportArmy before the loop gets there.
        for (auto& [name, type] : Registered()) byType[*type.type] = &type;
        for (auto& [name, type] : Registered()) Complete(type);
    }

    void Complete(ComponentType& type) {
        // A filled record is done, and describing it again would run its declarations twice. An
        // empty one is rebuilt, with the same result.
        if (!type.record.fields.empty() || !type.record.actions.empty()) return;
        type.record = {};
        if (*type.baseType != typeid(Component)) {
            const auto base = byType.find(*type.baseType);
            if (base == byType.end()) {
                throw std::logic_error(fmt::format("the base of {} is not registered", type.name));
            }
            Complete(*base->second);
            type.base = base->second;
            type.record.Inherit(type.base->record, type.toBaseRecord);
        }
        if (type.describe) type.describe(type.record);
    }
};

}  // namespace

void AddComponentType(ComponentType type) {
    // Taken before the move, so the message below can still use it.
    const std::string_view name = type.name;
    if (!Registered().try_emplace(name, std::move(type)).second) {
        throw std::logic_error(fmt::format("two components are named {}", name));
    }
}

const ComponentType* ComponentType::Find(std::string_view name) {
    const auto& types = Registry::Get().byName;
    const auto found = types.find(name);
    return found == types.end() ? nullptr : &found->second;
}

const ComponentType* ComponentType::Find(const std::type_info& type) {
    const auto& types = Registry::Get().byType;
    const auto found = types.find(type);
    return found == types.end() ? nullptr : found->second;
}

std::vector<const ComponentType*> ComponentType::All() {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : Registry::Get().byName) all.push_back(&type);
    return all;
}

bool ComponentType::Is(const std::type_info& other) const {
    return *type == other || (base && base->Is(other));
}

}  // namespace zq
