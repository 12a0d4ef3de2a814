#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"

namespace zq::ui {

/// A window onto something longer, which the finger drags along one axis and which resists beyond
/// its ends. What happens on release is the subclass's matter.
class Scroller : public Layout, public PointerListener, public Effect {
public:
    /// Canvas units from the top or the left end.
    float Offset() const { return offset; }

protected:
    virtual float MaxOffset() const = 0;
    /// `velocity` holds the finger's last speed.
    virtual void OnRelease() = 0;

    /// Covers the same share of the way in every equal span of time; true on arrival.
    bool EaseTo(float target, float seconds);

    bool horizontal = false;
    bool isDragged = false;
    float offset = 0;
    float velocity = 0;  ///< Canvas units a second.

private:
    void Apply(Look& look) const override { look.clips = true; }
    void OnDisable() override { isDragged = false; }
    bool TakesDrag(Vector2 way) const override;
    void OnBeginDrag(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;
    void OnEndDrag(const Pointer& pointer) override;

    struct Sample {
        Micros time;
        float offset;
    };
    float offsetAtPress = 0;
    std::vector<Sample> recent;
};

/// A list that glides on after a flick, springs back at its ends and follows the wheel. Its first
/// child is the content, usually `Rect: {anchor: top, size: [fill, fit]}`.
class ScrollView final : public Scroller {
public:
    static void Describe(Fields<ScrollView>& fields);

    void Arrange(const Box& box, std::span<Slot> slots) const override;
    float MaxOffset() const override;
    void JumpTo(float newOffset);
    void GlideTo(float newOffset);
    /// Glides until an object of the content stands at the start of the window, or as near as may.
    void GlideTo(const SceneObject& item);

private:
    void Update(float seconds) override;
    void OnRelease() override;
    bool OnWheel(Vector2 notches) override;

    std::optional<float> target;
};

/// Pages side by side, of which one whole page shows when the finger lets go.
class SnapScrollView final : public Scroller {
public:
    static void Describe(Fields<SnapScrollView>& fields);
    SnapScrollView() { horizontal = true; }

    void Arrange(const Box& box, std::span<Slot> slots) const override;
    void LerpToPage(int index);

    /// A glide to a page begins, after a swipe too.
    Event<int> OnLerpToPage;

private:
    void Update(float seconds) override;
    float MaxOffset() const override;
    void OnRelease() override;
    float PageWidth() const;

    std::vector<Ref<SceneObject>> pages;  ///< Its children, from left to right.
    int page = 0;
    bool isGliding = false;
};

}  // namespace zq::ui
