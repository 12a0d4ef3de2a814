/*
 * Divides a box among an object's children, either in a line or in a grid of equal cells. `Slots`
 * picks the children that take part, and `Arrange` writes a room into each slot; placing the child
 * inside that room is left to `BoxIn`. `Measure` goes the other way and adds up the size that the
 * same children need, padding included, for an object that is sized to fit. Nothing is kept
 * between calls, so both work from the children as they are at that moment.
 */
#include "engine/ui/layout.h"

#include "engine/scene/register.h"

namespace zq::ui {
namespace {

// Gaps stand between items, not after the last: three of 100 with gaps of 10 span 320. Without the
// check, no items would give minus one gap.
float Span(int count, float length, float gap) {
    return count > 0 ? float(count) * (length + gap) - gap : 0;
}

}  // namespace

REGISTER_COMPONENT(Stack)
REGISTER_COMPONENT(Row, Stack)
REGISTER_COMPONENT(Column, Stack)
REGISTER_COMPONENT(Grid)

std::vector<Layout::Slot> Layout::Slots(const Box& box) const {
    std::vector<Slot> slots;
    for (const auto& child : Object().Children()) {
        if (!child->ActiveSelf() || child->IsDoomed()) continue;
        const Rect* rect = child->GetComponent<Rect>();
        if (!rect || !rect->free) slots.push_back({child.get(), box});
    }
    return slots;
}

void Stack::Describe(Fields<Stack>& fields) {
    fields.Add("spacing", &Stack::spacing);
    fields.Add("padding", &Stack::padding);
    fields.Add("gather", &Stack::gather);
}

// A child without a `Rect` counts as `fill`, a share of 1.
float Stack::ShareOf(const SceneObject& child) const {
    const Rect* rect = child.GetComponent<Rect>();
    const Length length = !rect ? Length{} : (vertical ? rect->size.height : rect->size.width);
    return length.kind == Length::Kind::Share ? length.value : 0;
}

bool Stack::FitsAlong(const SceneObject& child) const {
    const Rect* rect = child.GetComponent<Rect>();
    return rect && (vertical ? rect->size.height : rect->size.width).kind == Length::Kind::Fit;
}

// The room along the stack is made infinite, so a share resolves to 0 there and such a child adds
// just its margins, while content reports its full length.
Vector2 Stack::SizeOf(const SceneObject& child, Vector2 room) const {
    (vertical ? room.y : room.x) = INFINITY;
    return OuterSize(child, room);
}

void Stack::Arrange(const Box& box, std::span<Slot> slots) const {
    const Box inner = box.Inset(padding);
    std::vector<float> lengths;
    // Each child takes off its length and one spacing, which is one spacing too many, so one is
    // added beforehand. In 300 units, two children of 100 with spacing 10 leave 310 - 110 - 110 =
    // 90.
    float spare = Along(inner.Size()) + spacing, shares = 0;
    for (const Slot& slot : slots) {
        spare -= lengths.emplace_back(Along(SizeOf(*slot.child, inner.Size()))) + spacing;
        shares += ShareOf(*slot.child);
    }
    // When a row's content is wider than the row, what was sized to its content gives way, so
    // that its label shrinks inside the row and is not drawn past it. (A column that overflows is
    // the content of a list, which scrolls instead.)
    if (spare < 0 && !vertical) {
        float fitted = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (FitsAlong(*slots[i].child)) fitted += lengths[i];
        }
        // With 50 too few and 200 of fitted content, `keep` is 0.75 and `spare` returns to 0. It
        // stops at 0 when fixed lengths alone overflow, and `spare` then stays negative.
        const float keep = fitted > 0 ? std::max(0.0f, 1 + spare / fitted) : 1;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!FitsAlong(*slots[i].child)) continue;
            spare += lengths[i] * (1 - keep);
            lengths[i] *= keep;
        }
    }

    // A column is filled from the top while y grows upwards, so its fraction is turned round:
    // gathered at the top (1) it leads with nothing.
    const float lead = vertical ? 1 - gather.fraction.y : gather.fraction.x;
    // Shares use up the spare room, so gathering matters just when there are none. With 90 spare,
    // shares of 1 and 0.5 get 60 and 30.
    float done = shares > 0 ? 0 : spare * lead;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        float length = lengths[i];
        if (shares > 0) length += std::max(spare, 0.0f) * ShareOf(*slots[i].child) / shares;
        const float after = Along(inner.Size()) - done - length;
        slots[i].room = inner.Inset(vertical ? Insets{.top = done, .bottom = after}
                                             : Insets{.left = done, .right = after});
        done += length + spacing;
    }
}

Vector2 Stack::Measure(Vector2 room) const {
    float along = 0, across = 0;
    const std::vector<Slot> slots = Slots({});
    for (const Slot& slot : slots) {
        const Vector2 size = SizeOf(*slot.child, room - padding.Total());
        along += Along(size);
        across = std::max(across, vertical ? size.x : size.y);
    }
    // With a length of 0 this yields just the spacings between the children.
    along += Span(int(slots.size()), 0, spacing);
    return (vertical ? Vector2{across, along} : Vector2{along, across}) + padding.Total();
}

void Grid::Describe(Fields<Grid>& fields) {
    fields.Add("columns", &Grid::columns).Required();
    fields.Add("cell", &Grid::cell).Required();
    fields.Add("spacing", &Grid::spacing);
    fields.Add("padding", &Grid::padding);
    fields.Add("centerLastRow", &Grid::centerLastRow);
}

void Grid::Validate(std::vector<std::string>& problems) const {
    // Both methods below divide by `columns`.
    if (columns < 1) problems.emplace_back("a grid needs at least one column");
}

void Grid::Arrange(const Box& box, std::span<Slot> slots) const {
    const Box inner = box.Inset(padding);
    const int count = int(slots.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // Five children in three columns leave 5 - 3 = 2 for the second row, which is then centred
        // as a row of two.
        const int inRow = centerLastRow ? std::min(columns, count - row * columns) : columns;
        const float left = inner.Centre().x - Span(inRow, cell.x, spacing.x) / 2;
        const Vector2 corner{left + float(i % columns) * (cell.x + spacing.x),
                             inner.max.y - Span(row + 1, cell.y, spacing.y)};
        slots[std::size_t(i)].room = {corner, corner + cell};
    }
}

Vector2 Grid::Measure(Vector2) const {
    // Rounds up, so five children in three columns make two rows. With no children the height is
    // just the padding, but the width still covers all columns.
    const int rows = (int(Slots({}).size()) + columns - 1) / columns;
    return Vector2{Span(columns, cell.x, spacing.x), Span(rows, cell.y, spacing.y)} +
           padding.Total();
}

}  // namespace zq::ui
