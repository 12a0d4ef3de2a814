#pragma once

#include <span>

#include "engine/ui/rect.h"

namespace zq::ui {

/// Gives each active child of its object a room of its own, in which the child's `Rect` places it.
class Layout : public Component {
public:
    struct Slot {
        const SceneObject* child;
        Box room;
    };

    /// Every slot comes in with the whole of `box` as its room.
    virtual void Arrange(const Box& box, std::span<Slot> slots) const = 0;
    /// The children that it arranges.
    std::vector<Slot> Slots(const Box& box) const;
};

/// Lines its children up. Those whose length is `fill` share what the others leave.
class Stack : public Layout, public Measurable {
public:
    static void Describe(Fields<Stack>& fields);

    void Arrange(const Box& box, std::span<Slot> slots) const override;
    Vector2 Measure(Vector2 room) const override;

    float spacing = 0;
    Insets padding;
    Spot gather;  ///< Where the children stand when they leave room over.

protected:
    Stack(bool vertical, Spot gather) : gather(gather), vertical(vertical) {}

private:
    float Along(Vector2 v) const { return vertical ? v.y : v.x; }
    float ShareOf(const SceneObject& child) const;
    bool FitsAlong(const SceneObject& child) const;
    Vector2 SizeOf(const SceneObject& child, Vector2 room) const;

    bool vertical;
};

/// From left to right, gathered in the middle.
class Row final : public Stack {
public:
    Row() : Stack(false, {}) {}
};

/// From top to bottom, gathered at the top.
class Column final : public Stack {
public:
    Column() : Stack(true, {{0.5f, 1}}) {}
};

/// Rows of equal cells, from the top and centred between the sides.
class Grid final : public Layout, public Measurable {
public:
    static void Describe(Fields<Grid>& fields);

    void Arrange(const Box& box, std::span<Slot> slots) const override;
    Vector2 Measure(Vector2 room) const override;

    int columns = 1;
    Vector2 cell{100, 100};
    Vector2 spacing;
    Insets padding;
    bool centerLastRow = false;

private:
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace zq::ui
