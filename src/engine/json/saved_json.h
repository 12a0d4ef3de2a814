#pragma once

#include <string>

#include "engine/json/json.h"

namespace zq {

class ProfileFiles;

/// One JSON object that is kept in a file of the profile. A file that cannot be read is set aside
/// under another name and reported, never overwritten. Failures are logged, and the game goes on
/// with what it has in memory.
class SavedJson {
public:
    SavedJson(ProfileFiles& files, std::string name) : files(files), name(std::move(name)) {}

    /// Null when there is nothing to read.
    Json Load();
    /// False when it could not be written.
    bool Save(const Json& object);

private:
    void SetAside(std::string_view reason);

    ProfileFiles& files;
    std::string name;
    bool mayOverwrite = true;
};

}  // namespace zq
