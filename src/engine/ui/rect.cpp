/*
 * Turns what content writes about an object's place into lengths, spots and insets, and those into
 * a box in canvas units. `Resolve` settles one side, `SizeIn` both, asking the object's
 * `Measurable` about whichever side is still infinite. `BoxIn` uses that size to place an object
 * in its room, and `OuterSize` tells a layout how much room it would take. Both take the margins
 * off the room before sizing, so the two agree for the same room.
 */
#include "engine/ui/rect.h"

#include "engine/scene/register.h"
#include "engine/ui/canvas.h"

namespace zq::ui {
namespace {

Length ReadLength(const DataNode& node, ContentReader& reader) {
    const std::string& text = node.Text();
    // The default `Length` is a share of 1, the same as `100%`.
    if (text == "fill") return {};
    if (text == "fit") return {Length::Kind::Fit};
    if (text == "screen") return {Length::Kind::Screen};
    if (!text.ends_with('%')) return {Length::Kind::Units, reader.Read<float>(node)};
    const DataNode percent = DataNode::Scalar(text.substr(0, text.size() - 1), node.Where());
    return {Length::Kind::Share, reader.Read<float>(percent) / 100};
}

/// Infinite for a length that is yet to be measured; a share of unbounded room is nothing.
float Resolve(Length length, float room, float Vector2::*axis) {
    switch (length.kind) {
        case Length::Kind::Units:
            return length.value;
        case Length::Kind::Share:
            // Margins wider than the room make it negative, and the share is then 0 and not a
            // negative size.
            return std::isinf(room) ? 0 : std::max(room, 0.0f) * length.value;
        case Length::Kind::Screen:
            return ScreenSize().*axis / PixelsPerUnit();
        case Length::Kind::Fit:
            break;
    }
    return INFINITY;
}

// Infinity marks a side that must come from the content. The side already known is passed along
// with it, so that content can be measured against a real width or height. Without a `Measurable`
// the fitted side is 0.
Vector2 SizeIn(const Rect& rect, Vector2 room) {
    const Vector2 size{Resolve(rect.size.width, room.x, &Vector2::x),
                       Resolve(rect.size.height, room.y, &Vector2::y)};
    if (!std::isinf(size.x) && !std::isinf(size.y)) return size;
    const auto* content = rect.GetComponent<Measurable>();
    // A room of no width sets no limit. Inside a row's measuring pass the room is infinite, so the
    // content's full width comes through. Height is not limited, which lets content grow taller
    // than its parent.
    const Vector2 needed = content ? content->Measure(size) : Vector2{};
    // What fits its content still gives way to a narrow parent, and a label then shrinks.
    const float widest = room.x > 0 ? room.x : INFINITY;
    return {std::isinf(size.x) ? std::min(needed.x, widest) : size.x,
            std::isinf(size.y) ? needed.y : size.y};
}

}  // namespace

REGISTER_COMPONENT(Rect)

void ReadValue(const DataNode& node, ContentReader& reader, Size& value) {
    if (node.IsScalar()) {
        // A single value goes to both sides, so `50%` is half the width by half the height.
        value.width = value.height = ReadLength(node, reader);
    } else if (node.Items().size() == 2) {
        value = {ReadLength(node.Items()[0], reader), ReadLength(node.Items()[1], reader)};
    } else {
        reader.Error(node, "expected [width, height]");
    }
}

void ReadValue(const DataNode& node, ContentReader& reader, Spot& value) {
    static constexpr std::string_view kNames[] = {"bottomLeft", "bottom", "bottomRight",
                                                  "left",       "center", "right",
                                                  "topLeft",    "top",    "topRight"};
    if (node.IsList()) return reader.Read(node, value.fraction);
    const int index = ReadChoice(node, reader, kNames);
    // The names run in threes from the bottom row up, and their order carries the meaning:
    // `topLeft` is 6, so column 0 and row 2, which halve to (0, 1).
    const int column = index % 3, row = index / 3;
    value.fraction = Vector2{float(column), float(row)} / 2;
}

void ReadValue(const DataNode& node, ContentReader& reader, Insets& value) {
    if (node.Items().size() == 4) {
        const auto sides = reader.Read<std::array<float, 4>>(node);
        value = {sides[0], sides[1], sides[2], sides[3]};
    } else {
        const auto both = reader.Read<Vector2>(node);
        // Two numbers are the sides and then top and bottom, each used twice in the order left,
        // top, right, bottom.
        value = {both.x, both.y, both.x, both.y};
    }
}

void Rect::Describe(Fields<Rect>& fields) {
    fields.Add("size", &Rect::size).Shorthand();
    fields.Add("anchor", &Rect::anchor);
    fields.Add("align", &Rect::align);
    fields.Add("at", &Rect::at);
    fields.Add("margin", &Rect::margin);
    fields.Add("pivot", &Rect::pivot);
    fields.Add("free", &Rect::free);
}

Vector2 Rect::GetSize() const { return Locate(Object()).box.Size(); }

void Rect::MoveToScreenPoint(Vector2 pixels) {
    if (!Object().Parent()) return;
    const Affine parent = Locate(*Object().Parent()).toScreen;
    // Both points are brought into the parent's space, where `at` is measured, and their
    // difference is added to it. The anchor and the align point therefore need no working out
    // here.
    at += parent.ToInner(pixels) - parent.ToInner(Locate(Object()).toScreen.origin);
}

Vector2 OuterSize(const SceneObject& object, Vector2 room) {
    static const Rect kFilling;
    const Rect* own = object.GetComponent<Rect>();
    const Rect& rect = own ? *own : kFilling;
    // With 300 of room, margins of 10 on both sides and a width of `50%`, this is 140 + 20 = 160.
    return SizeIn(rect, room - rect.margin.Total()) + rect.margin.Total();
}

Box BoxIn(const SceneObject& object, const Box& room) {
    const Rect* rect = object.GetComponent<Rect>();
    if (!rect) return room;
    const Box inner = room.Inset(rect->margin);
    const Vector2 size = SizeIn(*rect, inner.Size());
    // The align point of the box is laid on the anchor point. For a width of 100 in a room from 0
    // to 300 anchored right, the box runs from 200 to 300; an align of 0.5 makes that 250 to 350.
    const Vector2 corner = inner.At(rect->anchor.fraction) + rect->at -
                           Scale(size, rect->align.value_or(rect->anchor).fraction);
    return {corner, corner + size};
}

}  // namespace zq::ui
