#include "server/net/gate.h"

#include <algorithm>
#include <utility>

namespace zq::server {
namespace {

using namespace std::chrono_literals;

/// A long message counts as several, or one player could drown the other within the rate.
constexpr std::int64_t kBytesPerRoomMessage = 512;
constexpr std::size_t kFewestVisitorsSwept = 1024;
/// Files that are no connection: the database and its log, the listener, the event loop's own, and
/// a connection that is being turned away.
constexpr std::int64_t kFewestSpareFiles = 64;

int CapacityOf(const Limits& limits, std::int64_t files) {
    const std::int64_t spare = std::max(kFewestSpareFiles, files / 10);
    return static_cast<int>(std::clamp<std::int64_t>(files - spare, 1, limits.connections));
}

}  // namespace

bool Gate::Allowance::Spend(std::int64_t cost, std::int64_t amount, Clock::duration period) {
    const Clock::time_point now = Clock::now();
    const Clock::time_point until = std::max(spentUntil, now) + period * cost / amount;
    if (until > now + period) return false;
    spentUntil = until;
    return true;
}

Gate::Gate(const Limits& limits, std::int64_t files)
    : limits(limits), capacity(CapacityOf(limits, files)) {}

std::shared_ptr<Gate::Pass> Gate::Admit(const std::string& address, bool isLoopback) {
    if (connections >= capacity && waiting.empty()) return nullptr;
    if (visitors.size() >= nextSweepSize) ForgetIdleVisitors();
    Visitor& visitor = visitors[address];
    const bool isSpared = isLoopback && !limits.limitLoopback;
    if (!isSpared && visitor.connections >= limits.connectionsPerAddress) return nullptr;
    if (connections >= capacity) {
        Pass& oldest = *waiting.front();
        const std::function<void()> end = std::move(oldest.end);
        // It no longer counts, although it is only destroyed once its handlers have run.
        oldest.Release();
        end();
    }
    return std::make_shared<Pass>(*this, visitor, isSpared);
}

void Gate::ForgetIdleVisitors() {
    std::erase_if(visitors, [](const auto& entry) {
        const Visitor& visitor = entry.second;
        return visitor.connections == 0 && visitor.requests.IsWhole() && visitor.logins.IsWhole() &&
               visitor.roomBytes.IsWhole();
    });
    nextSweepSize = std::max(kFewestVisitorsSwept, 2 * visitors.size());
}

Gate::Pass::Pass(Gate& gate, Visitor& visitor, bool isSpared)
    : gate(gate), visitor(visitor), isSpared(isSpared) {
    ++gate.connections;
    ++visitor.connections;
}

Gate::Pass::~Pass() { Release(); }

void Gate::Pass::Release() {
    TakeRequest();
    if (std::exchange(isReleased, true)) return;
    --gate.connections;
    --visitor.connections;
}

void Gate::Pass::AwaitRequest(std::function<void()> ending) {
    if (isReleased) return;
    end = std::move(ending);
    if (!place) place = gate.waiting.insert(gate.waiting.end(), this);
}

void Gate::Pass::TakeRequest() {
    if (place) gate.waiting.erase(*std::exchange(place, std::nullopt));
    end = nullptr;
}

bool Gate::Pass::AllowsRequest(bool isLogin) {
    // A connection that made room for another may still have a request in hand.
    if (isReleased) return false;
    if (isSpared) return true;
    return visitor.requests.Spend(1, gate.limits.requestsPerSecond, 1s) &&
           (!isLogin || visitor.logins.Spend(1, gate.limits.loginsPerMinute, 1min));
}

bool Gate::Pass::AllowsRoomMessage() { return AllowsRoomBytes(kBytesPerRoomMessage); }

bool Gate::Pass::AllowsRoomBytes(std::size_t bytes) {
    const std::int64_t perSecond = kBytesPerRoomMessage * gate.limits.roomMessagesPerSecond;
    // Ten seconds' worth may come at once, as it does after the network has hung for a moment.
    if (isReleased) return false;
    return isSpared ||
           visitor.roomBytes.Spend(static_cast<std::int64_t>(bytes), 10 * perSecond, 10s);
}

}  // namespace zq::server
