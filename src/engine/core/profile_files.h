#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/platform.h"

namespace zq {

/// The files that a phone keeps between runs, known by plain names such as "preferences.json".
/// Every operation throws std::runtime_error when the storage fails it.
class ProfileFiles : public Device {
public:
    /// Empty when there is no such file.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    /// In bytes; 0 when there is no such file.
    virtual std::size_t Size(std::string_view name) const = 0;
    /// A kill at any moment leaves the old contents or the new ones.
    virtual void Replace(std::string_view name, std::string_view contents) = 0;
    virtual void Append(std::string_view name, std::string_view text) = 0;
    /// A file that already has the new name is lost.
    virtual void Rename(std::string_view name, std::string_view newName) = 0;
};

}  // namespace zq
