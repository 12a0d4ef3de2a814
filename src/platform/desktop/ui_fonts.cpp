#include "platform/desktop/ui_fonts.h"

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/ui/utf8.h"

namespace zq::desktop {
namespace {

struct Typeface {
    const char* patterns[2];  ///< By `ui::Font`; none where the typeface serves only the other.
    float scale;              ///< Brings its letters to the height of the others.
    float embolden;           ///< Added to each side of a stroke, as a fraction of the size.
};

// Chinese headings take a bold face, to stand as heavy as the Latin ones; the one-weight face that
// follows is thickened a little for small text, and stands in for the bold one where it is missing.
constexpr Typeface kTypefaces[] = {
    {{"League Spartan:weight=180", "League Spartan:weight=205"}, 1.04f, 0},
    {{nullptr, "Noto Sans CJK TC:bold"}, 1.0f, 0.02f},
    {{"WenQuanYi Micro Hei", "WenQuanYi Micro Hei"}, 0.94f, 0.022f},
    {{"Loma:bold", "Loma:bold"}, 0.95f, 0},
};
constexpr const char* kEmojiPattern = "Noto Color Emoji:color=true";
/// An emoji's width and how far it hangs below the baseline, as fractions of the text size.
constexpr float kEmojiWidth = 1.15f, kEmojiDescent = 0.2f;

constexpr float kMeasuringSize = 200;
/// Sizes are whole points, so a low resolution is what allows fractions of a pixel.
constexpr int kDotsPerInch = 9;
constexpr float kPointsPerPixel = 72.0f / kDotsPerInch;
/// Lettering is painted larger and scaled down, which spaces small text evenly.
constexpr int kOversampling = 3;
constexpr float kLargestOversampledSize = 48;
/// In pixels, on each side of a stroke of a face that is thickened.
constexpr float kLeastThickening = 0.4f;

bool StartsWithEmoji(std::string_view piece) {
    return !piece.empty() && ui::IsEmoji(ui::TakeCharacter(piece));
}

TTF_Font* OpenBestMatch(const std::string& description) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(description.c_str()));
    if (!pattern) return nullptr;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;

    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    TTF_Font* font = file ? TTF_OpenFontIndex(reinterpret_cast<char*>(file), 16, index) : nullptr;
    FcPatternDestroy(match);
    return font;
}

/// A letter that rises above the font's ascent, such as É, pushes its whole text down.
int RowsAboveBaseline(TTF_Font* font, std::string_view text) {
    int rows = TTF_FontAscent(font);
    while (!text.empty()) {
        int top = 0;
        TTF_GlyphMetrics32(font, ui::TakeCharacter(text), nullptr, nullptr, nullptr, &top, nullptr);
        rows = std::max(rows, top);
    }
    return rows;
}

Bitmap Render(TTF_Font* font, const std::string& text) {
    Bitmap bitmap = TakeSurface(TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255}));
    bitmap.originY = RowsAboveBaseline(font, text);
    return bitmap;
}

/// Scales down by a whole factor, keeping the origin on a corner between pixels.
Bitmap Reduced(const Bitmap& bitmap, int factor) {
    const auto padding = [&](int origin) { return (factor - origin % factor) % factor; };
    const int left = padding(bitmap.originX), top = padding(bitmap.originY);
    const int width = (bitmap.width + left + factor - 1) / factor;
    const int height = (bitmap.height + top + factor - 1) / factor;
    std::vector<int> sums(width * height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            sums[(y + top) / factor * width + (x + left) / factor] += bitmap.At(x, y).a;
        }
    }
    Bitmap reduced(width, height);
    reduced.originX = (bitmap.originX + left) / factor;
    reduced.originY = (bitmap.originY + top) / factor;
    std::ranges::transform(sums, reduced.pixels.begin(), [&](int sum) {
        const auto alpha = uint8_t(sum / (factor * factor));
        return Pixel{alpha, alpha, alpha, alpha};
    });
    return reduced;
}

}  // namespace

