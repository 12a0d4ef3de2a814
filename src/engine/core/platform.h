#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/type_slot.h"

namespace zq {

/// A span or an instant of time.
using Micros = std::int64_t;
inline constexpr Micros kMicrosPerSecond = 1'000'000;

/// To the nearest microsecond.
Micros ToMicros(float seconds);
constexpr float ToSeconds(Micros micros) { return float(double(micros) / kMicrosPerSecond); }

/// A piece of the machine or an outside service, as the engine sees it. The engine declares each
/// kind as an interface, and a platform implements it.
class Device {
public:
    virtual ~Device() = default;

    /// First thing in a frame: hands over what has arrived since the last one. Each callback into
    /// the game goes through `App::Run`.
    virtual void Deliver() {}
    /// Last thing in a frame, when the scene is as it will be seen.
    virtual void Present() {}
};

class Clock : public Device {
public:
    /// From any fixed origin; never goes back.
    virtual Micros Monotonic() const = 0;
    /// The wall clock, since 1970-01-01 UTC.
    virtual Micros Unix() const = 0;
};

/// The devices of one phone, each known by its interface.
class Platform {
public:
    Platform() = default;
    Platform(Platform&&) = default;
    /// Devices go in the reverse of the order in which they came.
    ~Platform();

    /// `Add<Clock, SteadyClock>(...)` makes a device. It is found under both types, and takes the
    /// place of an earlier one with the same interface.
    template <class Interface, class Concrete = Interface, class... Args>
    Concrete& Add(Args&&... args) {
        auto device = std::make_unique<Concrete>(std::forward<Args>(args)...);
        Concrete& made = *device;
        Add<Interface>(std::unique_ptr<Interface>(std::move(device)));
        Index(TypeSlot<Concrete>(), &made);
        return made;
    }
    template <class Interface>
    Interface& Add(std::unique_ptr<Interface> device) {
        Interface& added = *device;
        Adopt(TypeSlot<Interface>(), std::move(device));
        return added;
    }

    template <class T>
    T* Find() const {
        const std::size_t slot = TypeSlot<T>();
        return slot < byType.size() ? static_cast<T*>(byType[slot]) : nullptr;
    }
    /// Throws when the platform has no such device.
    template <class T>
    T& Get() const {
        T* device = Find<T>();
        if (!device) ThrowMissing(typeid(T));
        return *device;
    }

    const std::vector<std::unique_ptr<Device>>& Devices() const { return devices; }

private:
    void Adopt(std::size_t slot, std::unique_ptr<Device> device);
    void Index(std::size_t slot, Device* device);
    [[noreturn]] static void ThrowMissing(const std::type_info& type);

    std::vector<std::unique_ptr<Device>> devices;
    std::vector<Device*> byType;
};

/// The platform of the App that is running on this thread, or none.
Platform* CurrentPlatform();
/// Only the App calls this, as it starts and stops running.
void SetCurrentPlatform(Platform* platform);

/// A device of the running App.
template <class T>
T& GetDevice() {
    return CurrentPlatform()->Get<T>();
}
template <class T>
T* FindDevice() {
    const Platform* platform = CurrentPlatform();
    return platform ? platform->Find<T>() : nullptr;
}

}  // namespace zq
