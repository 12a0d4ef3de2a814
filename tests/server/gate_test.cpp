/*
 * Fills a Gate until it refuses, to see which cap stopped it. An admitted connection keeps its
 * place while its pass is held, so the tests collect passes in a vector and free a place by
 * removing one. The last test marks passes as waiting, which lets a full gate end one of them to
 * admit a newcomer.
 */
#include "server/net/gate.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq::server {
namespace {

using Passes = std::vector<std::shared_ptr<Gate::Pass>>;

/// Admits from `address` until the gate says no, and counts those that it let in.
int AdmitAll(Gate& gate, Passes& passes, const std::string& address, bool isLoopback = false) {
    int admitted = 0;
    for (; auto pass = gate.Admit(address, isLoopback); ++admitted) passes.push_back(pass);
    return admitted;
}

TEST(Gate, TheCapsHoldToTheLastConnection) {
    const struct {
        Limits limits;
        std::int64_t files;
        int capacity;
    } cases[] = {
        {{.connections = 3}, 1000, 3},
        // A good share of the files stays free for all that is no connection.
        {{.connections = 500}, 200, 136},
    };
    for (const auto& [limits, files, capacity] : cases) {
        SCOPED_TRACE(capacity);
        Gate gate(limits, files);
        Passes passes;
        // Every round uses a new address, so the cap per address cannot end the loop: that takes a
        // gate that refuses a fresh address.
        for (int address = 0; AdmitAll(gate, passes, std::to_string(address)) > 0; ++address) {
        }
        EXPECT_EQ(int(passes.size()), capacity);
        EXPECT_EQ(gate.Capacity(), capacity);

        passes.pop_back();
        EXPECT_NE(gate.Admit("newcomer", false), nullptr) << "a connection that ends makes room";
    }
}

TEST(Gate, AnAddressHasItsOwnCapUnlessItIsTheServersMachine) {
    Gate gate({.connectionsPerAddress = 2, .connections = 10}, 1000);
    Passes passes;
    EXPECT_EQ(AdmitAll(gate, passes, "10.0.0.1"), 2);
    EXPECT_EQ(AdmitAll(gate, passes, "10.0.0.2"), 2);
    EXPECT_EQ(AdmitAll(gate, passes, "127.0.0.1", true), 6) << "up to the server's cap";

    passes.erase(passes.begin());
    EXPECT_EQ(AdmitAll(gate, passes, "10.0.0.1"), 1);
}

TEST(Gate, AFullServerEndsTheConnectionThatHasWaitedLongestForARequest) {
    Gate gate({.connections = 3}, 1000);
    Passes passes;
    ASSERT_EQ(AdmitAll(gate, passes, "a"), 3);
    std::vector<int> ended;
    // Pass 1 starts waiting before pass 0 and so is ended first. Pass 2 never waits, so "d" finds
    // nobody to end.
    for (int i : {1, 0}) passes[std::size_t(i)]->AwaitRequest([&ended, i] { ended.push_back(i); });

    passes.push_back(gate.Admit("b", false));
    EXPECT_NE(passes.back(), nullptr);
    EXPECT_EQ(ended, std::vector{1});
    passes.push_back(gate.Admit("c", false));
    EXPECT_NE(passes.back(), nullptr);
    EXPECT_EQ(ended, (std::vector{1, 0}));
    EXPECT_EQ(gate.Admit("d", false), nullptr) << "none is left waiting";
}

}  // namespace
}  // namespace zq::server
