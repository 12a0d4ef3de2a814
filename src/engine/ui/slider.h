#pragma once

#include "engine/ui/image.h"
#include "engine/ui/input.h"

namespace zq::ui {

/// A value between two bounds, shown by a filled image and a handle. The finger sets it, unless it
/// is only a gauge.
class Slider final : public Component, public PointerListener {
public:
    static void Describe(Fields<Slider>& fields);

    float Value() const { return value; }
    /// Keeps it within the bounds, and raises `changed` when it differs.
    void SetValue(float newValue);

    Event<float> changed;
    bool interactable = true;

private:
    void OnCreate() override { Show(); }
    bool TakesDrag(Vector2) const override { return interactable; }
    void OnPointerDown(const Pointer& pointer) override { OnDrag(pointer); }
    void OnDrag(const Pointer& pointer) override;
    void Show();

    float value = 0, min = 0, max = 1;
    bool wholeNumbers = false;
    Ref<Image> fill;
    Ref<Rect> handle;
    Action onChange;
};

}  // namespace zq::ui
