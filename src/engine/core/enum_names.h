#pragma once

#include <array>
#include <string_view>

/// Names the values 0, 1, 2... of an enum, for content and for `NameOf`. Write it after the enum,
/// in the same namespace.
#define ENUM_NAMES(Enum, ...) \
    constexpr auto EnumNames(Enum) { return std::to_array<std::string_view>({__VA_ARGS__}); }

namespace zq {

/// Empty for a value that has no name.
template <class Enum>
constexpr std::string_view NameOf(Enum value) {
    const auto names = EnumNames(value);
    return std::size_t(value) < names.size() ? names[std::size_t(value)] : std::string_view();
}

}  // namespace zq
