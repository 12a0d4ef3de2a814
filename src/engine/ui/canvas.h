#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/geometry.h"

namespace zq::ui {

struct DrawList;

/// The least that a canvas measures. It keeps this width, in the middle of the window, and grows
/// taller with a tall window.
inline constexpr Vector2 kCanvasSize{1080, 1920};

/// In pixels. Points of the screen count from its lower left corner.
Vector2 ScreenSize();
float PixelsPerUnit();

/// The root of a layer of the interface. It is laid over the screen wherever it stands in the
/// scene. Higher orders lie on top, and among equals the one that was shown last.
class Canvas final : public Component {
public:
    static void Describe(Fields<Canvas>& fields);

    int order = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// What an object's effects do to it and to all below it.
struct Look {
    Vector2 offset;
    float scale = 1;
    float roll = 0;  ///< Degrees, counter-clockwise.
    float alpha = 1;
    bool grey = false;
    bool clips = false;
    bool takesPointer = true;
};

/// A component that changes how its object shows. It is asked only when somebody looks, so it costs
/// nothing on a phone without a screen.
class Effect {
public:
    virtual void Apply(Look& look) const = 0;

protected:
    ~Effect() = default;
};

/// Fades, greys or disarms everything below it at once.
class CanvasGroup final : public Component, public Effect {
public:
    static void Describe(Fields<CanvasGroup>& fields);
    void Apply(Look& look) const override;

    float alpha = 1;
    bool grey = false;
    bool takesPointer = true;
};

/// Nothing below it shows, or takes the pointer, outside its box.
class Clip final : public Component, public Effect {
public:
    void Apply(Look& look) const override { look.clips = true; }
};

/// Where and how an object shows. Nothing is stored: it is worked out when it is asked for.
struct Placement {
    Affine toScreen;  ///< From the object's own canvas units to pixels.
    Box box;          ///< Around the object's pivot.
    Box clip;         ///< In pixels.
    float alpha = 1;
    bool grey = false;
    bool takesPointer = true;

    Box ScreenBox() const { return toScreen.Bounds(box); }
    bool Contains(Vector2 pixels) const;
};

Placement Locate(const SceneObject& object);

/// Visits the active objects of all canvases, back to front. The visitor must change none.
void VisitInterface(const std::function<void(SceneObject&, const Placement&)>& visit);

/// Replaces the list's items with what the interface shows now.
void DrawInterface(DrawList& list);

}  // namespace zq::ui
