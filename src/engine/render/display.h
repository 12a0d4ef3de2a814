#pragma once

#include "engine/core/math.h"
#include "engine/core/platform.h"

namespace zq::render {

struct PixelSize {
    int width = 540, height = 960;

    bool operator==(const PixelSize&) const = default;
    Vector2 AsVector() const { return {float(width), float(height)}; }
    float Aspect() const { return float(width) / float(height); }
};

/// The phone's screen. This one has a size and shows nothing, which is all that a headless phone
/// needs; a real one draws the main camera's view and the interface in `Present`.
class Display : public Device {
public:
    explicit Display(PixelSize size = {}) : size(size) {}

    PixelSize Size() const { return size; }
    virtual void Resize(PixelSize newSize) { size = newSize; }
    /// Presentation may skip its work when nobody will see it. No rule may depend on this.
    virtual bool ShowsPixels() const { return false; }
    /// Prepares all models and shaders now, so that no later frame stalls on a first use.
    virtual void Warm() {}

private:
    PixelSize size;
};

}  // namespace zq::render
