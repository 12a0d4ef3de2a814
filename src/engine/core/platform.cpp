/*
 * Owns the devices in the order of their adoption and finds them through a table indexed by type
 * slot, where one device may fill several entries. The table holds bare pointers, so entries are
 * cleared before their device is destroyed.
 */
#include "engine/core/platform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zq {
namespace {
thread_local Platform* current = nullptr;
}  // namespace

Micros ToMicros(float seconds) { return std::llround(double(seconds) * kMicrosPerSecond); }

Platform* CurrentPlatform() { return current; }
void SetCurrentPlatform(Platform* platform) { current = platform; }

Platform::~Platform() {
    while (!devices.empty()) {
        // While a device is being destroyed, lookups here no longer find it but still find those
        // adopted before it.
        std::ranges::replace(byType, devices.back().get(), nullptr);
        devices.pop_back();
    }
}

void Platform::Adopt(std::size_t slot, std::unique_ptr<Device> device) {
    if (Device* earlier = slot < byType.size() ? byType[slot] : nullptr) {
        std::ranges::replace(byType, earlier, nullptr);
        std::erase_if(devices, [&](const auto& held) { return held.get() == earlier; });
    }
    Index(slot, device.get());
    devices.push_back(std::move(device));
}

void Platform::Index(std::size_t slot, Device* device) {
    // Skipped slots are filled with null, which Find reports as no device.
    if (slot >= byType.size()) byType.resize(slot + 1);
    byType[slot] = device;
}

void Platform::ThrowMissing(const std::type_info& type) {
    throw std::logic_error(std::string("the platform has no device ") + type.name());
}

}  // namespace zq
