#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/settings.h"

namespace zq::server {

/// Decides how much each address may ask of the server, by the limits in the settings.
class Gate {
public:
    /// One admitted connection. It counts against the limits until it is destroyed.
    class Pass;

    /// At most `files` connections are admitted, whatever the limits say, and a good share fewer,
    /// so that the cap is met long before the process runs out of files.
    Gate(const Limits& limits, std::int64_t files);

    /// How many connections may be open at once.
    int Capacity() const { return capacity; }

    /// None when the address has too many connections already, or when the server has and none
    /// of them is waiting for a request. Otherwise the one that has waited longest ends, to make
    /// room: a flood of half-sent requests would else keep every newcomer out.
    std::shared_ptr<Pass> Admit(const std::string& address, bool isLoopback);

private:
    using Clock = std::chrono::steady_clock;

    /// Allows `amount` in each `period`, and as much at once.
    class Allowance {
    public:
        bool Spend(std::int64_t cost, std::int64_t amount, Clock::duration period);
        bool IsWhole() const { return spentUntil <= Clock::now(); }

    private:
        Clock::time_point spentUntil;
    };

    struct Visitor {
        int connections = 0;
        Allowance requests;
        Allowance logins;
        /// Shared by all of the address's room connections, so that a new one brings no more.
        Allowance roomBytes;
    };

    void ForgetIdleVisitors();

    const Limits limits;
    const int capacity;
    /// Oldest first.
    std::list<Pass*> waiting;
    std::unordered_map<std::string, Visitor> visitors;
    std::size_t nextSweepSize = 0;
    int connections = 0;
};

class Gate::Pass {
public:
    Pass(Gate& gate, Visitor& visitor, bool isSpared);
    Pass(const Pass&) = delete;
    ~Pass();

    /// While the connection waits for a request, `end` may be called to make room for another.
    void AwaitRequest(std::function<void()> end);
    /// A request has come, and the connection is kept until it is destroyed.
    void TakeRequest();

    bool AllowsRequest(bool isLogin);
    /// The address's room connections have one allowance, which both their messages and their
    /// bytes use up.
    bool AllowsRoomMessage();
    bool AllowsRoomBytes(std::size_t bytes);

private:
    friend class Gate;

    void Release();

    Gate& gate;
    Visitor& visitor;
    bool isSpared;
    bool isReleased = false;
    std::function<void()> end;
    std::optional<std::list<Pass*>::iterator> place;
};

}  // namespace zq::server
