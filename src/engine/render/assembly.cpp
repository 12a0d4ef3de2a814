/*
 * Turns a model's recipe, a tree of parts, into groups of placed primitives cut into patches.
 * Assembler walks the tree depth first. Each part changes its own copy of the Context and hands
 * that on, so placing and style flow inward and not back out. Mirrors, repeats, places and scatter
 * multiply a part; each copy adds its shape, then the model it uses, then its inner parts. The
 * primitives gather in frames, which runs parallel to model.groups, and move to model.patches once
 * the whole tree is walked.
 */
#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/render/noise.h"
#include "engine/render/recipe.h"

namespace zq::render {
namespace {

using Shape = Primitive::Shape;

constexpr int kFlatSides = 32;
// Tries for each wanted spot, so that a crowded area cannot loop forever: 10 spots get at most 300
// tries.
constexpr int kScatterTries = 30;
/// A model wider than this is cut into square patches, so that those out of sight cost nothing.
constexpr float kWideModel = 30;
constexpr float kPatchWidth = 6;

// Looked up after the bound colours and before the palette, so a recipe can bind these names to
// something else.
constexpr std::pair<std::string_view, Paint> kTeamPaints[] = {
    {"team", {{0, 0, 0, 1}, 1}},
    {"teamDark", {{0.01f, 0.02f, 0.06f, 1}, 0.6f}},
    {"teamLight", {{0.45f, 0.45f, 0.45f, 1}, 0.55f}},
};

/// The colours or slots in force, as a chain from the innermost outward.
template <class Value>
struct Bindings {
    // The innermost binding wins. The pointer leads into own and goes stale when own grows.
    const Value* Find(std::string_view name) const {
        for (const auto& [key, value] : own) {
            if (key == name) return &value;
        }
        return outer ? outer->Find(name) : nullptr;
    }

    // Not owned: it lives on the stack of a caller, which outlasts the walk inside it.
    const Bindings* outer = nullptr;
    std::vector<std::pair<std::string_view, Value>> own;
};

/// What a part inherits from the parts around it.
struct Context {
    // An index into both model.groups and the assembler's frames.
    int group = 0;
    Affine placed;  ///< Within the group.
    // True inside an odd number of flips in x; EnterGroup then takes the right-hand group for the
    // left-hand one.
    bool swapsSides = false;
    const Bindings<Paint>* colors = nullptr;
    const Bindings<DataNode>* slots = nullptr;

