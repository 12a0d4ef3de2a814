#include "engine/online/room_service.h"

#include <algorithm>

#include "engine/scene/app.h"

namespace zq::online {
namespace {

/// Far more than a scene load lets pile up. A peer that calls into the void gets no more room.
constexpr std::size_t kMostHeldCalls = 256;

}  // namespace

void RoomService::Listen(int endpoint, const Tracked& owner, CallHandler handler) {
    std::erase_if(listeners, [&](const Listener& old) { return old.endpoint == endpoint; });
    listeners.push_back({endpoint, owner.Life(), std::move(handler)});
}

void RoomService::Receive(RemoteCall call) {
    if (held.size() < kMostHeldCalls || FindListener(call.endpoint))
        held.push_back(std::move(call));
    DeliverHeldCalls();
}

void RoomService::DeliverHeldCalls() {
    // A handler may listen, go or leave the room, so each call is looked for afresh.
    const auto isAwaited = [this](const RemoteCall& call) {
        return FindListener(call.endpoint) != nullptr;
    };
    for (auto next = std::ranges::find_if(held, isAwaited); next != held.end();
         next = std::ranges::find_if(held, isAwaited)) {
        const RemoteCall call = std::move(*next);
        held.erase(next);
        const CallHandler handler = FindListener(call.endpoint)->handler;
        App::Current().Run([&] { handler(call); });
    }
}

const RoomService::Listener* RoomService::FindListener(int endpoint) const {
    const auto found = std::ranges::find(listeners, endpoint, &Listener::endpoint);
    return found != listeners.end() && found->owner.Alive() ? &*found : nullptr;
}

}  // namespace zq::online
