#pragma once

#include <chrono>
#include <string>

#include "server/net/url.h"

namespace zq::server::load {

/// Loopback addresses stand for the many machines of a flood: 127.0.0.10 and on for the addresses
/// that flood the rooms, 127.0.1.x for honest players, 127.2.x.y for half-sent requests.
struct Flood {
    Url url;
    std::string token;
    /// How many addresses flood the rooms, each at the limits that bound one room connection.
    int addresses = 16;
    /// Calls are relayed but not timed for so long after the matches are seated.
    std::chrono::seconds warmUp{0};
    std::chrono::seconds length{5};
    /// Whether new players log in meanwhile, and how many get an answer is told.
    bool logsIn = false;
};

/// Seats four matches of two, prints "seated", and then times their calls to each other while
/// the flood goes on.
void MeasureBesideFlood(const Flood& flood);

/// Holds 64 half-sent requests from each of `addresses` addresses, numbered from `first`, for
/// `length`. A request that the server ends is sent again a moment later.
void HoldHalfSentRequests(const Url& url, int first, int addresses, std::chrono::seconds length);

}  // namespace zq::server::load
