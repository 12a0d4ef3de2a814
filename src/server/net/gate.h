#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/settings.h"

namespace zq::server {

/// Decides how much each address may ask of the server, by the limits in the settings.
class Gate {
public:
    /// One admitted connection. It counts against the limits until it is destroyed.
    class Pass;

    explicit Gate(const Limits& limits) : limits(limits) {}

    /// None when the server or the address has too many connections already.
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
    };

    void ForgetIdleVisitors();

    const Limits limits;
    std::unordered_map<std::string, Visitor> visitors;
    std::size_t nextSweepSize = 0;
    int connections = 0;
};

class Gate::Pass {
public:
    Pass(Gate& gate, Visitor& visitor, bool isSpared);
    Pass(const Pass&) = delete;
    ~Pass();

    bool AllowsRequest(bool isLogin);
    /// A room connection has one allowance, which both its messages and its bytes use up.
    bool AllowsRoomMessage();
    bool AllowsRoomBytes(std::size_t bytes);

private:
    Gate& gate;
    Visitor& visitor;
    bool isSpared;
    Allowance roomBytes;
};

}  // namespace zq::server