struct Fonts::Face {
    ~Face() { TTF_CloseFont(font); }

    void SetSize(float pixels) {
        const int wanted = std::max(1, int(std::round(pixels * scale * kPointsPerPixel)));
        if (wanted != points) TTF_SetFontSizeDPI(font, wanted, kDotsPerInch, kDotsPerInch);
        points = wanted;
    }
    bool Has(std::u32string_view characters) const {
        return std::ranges::all_of(characters,
                                   [&](char32_t c) { return TTF_GlyphIsProvided32(font, c); });
    }

    TTF_Font* font;
    float scale, embolden;
    int points = 0;
};

Fonts::Fonts() { TTF_Init(); }

Fonts::~Fonts() {
    faces.clear();
    TTF_Quit();
}

Fonts::Face* Fonts::Open(const std::string& pattern, float scale, float embolden) {
    const auto [entry, isNew] = faces.try_emplace(pattern);
    if (TTF_Font* font = isNew ? OpenBestMatch(pattern) : nullptr) {
        TTF_SetFontHinting(font, TTF_HINTING_NONE);
        entry->second.reset(new Face{font, scale, embolden});
    }
    return entry->second.get();
}

Fonts::Face* Fonts::FaceFor(std::string_view piece, ui::Font font) {
    const std::u32string characters = ui::DecodeUtf8(piece);
    for (const Typeface& typeface : kTypefaces) {
        const char* pattern = typeface.patterns[int(font)];
        Face* face = pattern ? Open(pattern, typeface.scale, typeface.embolden) : nullptr;
        if (face && face->Has(characters)) return face;
    }
    for (const auto& [pattern, face] : faces) {
        if (face && pattern != kEmojiPattern && face->Has(characters)) return face.get();
    }
    return Open(fmt::format("sans:bold:color=false:charset={:x}", uint32_t(characters[0])), 0.9f,
                0);
}

float Fonts::Width(std::string_view piece, ui::Font font) {
    if (StartsWithEmoji(piece)) return kEmojiWidth;
    const auto [entry, isNew] = widths[int(font)].try_emplace(std::string(piece), 0.0f);
    if (Face* face = isNew ? FaceFor(piece, font) : nullptr) {
        int width = 0;
        face->SetSize(kMeasuringSize);
        TTF_SizeUTF8(face->font, entry->first.c_str(), &width, nullptr);
        entry->second = float(width) / kMeasuringSize + 2 * face->embolden;
    }
    return entry->second;
}

Bitmap Fonts::Paint(std::string_view piece, ui::Font font, float pixelSize) {
    if (StartsWithEmoji(piece)) {
        const Bitmap large = PaintEmoji(std::string(piece));
        if (large.pixels.empty()) return {};
        const int width = std::max(1, int(pixelSize * kEmojiWidth));
        Bitmap emoji = Resized(large, width, std::max(1, width * large.height / large.width));
        emoji.originY = emoji.height - int(pixelSize * kEmojiDescent);
        return Trimmed(emoji);
    }
    Face* face = FaceFor(piece, font);
    if (!face) return {};
    const int factor = pixelSize <= kLargestOversampledSize ? kOversampling : 1;
    const float size = pixelSize * float(factor);
    face->SetSize(size);
    Bitmap lettering = Render(face->font, std::string(piece));
    if (face->embolden > 0) {
        // Small text is thickened by at least a part of a pixel, or its thin strokes fade.
        const float pixels = std::max(face->embolden * pixelSize, kLeastThickening);
        lettering = Outlined(lettering, pixels * float(factor), 0);
    }
    return Trimmed(Reduced(lettering, factor));
}

Bitmap Fonts::PaintEmoji(const std::string& emoji) {
    Face* face = Open(kEmojiPattern, 1, 0);
    return face ? Render(face->font, emoji) : Bitmap{};
}

}  // namespace zq::desktop
