#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace zq::menu {

/// What the menu promises of a kind of box. The back-end fills and prices boxes by `boxes` in
/// content/economy/economy.yaml; the two must stay in step.
struct BoxKind {
    std::string_view typeName;
    int totalCards = 0;
    std::string_view coinRange;
    int guaranteedRare = 0;
    int guaranteedEpic = 0;
    int shopPrice = 0;  ///< In gems; 0 for a kind that is won, whose price follows its timer.
};

inline constexpr auto kBoxKinds = std::to_array<BoxKind>({
    {"small_box", 8, "34 - 42", 0, 0},
    {"large_box", 19, " 99 - 117", 1, 0},
    {"huge_box", 35, "839 - 889", 0, 1},
    {"rare_small_box", 42, "819 - 888", 3, 0, 100},
    {"rare_large_box", 65, "1239 - 1489", 11, 0, 350},
    {"rare_huge_box", 88, "1573 - 1689", 35, 0, 1000},
    {"epic_small_box", 75, "1356 - 1564", 12, 1, 450},
    {"epic_large_box", 117, "2145 - 2559", 21, 3, 1200},
    {"epic_huge_box", 163, "3315 - 3933", 36, 10, 3500},
});

/// A kind that this version does not know promises no more than the smallest.
inline const BoxKind& KindOfBox(std::string_view typeName) {
    const auto found = std::ranges::find(kBoxKinds, typeName, &BoxKind::typeName);
    return found != kBoxKinds.end() ? *found : kBoxKinds.front();
}

}  // namespace zq::menu
