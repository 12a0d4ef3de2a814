#pragma once

#include <variant>
#include <vector>

#include "engine/ui/picture.h"
#include "engine/ui/text_layout.h"

namespace zq::ui {

struct PictureShape {
    const Picture* picture = nullptr;
    Fill fill = Fill::FromLeft;
    float fillAmount = 1;
    float cornerRadius = 0;  ///< Cuts the corners off a rendered picture.
    bool tiled = false;      ///< Repeats a drawing at its own size.
    bool grey = false;
};

struct TextShape {
    const TextBlock* block = nullptr;
    Font font = Font::Body;
    Color color;  ///< Of the pieces that have none of their own.
    float outline = 0;
    float shadow = 0;  ///< How far the outline is drawn out downward.
    Color outlineColor;
};

struct DrawItem {
    Affine toScreen;  ///< From the space of `box` to pixels.
    Box box;
    Box clip;  ///< In pixels.
    Color topTint, bottomTint;
    std::variant<PictureShape, TextShape> shape;
};

/// One frame of the interface, back to front. It points into the components that filled it, so it
/// holds until the App runs again.
struct DrawList {
    float pixelsPerUnit = 1;
    std::vector<DrawItem> items;
    bool hidesScene = false;  ///< The first item fills the screen, and nothing shows through it.
    int hiddenRows = 0;  ///< A tray covers this many rows of pixels at the bottom of the screen.
};

}  // namespace zq::ui
