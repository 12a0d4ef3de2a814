/*
 * Works out where and how interface objects show, for drawing and for finding what lies under the
 * pointer. Placements come from above: WholeCanvas gives the root, Place puts a child into the
 * room its parent leaves it and folds in its effects, and Visit passes the result down. Locate
 * reaches the same answer for one object by climbing to its canvas first. Since placements are not
 * cached, one holds only until the scene or the window changes. DrawInterface gathers draw items
 * from the walk and then drops those that a backdrop covers.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/render/display.h"
#include "engine/scene/app.h"
#include "engine/scene/register.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"

namespace zq::ui {
namespace {

using Visitor = std::function<void(SceneObject&, const Placement&)>;

/// How far badges and shadows may stick out of an item of a list, in canvas units.
constexpr Insets kOverhang{.top = -60, .bottom = -60};

struct ShownCanvases final : System {
    static constexpr SystemOrder kOrder = SystemOrder::Interface;

    std::vector<Canvas*> inOrderOfShowing;
};

// The origin lies in the middle of the screen. A screen of 1080 by 2400 pixels has a scale of 1
// and a box 2400 units tall; one of 1920 by 1080 has a scale of 0.5625, and its box of 1080 by
// 1920 units covers only the middle 607.5 pixels of the width.
Placement WholeCanvas() {
    const Vector2 screen = ScreenSize();
    const float scale = PixelsPerUnit();
    return {.toScreen = {{scale, 0}, {0, scale}, screen / 2},
            .box = Box::Around({}, {kCanvasSize.x, screen.y / scale}),
            .clip = {{}, screen}};
}

Look LookOf(const SceneObject& object) {
    Look look;
    for (const auto& component : object.Components()) {
        // Effect is no Component, so it takes a cast across to find one. All enabled effects of
        // the object work on the same Look, in component order.
        const auto* effect = dynamic_cast<const Effect*>(component.get());
        if (effect && component->Enabled()) effect->Apply(look);
    }
    return look;
}

// The pivot becomes the origin of the object's own space. A box from (0, 0) to (200, 100) with its
// pivot at the centre turns into one from (-100, -50) to (100, 50), so scale and roll work about
// the pivot.
Placement Place(const SceneObject& object, const Placement& parent, const Box& room) {
    const Box box = BoxIn(object, room);
    const Rect* rect = object.GetComponent<Rect>();
    const Vector2 pivot = rect ? box.At(rect->pivot.fraction) : box.Centre();
    const Look look = LookOf(object);

    const Pose pose = object.DrawnLocalPose();
    const Vector3 right = pose.rotation.right * pose.scale.x * look.scale;
    const Vector3 up = pose.rotation.up * pose.scale.y * look.scale;
    Affine own{{right.x, right.y},
               {up.x, up.y},
               pivot + look.offset + Vector2{pose.position.x, pose.position.y}};
    if (look.roll != 0) {
        const float sin = SinDegrees(look.roll), cos = CosDegrees(look.roll);
        // The roll is applied innermost, so it turns the object about its pivot but leaves
        // look.offset unturned.
        own = own * Affine{{cos, sin}, {-sin, cos}};
    }

    Placement placed{.toScreen = parent.toScreen * own,
                     .box = {box.min - pivot, box.max - pivot},
                     .clip = parent.clip,
                     .alpha = parent.alpha * look.alpha,
                     .grey = parent.grey || look.grey,
                     .takesPointer = parent.takesPointer && look.takesPointer};
    // The clip narrows with each level and binds the object itself too. It is an upright box, so a
    // rolled object clips to its bounds.
    if (look.clips) placed.clip = placed.clip.Overlap(placed.ScreenBox());
    return placed;
}

std::vector<Layout::Slot> ArrangeChildren(const SceneObject& object, const Box& box) {
    const Layout* layout = object.GetComponent<Layout>();
    // No slots means that the children all get the parent's whole box as their room.
    if (!layout || !layout->Enabled()) return {};
    std::vector<Layout::Slot> slots = layout->Slots(box);
    layout->Arrange(box, slots);
    return slots;
}

bool IsOutOfSight(const Placement& placed) {
    // The negative insets widen the box by 60 units at the top and bottom. An empty box does not
    // count as out of sight, because it tells nothing about where its children lie.
    const Box bounds = placed.toScreen.Bounds(placed.box.Inset(kOverhang));
    return !placed.box.IsEmpty() && bounds.Overlap(placed.clip).IsEmpty();
}

void Visit(SceneObject& object, const Placement& placed, const Visitor& visit) {
    // A parent is visited before its children and these in their order, which gives back to front.
    visit(object, placed);
    if (object.Children().empty()) return;
    const std::vector<Layout::Slot> slots = ArrangeChildren(object, placed.box);
    auto slot = slots.begin();
    for (const auto& child : object.Children()) {
        if (!child->ActiveSelf()) continue;
        // Slots are matched in a single pass, so they have to come in the order of the children. A
        // child without a slot leaves the iterator where it is and gets the whole box.
        const bool arranged = slot != slots.end() && slot->child == child.get();
        const Box room = arranged ? (slot++)->room : placed.box;
        // A nested canvas is visited as a root of its own. It is skipped only after its slot is
        // used up, or the slots of later siblings would no longer match.
        if (child->GetComponent<Canvas>()) continue;
        const Placement inner = Place(*child, placed, room);
        // Only arranged children are cut off with all below them, which keeps long lists cheap.
        // Others may have descendants far outside their own box.
        if (!arranged || !IsOutOfSight(inner)) Visit(*child, inner, visit);
    }
}

bool FillsScreen(const DrawItem& item) {
    const auto* shape = std::get_if<PictureShape>(&item.shape);
    if (!shape || !std::holds_alternative<std::monostate>(*shape->picture)) return false;
    if (shape->fillAmount < 1 || item.topTint.a < 1 || item.bottomTint.a < 1) return false;
    // The quarter pixel forgives rounding: a backdrop that starts at pixel 0.1 still counts as
    // reaching the edge.
    const Box screen = Box{{}, ScreenSize()}.Grown(-0.25f);
    const bool isUpright = item.toScreen.xAxis.y == 0;
    return isUpright && item.toScreen.Bounds(item.box).Overlap(item.clip).Overlap(screen) == screen;
}

int RowsCovered(const DrawItem& item) {
    const auto* shape = std::get_if<PictureShape>(&item.shape);
    const auto* panel = shape ? std::get_if<Panel>(shape->picture) : nullptr;
    if (!panel || shape->fillAmount < 1 || item.toScreen.xAxis.y != 0) return 0;
    if (std::min({item.topTint.a, item.bottomTint.a, panel->top.a, panel->bottom.a}) < 1) return 0;
    // Rows at the height of the rounded corners let the scene show, so they are left out. At a
    // scale of 1, a panel from -60 to 300 with a radius of 40 reaches up to 260 and covers 260
    // rows.
    const Box square = item.box.Inset({.top = panel->radius, .bottom = panel->radius});
    const Box covered = item.toScreen.Bounds(square).Overlap(item.clip).Grown(0.25f);
    const bool spansBottom =
        covered.min.x <= 0 && covered.min.y <= 0 && covered.max.x >= ScreenSize().x;
    return spansBottom ? int(covered.max.y) : 0;
}

/// Without a graphics card every pixel costs, so nothing is drawn that a backdrop will cover.
void DropHiddenItems(DrawList& list) {
    // The search runs from the end and so finds the topmost backdrop. With five items and the
    // backdrop at index 2, base() points to index 3, and one less is the backdrop itself: items 0
    // and 1 go, and it becomes the first.
    const auto backdrop = std::find_if(list.items.rbegin(), list.items.rend(), FillsScreen);
    list.hidesScene = backdrop != list.items.rend();
    if (list.hidesScene) list.items.erase(list.items.begin(), backdrop.base() - 1);
    list.hiddenRows = 0;
    for (const DrawItem& item : list.items)
        list.hiddenRows = std::max(list.hiddenRows, RowsCovered(item));
}

}  // namespace

REGISTER_COMPONENT(Canvas)
REGISTER_COMPONENT(CanvasGroup)
REGISTER_COMPONENT(Clip)

Vector2 ScreenSize() { return GetDevice<render::Display>().Size().AsVector(); }

float PixelsPerUnit() {
    const Vector2 screen = ScreenSize();
    return std::min(screen.x / kCanvasSize.x, screen.y / kCanvasSize.y);
}

void Canvas::Describe(Fields<Canvas>& fields) { fields.Add("order", &Canvas::order).Shorthand(); }

void Canvas::OnEnable() { GetSystem<ShownCanvases>().inOrderOfShowing.push_back(this); }

void Canvas::OnDisable() { std::erase(GetSystem<ShownCanvases>().inOrderOfShowing, this); }

void CanvasGroup::Describe(Fields<CanvasGroup>& fields) {
    fields.Add("alpha", &CanvasGroup::alpha);
    fields.Add("grey", &CanvasGroup::grey);
    fields.Add("takesPointer", &CanvasGroup::takesPointer);
}

// Groups can only take away: alphas multiply down the tree, so 0.5 inside 0.5 shows at 0.25, and a
// child cannot undo grey or a refused pointer.
void CanvasGroup::Apply(Look& look) const {
    look.alpha *= Clamp01(alpha);
    look.grey |= grey;
    look.takesPointer &= takesPointer;
}

bool Placement::Contains(Vector2 pixels) const {
    // The upright bounds apply the clip and reject an object scaled to nothing, for which ToInner
    // would answer with the origin. The second test is exact for a rolled object, whose bounds are
    // larger than itself.
    return ScreenBox().Overlap(clip).Contains(pixels) && box.Contains(toScreen.ToInner(pixels));
}

Placement Locate(const SceneObject& object) {
    // An object with a Canvas ignores its parents' placement, wherever it stands.
    const bool isRoot = !object.Parent() || object.GetComponent<Canvas>();
    const Placement parent = isRoot ? WholeCanvas() : Locate(*object.Parent());
    if (!isRoot) {
        for (const Layout::Slot& slot : ArrangeChildren(*object.Parent(), parent.box)) {
            if (slot.child == &object) return Place(object, parent, slot.room);
        }
    }
    return Place(object, parent, parent.box);
}

void VisitInterface(const Visitor& visit) {
    // A copy is sorted, so the system's list keeps the order of showing, which the stable sort
    // then uses among equal orders.
    std::vector<Canvas*> canvases = GetSystem<ShownCanvases>().inOrderOfShowing;
    std::ranges::stable_sort(canvases, {}, &Canvas::order);
    for (const Canvas* canvas : canvases) Visit(canvas->Object(), Locate(canvas->Object()), visit);
}

void DrawInterface(DrawList& list) {
    list.items.clear();
    list.pixelsPerUnit = PixelsPerUnit();
    VisitInterface([&](SceneObject& object, const Placement& placed) {
        if (placed.alpha <= 0 || IsOutOfSight(placed)) return;
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->Enabled() && graphic->color.a > 0) graphic->Draw(placed, list);
        }
    });
    DropHiddenItems(list);
}

}  // namespace zq::ui
