#pragma once

#include <iterator>

#include "engine/core/random.h"

namespace zq::monkey {

inline bool Happens(Random& random, float chance) { return random.Range(0.0f, 1.0f) < chance; }

/// One of the rows, each as likely as its `weight`.
template <class Rows>
const auto& PickByWeight(Random& random, const Rows& rows) {
    float total = 0;
    for (const auto& row : rows) total += row.weight;
    float left = random.Range(0.0f, total);
    for (const auto& row : rows) {
        left -= row.weight;
        if (left < 0) return row;
    }
    return *std::rbegin(rows);
}

}  // namespace zq::monkey
