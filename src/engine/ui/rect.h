#pragma once

#include <array>
#include <optional>

#include "engine/scene/component.h"
#include "engine/ui/geometry.h"

namespace zq {
class ContentReader;
class DataNode;
}  // namespace zq

namespace zq::ui {

/// A width or a height. Content writes a number, `fill`, `50%`, `fit` or `screen`.
struct Length {
    enum class Kind {
        Units,
        Share,   ///< Of the room that the parent gives.
        Fit,     ///< As much as the object's label or layout needs.
        Screen,  ///< As much as the whole window.
    };

    Kind kind = Kind::Share;
    float value = 1;
};

struct Size {
    Length width, height;
};

/// A point of a box as fractions of its size, from (0, 0) at the lower left. Content writes
/// `[x, y]` or a name: `center`, `top`, `bottomLeft` and so on.
struct Spot {
    Vector2 fraction{0.5f, 0.5f};
};

void ReadValue(const DataNode& node, ContentReader& reader, Size& value);
void ReadValue(const DataNode& node, ContentReader& reader, Spot& value);
/// One number, `[sides, topAndBottom]` or `[left, top, right, bottom]`.
void ReadValue(const DataNode& node, ContentReader& reader, Insets& value);

/// Where an object lies in the room that its parent gives it. An object without one fills that
/// room. The object's own position, roll and scale come on top, so animations can move it.
class Rect final : public Component {
public:
    static void Describe(Fields<Rect>& fields);

    /// In canvas units, as laid out now.
    Vector2 GetSize() const;
    void SetWidth(float width) { size.width = {Length::Kind::Units, width}; }
    void SetHeight(float height) { size.height = {Length::Kind::Units, height}; }
    /// Sets `at` so that the pivot lies on a point of the screen, given in pixels.
    void MoveToScreenPoint(Vector2 pixels);

    Size size;
    Spot anchor;                ///< The point of the room that it holds on to.
    std::optional<Spot> align;  ///< Its own point that lies there; without one, the same.
    Vector2 at;                 ///< Offset from there.
    Insets margin;              ///< Taken off the room first.
    Spot pivot;                 ///< What it scales and turns about.
    bool free = false;          ///< The parent's layout leaves it out.
};

/// The size, margins included, that an object takes of the given room.
Vector2 OuterSize(const SceneObject& object, Vector2 room);
/// The box that an object takes in the given room.
Box BoxIn(const SceneObject& object, const Box& room);

/// A component that knows how large its object has to be for `fit`.
class Measurable {
public:
    /// A side of `room` is infinite where the object itself is to fit.
    virtual Vector2 Measure(Vector2 room) const = 0;

protected:
    ~Measurable() = default;
};

}  // namespace zq::ui
