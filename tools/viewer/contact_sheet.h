#pragma once

#include <string>
#include <vector>

namespace zq::viewer {

struct SheetOptions {
    std::vector<std::string> patterns;
    bool battle = false;
    bool portraits = false;
    bool arena = false;
    std::vector<float> times{0.1f};
    std::string animation;
    int cellHeight = 0;  ///< 0 chooses one to suit.
    int columns = 0;     ///< Likewise.
    float yaw = 0;
};

/// Saves the sheet and prints the names on it, row by row. Throws when nothing matches a pattern.
void DrawContactSheet(const SheetOptions& options, const std::string& path);

}  // namespace zq::viewer
