#pragma once

#include "engine/scene/component.h"

namespace zq::units {

/// Something that acts once in every simulation step.
class IFixedUpdateTick {
public:
    virtual void FixedUpdateTick() = 0;

protected:
    ~IFixedUpdateTick() = default;

private:
    friend class FixedUpdateTickManager;
    int registrations = 0;
};

/// The tick list of the simulation step: the match timer, field objects and projectiles in the
/// order in which they registered, and after them the checks that look at the outcome.
class FixedUpdateTickManager final : public Component, public Single<FixedUpdateTickManager> {
public:
    /// Ticks the component until its object is hidden or gone. Registering again replaces the
    /// earlier entry, so the order never depends on which projectile a pool happened to reuse.
    template <class T>
    void AddTickObject(T& component) {
        IFixedUpdateTick& tick = component;
        objects.push_back({component, &tick, ++tick.registrations});
    }
    /// Ticks the component after all the objects, for as long as it exists.
    template <class T>
    void AddFixedUpdateTick(T& component) {
        fixedUpdateTicks.emplace_back(&component, component.Life());
    }

    void TickAllObjects();
    void RemoveDisabledObjects();

private:
    struct Entry {
        bool IsCurrent() const;

        Ref<Component> owner;
        IFixedUpdateTick* tick;
        int registration;
    };

    std::vector<Entry> objects;
    std::vector<Ref<IFixedUpdateTick>> fixedUpdateTicks;
};

}  // namespace zq::units