    Paint paint;
    std::optional<Paint> fade;
    float shade = 1, alpha = 1, mottle = 0, rough = 0;
    std::optional<float> fadeAlpha;
    Glow glow = Glow::None;
    std::optional<int> sides;
    Vector2 taper{1, 1};
};

// Shade dims the colour and the team share alike but leaves transparency alone, as alpha is
// rebuilt from the paint's own: 0.5 at an alpha of 0.5 gives 0.25.
Paint Shaded(Paint paint, float shade, float alpha) {
    return {(paint.color * shade).WithAlpha(paint.color.a * alpha), paint.teamShare * shade};
}

// Shapes are made standing along y; this lays them along the wanted axis.
Rotation UpTo(Axis axis) {
    if (axis == Axis::X) return {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    return axis == Axis::Z ? Rotation::Euler({90, 0, 0}) : Rotation{};
}

// The unmirrored copy comes first. Point flips both x and z, which amounts to a half turn about y.
std::vector<Vector3> MirrorScales(Mirror mirror) {
    switch (mirror) {
        case Mirror::X:
            return {{1, 1, 1}, {-1, 1, 1}};
        case Mirror::Z:
            return {{1, 1, 1}, {1, 1, -1}};
        case Mirror::XZ:
            return {{1, 1, 1}, {-1, 1, 1}, {1, 1, -1}, {-1, 1, -1}};
        case Mirror::Point:
            return {{1, 1, 1}, {-1, 1, -1}};
        default:
            return {{1, 1, 1}};
    }
}

// Draws random spots and keeps those that fit, so there may be fewer than scatter.count when the
// area is too small for the spacing.
std::vector<Pose> Scattered(const Scatter& scatter, Vector3 center) {
    std::vector<Pose> spots;
    Noise noise(std::uint32_t(scatter.seed), 1);
    for (int tries = scatter.count * kScatterTries; tries > 0 && int(spots.size()) < scatter.count;
         --tries) {
        const Vector3 at =
            center + Vector3{noise.Within(scatter.area.x / 2), 0, noise.Within(scatter.area.y / 2)};
        const auto crowds = [&](const Pose& other) {
            return Distance(other.position, at) < scatter.spacing;
        };
        // The clear rectangle lies around the origin and not around center: clear {4, 2} bars
        // spots with |x| < 2 and |z| < 1.
        if (std::abs(at.x) < scatter.clear.x / 2 && std::abs(at.z) < scatter.clear.y / 2) continue;
        if (std::ranges::any_of(spots, crowds)) continue;
        const float size = noise.Between(scatter.scale.x, scatter.scale.y);
        spots.push_back({at, Rotation::Yaw(noise.Within(scatter.yaw)), {size, size, size}});
    }
    return spots;
}

/// The shapes that a part names; more than one is a mistake.
std::vector<Primitive> ShapesOf(const Part& part, const Context& context) {
    std::vector<Primitive> shapes;
    // The reference that this returns holds until the next add, which may move the vector's
    // storage.
    const auto add = [&](Shape shape, Vector3 size) -> Primitive& {
        const int usualSides = shape == Shape::Ring ? kFlatSides : Primitive().sides;
        return shapes.emplace_back(
            Primitive{.shape = shape,
                      .size = size,
                      .taper = context.taper,
                      .lean = part.lean,
                      .bevel = part.bevel,
                      .arc = part.arc,
                      .sides = std::max(3, context.sides.value_or(usualSides)),
                      .cells = part.cells,
                      .covered = part.covered});
    };
    const auto round = [](float radius, float height) {
        return Vector3{2 * radius, height, 2 * radius};
    };
    const auto outlined = [&](Shape shape, const std::vector<Vector2>& outline) {
        // The part gives only the height. Width and depth are measured once the outline is in
        // place.
        Primitive& made = add(shape, {0, part.height, 0});
        made.outline = outline;
        made.size = made.OwnBounds().Size();
    };
    if (part.box) add(Shape::Box, *part.box);
    if (part.wedge) {
        // A wedge is a box with its top narrowed to an edge and leaned by half its depth: a depth
        // of 4 leans by -2. Both values replace what the part gave or inherited.
        Primitive& wedge = add(Shape::Box, *part.wedge);
        wedge.taper.y = 0;
        wedge.lean.y = -part.wedge->z / 2;
    }
    if (part.cylinder) add(Shape::Cylinder, round(part.cylinder->x, part.cylinder->y));
    if (part.cone) add(Shape::Cylinder, round(part.cone->x, part.cone->y)).taper = {};
    if (part.sphere) add(Shape::Sphere, *part.sphere * 2);
    // x and z are radii and are doubled, while y is the full height already.
    if (part.dome) add(Shape::Dome, Scale(*part.dome, {2, 1, 2}));
    // x runs to the middle of the tube and y is the tube's thickness: {3, 1} has an outer radius
    // of 3.5 and a size of {7, 1, 7}.
    if (part.torus) add(Shape::Torus, round(part.torus->x + part.torus->y / 2, part.torus->y));
    if (part.disc) add(Shape::Ring, round(*part.disc, 0));
    if (part.ring) add(Shape::Ring, round(part.ring->y, 0)).hole = part.ring->x;
    if (part.plane) add(Shape::Plane, {part.plane->x, 0, part.plane->y});
    if (!part.lathe.empty()) outlined(Shape::Lathe, part.lathe);
    if (!part.prism.empty()) outlined(Shape::Prism, part.prism);
    return shapes;
}

/// Walks a recipe, and those of the models it uses, into groups of placed primitives.
class Assembler {
public:
    Assembler(Model& model, const DataNode& source, ContentReader& reader)
        : model(model), source(source), reader(reader) {}

    void Build() {
        model.groups = {{"root"}};
        frames.resize(1);
        // The empty ends of both chains. They must outlive the walk, since contexts point to them.
        const Bindings<Paint> noColors;
        const Bindings<DataNode> noSlots;
        // AddRecipe scales the parts by itself; this one is for parts that enter the root group by
        // name.
        frames[0].inner = Affine::Scaling(model.recipe->scale);
        AddRecipe(*model.recipe, {.colors = &noColors, .slots = &noSlots});
        for (int group = 0; group < int(frames.size()); ++group) MakePatches(group);
    }

private:
    struct Frame {
        Pose inModel;  ///< At rest.
        Affine inner;  ///< The scale and mirroring that the group's parts inherit.
        std::vector<Primitive> primitives;
    };

    /// A model's own colours and slots are only defaults: what its user has set comes first.
    void AddRecipe(const Recipe& recipe, Context context) {
        Bindings<Paint> colors{context.colors};
        Bindings<DataNode> slots{context.slots};
        for (const auto& [name, value] : recipe.colors) {
            // Values are looked up in the list as it grows, so a default can refer to one that
            // stands before it.
            if (!colors.Find(name)) colors.own.emplace_back(name, PaintOf(value, colors));
        }
        for (const auto& [name, value] : recipe.slots) {
            if (!slots.Find(name)) slots.own.emplace_back(name, value);
        }
        context.colors = &colors;
        context.slots = &slots;
        context.placed = context.placed * Affine::Scaling(recipe.scale);
        for (const Part& part : recipe.parts) AddPart(part, context);
    }

    void AddPart(const Part& part, Context context) {
        Bindings<Paint> colors{context.colors};
        Bindings<DataNode> slots{context.slots};
        // Values are looked up in the outer colours, not among the part's own, so names can be
        // swapped: with a red and b blue outside, a part that sets a to b and b to a gets a blue
        // and b red.
        for (const auto& [name, value] : part.colors)
            colors.own.emplace_back(name, PaintOf(value, *context.colors));
        for (const auto& [name, value] : part.slots) slots.own.emplace_back(name, value);
        context.colors = &colors;
        context.slots = &slots;
        // The part's names must be bound by now, because its colour and fade may use them.
        Restyle(context, part);

        // From right to left: the shape is laid along its axis, then scaled, then turned.
        const Affine own =
            Affine::From({.rotation = Rotation::Euler(part.turn), .scale = part.scale}) *
            Affine::Turning(UpTo(part.axis));
        // Worked out once, so mirrored and repeated copies all show the same scatter.
        const std::vector<Pose> spots = Spots(part);
        for (const Vector3 mirror : MirrorScales(part.mirror)) {
            Context mirrored = context;
            // A flip inside another flip cancels it.
            mirrored.swapsSides ^= mirror.x < 0;
            for (float copy = 0; copy < float(part.repeat.count); ++copy) {
                // Each copy is first moved, then turned about the surrounding origin, then
                // mirrored. Four copies with a turn of {0, 90, 0} and no step put a spot at {2, 0,
                // 0} on a circle of radius 2. Copy 0 stays in place.
                const Affine repeated = Affine::Scaling(mirror) *
                                        Affine::Turning(Rotation::Euler(part.repeat.turn * copy)) *
                                        Affine::Moving(part.repeat.step * copy);
                for (const Pose& spot : spots)
                    AddCopy(part, mirrored, repeated * Affine::From(spot) * own);
            }
        }
    }

    void Restyle(Context& context, const Part& part) {
        if (!part.color.IsNull()) context.paint = PaintOf(part.color, *context.colors);
        // A new colour ends an inherited fade. The part's own fade is set after this, so it
        // survives.
        if (!part.color.IsNull()) context.fade.reset();
        if (!part.fade.IsNull()) context.fade = PaintOf(part.fade, *context.colors);
        if (part.fadeAlpha) context.fadeAlpha = part.fadeAlpha;
        if (part.sides) context.sides = part.sides;
        // Shade multiplies through nested parts, so 0.5 inside 0.8 gives 0.4; the other values
        // replace what was inherited.
        context.shade *= part.shade;
        context.alpha = part.alpha.value_or(context.alpha);
        context.mottle = part.mottle.value_or(context.mottle);
        context.rough = part.rough.value_or(context.rough);
        context.glow = part.glow.value_or(context.glow);
        context.taper = part.taper.value_or(context.taper);
    }

    // Scatter wins over places, and at over on. The place [1, 0, 2, 90, 2] adds {1, 0, 2} to the
    // start, turns by a yaw of 90 and doubles the size. A part with neither has one spot.
    std::vector<Pose> Spots(const Part& part) {
        const Vector3 at = part.at.value_or(part.on.value_or(Vector3{}));
        if (part.scatter) return Scattered(*part.scatter, at);
        if (part.places.empty()) return {{at}};
        std::vector<Pose> spots;
        for (const std::vector<float>& place : part.places) {
            if (place.size() < 3 || place.size() > 5) {
                reader.Error(source, "a place is [x, y, z], with an optional yaw and scale");
                continue;
            }
            const float size = place.size() > 4 ? place[4] : 1;
            spots.push_back({at + Vector3{place[0], place[1], place[2]},
                             Rotation::Yaw(place.size() > 3 ? place[3] : 0),
                             {size, size, size}});
        }
        return spots;
    }

    void AddCopy(const Part& part, Context context, const Affine& local) {
        if (part.group.empty()) {
            context.placed = context.placed * local;
        } else {
            EnterGroup(part, context, local);
        }
        std::vector<Primitive> shapes = ShapesOf(part, context);
        if (shapes.size() > 1) reader.Error(source, "a part has only one shape");
        for (Primitive& shape : shapes) AddShape(std::move(shape), part, context);
        if (const Model* used = UsedModel(part, context)) {
            Context inside = context;
            // Sides and taper stop at the border of a used model, while colours, slots and the
            // rest of the style pass into it.
            inside.sides.reset();
            inside.taper = {1, 1};
            // Slots can close a circle that the loader, which sees one model at a time, cannot.
            if (std::ranges::count(chain, used) > 1) {
                // The model is already on the chain twice, so this would be its third nested use;
                // a second one is let through. Returning here skips the inner parts as well.
                return reader.Error(source, fmt::format("'{}' is made from itself", used->name));
            }
            // On the chain only during its own walk, so that using one model side by side does not
            // count as nesting.
            chain.push_back(used);
            AddRecipe(*used->recipe, inside);
            chain.pop_back();
        }
        for (const Part& inner : part.parts) AddPart(inner, context);
    }

    // Moves the context from the parent's group into the named one, in one of three ways: it makes
    // the group, or enters an existing group at a position given in the parent's space, or carries
    // on in that group's own space.
    void EnterGroup(const Part& part, Context& context, const Affine& local) {
        std::string name = part.group;
        // The flipped copy of a part in "ArmL" goes to "ArmR". Other names stay, so both copies
        // share one group.
        if (context.swapsSides && name.ends_with('L')) name.back() = 'R';
        const Affine placed = context.placed * local;
        const Pose outer = frames[context.group].inModel;
        int index = model.FindGroup(name);
        if (index < 0) {
            // A group's pose can neither mirror nor scale, so it takes just the rotation, and the
            // frame's inner keeps the remainder. For a part flipped in x, rest is no turn at all
            // and inner is a scale of {-1, 1, 1}.
            const Rotation rest = Rotation::Facing(placed.z, placed.y);
            index = int(model.groups.size());
            model.groups.push_back(
                {name, context.group, placed.origin, rest, part.spin, part.hidden});
            frames.push_back(
                {outer * Pose{placed.origin, rest},
                 Affine::Turning(rest.Inverse()) * Affine{placed.x, placed.y, placed.z}});
            context.placed = frames.back().inner;
        } else if (part.at) {
            // Goes from the parent's group to the model and from there back into this group.
            // Undoing the turn and the position is enough, as frames are given poses without a
            // scale.
            const Pose& own = frames[index].inModel;
            context.placed = Affine::Turning(own.rotation.Inverse()) *
                             Affine::Moving(-own.position) * Affine::From(outer) * placed;
        } else {
            // The group's own frame has the mirroring of its side already.
            const bool isOtherSide = name != part.group;
            // For the other side local is left out, because it holds this copy's mirroring and
            // would undo the one in inner.
            context.placed = isOtherSide ? frames[index].inner : frames[index].inner * local;
        }
        // Comes last, since the steps above still need the parent's group.
        context.group = index;
    }

    void AddShape(Primitive shape, const Part& part, const Context& context) {
        shape.finish = {Shaded(context.paint, context.shade, context.alpha),
                        Shaded(context.fade.value_or(context.paint), context.shade,
                               context.fadeAlpha.value_or(context.alpha)),
                        context.glow,
                        context.mottle,
                        context.rough,
                        part.checker};
        shape.placed = context.placed;
        // Lifts the shape until its lowest point is on the spot: bounds that start at y = -2 rise
        // by 2.
        if (part.on) shape.placed = shape.placed * Affine::Moving({0, -shape.OwnBounds().min.y, 0});
        // Seeds count up from 1 in the order of the walk, so a shape put in earlier shifts those
        // of all later ones.
        shape.seed = ++shapesMade;
        frames[context.group].primitives.push_back(std::move(shape));
    }

    const Model* UsedModel(const Part& part, const Context& context) {
        const DataNode* name = &part.use;
        // A slot wins over use. The assignment inside the test replaces name, and makes it null
        // when nothing binds the slot.
        if (!part.slot.IsNull() && !(name = context.slots->Find(part.slot.Text()))) {
            reader.Error(part.slot, fmt::format("there is no slot '{}'", part.slot.Text()));
            return nullptr;
        }
        // Binding a slot to "none" leaves it empty without an error.
        return name->IsNull() || name->Text() == "none" ? nullptr : reader.Require<Model>(*name);
    }

    // Bound colours come first, then the team paints, then a literal with '#' or a name from the
    // palette.
    Paint PaintOf(const DataNode& node, const Bindings<Paint>& colors) {
        const std::string& name = node.Text();
        if (const Paint* bound = colors.Find(name)) return *bound;
        for (const auto& [teamName, paint] : kTeamPaints) {
            if (teamName == name) return paint;
        }
        // The entry is made before the read, so a plain colour is read once in a build, however
        // many parts use it.
        const auto [known, isNew] = plainColors.try_emplace(name);
        if (isNew)
            known->second = reader.Read<Color>(name.starts_with('#') ? node : FromPalette(node));
        return {known->second};
    }

    /// A name that the palette lacks is left for the game's own colours.
    const DataNode& FromPalette(const DataNode& name) {
        const Model* palette = reader.Require<Model>(DataNode::Scalar("Palette", name.Where()));
        if (!palette) return name;
        const auto& colors = palette->recipe->colors;
        const auto found =
            std::ranges::find(colors, name.Text(), &std::pair<std::string, DataNode>::first);
        return found == colors.end() ? name : found->second;
    }

    // Sorts a group's primitives into patches by where their centres lie. It moves them out of the
    // frame, so it can run once for each group.
    void MakePatches(int group) {
        std::vector<Primitive>& primitives = frames[group].primitives;
        Bounds whole;
        for (const Primitive& primitive : primitives)
            whole.Add(primitive.OwnBounds(), primitive.placed);
        std::map<std::tuple<int, int, bool>, std::size_t> patchOfCell;
        for (Primitive& primitive : primitives) {
            Bounds bounds;
            bounds.Add(primitive.OwnBounds(), primitive.placed);
            // The flag gathers primitives with a diagonal above 12 in a patch of their own, as
            // they would swell the bounds of a small one.
            std::tuple cell{0, 0, bounds.Size().Length() > 2 * kPatchWidth};
            if (whole.Size().Length() < kWideModel) {
                // A small group stays whole, in a single patch.
                cell = {};
            } else if (!std::get<bool>(cell)) {
                const Vector3 center = bounds.Center() / kPatchWidth;
                // Cells are centred on multiples of the patch width: a centre at x = 10, z = -2
                // falls into cell (2, 0), which spans x from 9 to 15.
                cell = {int(std::lround(center.x)), int(std::lround(center.z)), false};
            }
            // The map holds an index because model.patches may move its storage as it grows.
            const auto [entry, isNew] = patchOfCell.try_emplace(cell, model.patches.size());
            if (isNew) model.patches.push_back({group});
            Model::Patch& patch = model.patches[entry->second];
            patch.bounds.Add(bounds, {});
            patch.primitives.push_back(std::move(primitive));
        }
    }

    Model& model;
    const DataNode& source;
    ContentReader& reader;
    std::vector<Frame> frames;        ///< One for each group.
    std::vector<const Model*> chain;  ///< The used models being walked.
    std::map<std::string, Color> plainColors;
    std::uint32_t shapesMade = 0;
};

}  // namespace

// model.recipe must be set beforehand. The groups are replaced, while patches are added to those
// that the model has.
void Assemble(Model& model, const DataNode& source, ContentReader& reader) {
    Assembler(model, source, reader).Build();
}

}  // namespace zq::render
