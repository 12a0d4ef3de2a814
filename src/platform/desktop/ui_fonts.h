#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/text_metrics.h"
#include "platform/desktop/ui_bitmap.h"

namespace zq::desktop {

/// The installed typefaces, found through fontconfig. Each piece of text is set in the first face
/// that has all its characters; a face is opened when it is first needed.
class Fonts final : public ui::TextMetrics {
public:
    Fonts();
    ~Fonts() override;

    float Width(std::string_view piece, ui::Font font) override;

    /// White lettering or a colour emoji, with its origin on the left end of the baseline.
    Bitmap Paint(std::string_view piece, ui::Font font, float pixelSize);
    /// An emoji at the size at which its font holds it.
    Bitmap PaintEmoji(const std::string& emoji);

private:
    struct Face;
    /// Nothing only when no font at all is installed.
    Face* FaceFor(std::string_view piece, ui::Font font);
    /// `pattern` is a fontconfig pattern.
    Face* Open(const std::string& pattern, float scale, float embolden);

    std::unordered_map<std::string, std::unique_ptr<Face>> faces;  ///< By pattern.
    std::unordered_map<std::string, float> widths[2];              ///< By font.
};

}  // namespace zq::desktop
