#pragma once

#include <string>

#include "engine/core/profile_files.h"

namespace zq::desktop {

/// A profile on disk: one folder, which only one game at a time may use.
class ProfileFolder final : public ProfileFiles {
public:
    /// zentor-quell in the XDG data folder.
    static std::string DefaultPath();

    /// Makes the folder when it is missing. Throws std::runtime_error, with a line for the player,
    /// when it cannot be used or another game has it.
    explicit ProfileFolder(std::string folder);
    ProfileFolder(const ProfileFolder&) = delete;
    ~ProfileFolder() override;

    std::string PathOf(std::string_view name) const { return folder + "/" + std::string(name); }

    std::optional<std::string> Read(std::string_view name) const override;
    std::size_t Size(std::string_view name) const override;
    void Replace(std::string_view name, std::string_view contents) override;
    void Append(std::string_view name, std::string_view text) override;
    void Rename(std::string_view name, std::string_view newName) override;

private:
    std::string folder;
    int lock = -1;  ///< The system lets go of it however the game ends.
};

}  // namespace zq::desktop
