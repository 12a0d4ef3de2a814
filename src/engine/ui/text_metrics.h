#pragma once

#include "engine/core/platform.h"
#include "engine/ui/text_layout.h"

namespace zq::ui {

/// Measures text in the installed typefaces. On a platform without it, labels estimate.
class TextMetrics : public Device {
public:
    /// At text size 1.
    virtual float Width(std::string_view piece, Font font) = 0;
};

}  // namespace zq::ui
