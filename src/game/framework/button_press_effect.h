#pragma once

#include "engine/ui/input.h"

namespace zq::framework {

/// Shrinks an object while the finger is on this one: for controls that are no buttons, and for
/// buttons that move something other than themselves.
class ButtonPressEffect final : public Component, public ui::PointerListener {
public:
    static void Describe(Fields<ButtonPressEffect>& fields);

    bool DoesMyButtonDisable() const;

private:
    void Start() override;
    void OnPointerDown(const ui::Pointer&) override { ScaleTo(scaleDownPrecent); }
    void OnPointerUp(const ui::Pointer&) override { ScaleTo(1); }
    void ScaleTo(float share);

    Ref<SceneObject> effectObject;
    float scaleDownPrecent = 0.9f;
    Vector3 originLocalScale{1, 1, 1};
};

}  // namespace zq::framework
