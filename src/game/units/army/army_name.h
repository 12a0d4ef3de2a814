#pragma once

#include <array>
#include <string_view>

namespace zq::units {

/// A copy of an army's name that needs no heap, for the position fixes that the simulation step
/// queues. A longer text than any army's name is cut, and then names no army.
class ArmyName {
public:
    explicit ArmyName(std::string_view name) : length(name.copy(letters.data(), letters.size())) {}

    std::string_view Text() const { return {letters.data(), length}; }

private:
    std::array<char, 56> letters{};
    std::size_t length;
};

}  // namespace zq::units
