#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace zq {

/// Tells whether one thing still exists: a slot, and the generation that the slot had when the
/// thing was made. Slots belong to the App, so a lifetime must not be asked after its App is gone.
struct Lifetime {
    std::uint32_t* slot = nullptr;
    std::uint32_t generation = 0;

    bool Alive() const { return slot && *slot == generation; }
};

/// Something that handles can point to and that subscriptions can belong to.
class Tracked {
public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    Lifetime Life() const { return life; }

protected:
    Tracked() = default;
    ~Tracked() = default;

    Lifetime life;
};

[[noreturn]] void ThrowEmptyRef();

/// A checked handle: it reads as empty once its target is gone. Going through an empty one throws,
/// which ends the running callback with an error in the log.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target(target), life(target ? target->Life() : Lifetime{}) {}
    Ref(T& target) : Ref(&target) {}
    /// For an interface that `owner` implements.
    Ref(T* target, Lifetime owner) : target(target), life(owner) {}
    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
        : target(other.Get()), life(other.Life()) {}

    T* Get() const { return life.Alive() ? target : nullptr; }
    Lifetime Life() const { return life; }
    explicit operator bool() const { return life.Alive(); }
    T* operator->() const {
        if (!life.Alive()) ThrowEmptyRef();
        return target;
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target = nullptr;
    Lifetime life;
};

/// Wraps a callback so that it does nothing once `owner` is gone.
template <class Callback>
auto WhileAlive(const Tracked& owner, Callback callback) {
    return [life = owner.Life(),
            callback = static_cast<Callback&&>(callback)](auto&&... args) mutable {
        if (life.Alive()) callback(static_cast<decltype(args)>(args)...);
    };
}

}  // namespace zq
