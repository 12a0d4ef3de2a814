#pragma once

#include <optional>

#include "engine/content/fields.h"
#include "engine/render/model.h"

/// A model as content writes it; docs/models.md explains every key.
namespace zq::render {

enum class Axis { X, Y, Z };
ENUM_NAMES(Axis, "x", "y", "z")

enum class Mirror { None, X, Z, XZ, Point };
ENUM_NAMES(Mirror, "none", "x", "z", "xz", "point")

ENUM_NAMES(Glow, "false", "true", "add")

struct Repeat {
    static void Describe(Fields<Repeat>& fields);

    int count = 1;
    Vector3 step;
    Vector3 turn;
};

struct Scatter {
    static void Describe(Fields<Scatter>& fields);

    int count = 0;
    int seed = 0;
    Vector2 area;
    Vector2 clear;
    Vector2 scale{1, 1};
    float spacing = 0;
    float yaw = 180;  ///< How far a copy may turn either way.
};

struct Part {
    static void Describe(Fields<Part>& fields);

    std::optional<Vector3> box, wedge, sphere, dome;
    std::optional<Vector2> cylinder, cone, torus, ring, plane;
    std::optional<float> disc;
    std::vector<Vector2> lathe, prism;
    DataNode use, slot;
    std::string group;
    std::vector<Part> parts;

    std::optional<int> sides;
    std::optional<Vector2> taper;
    Vector2 lean;
    Vector2 cells{1, 1};
    Vector2 covered;
    float bevel = 0, height = 0, arc = 360, checker = 0;
    bool hidden = false;
    Vector3 spin;
    Named<DataNode> colors, slots;

    std::optional<Vector3> at, on;
    Vector3 turn;
    Vector3 scale{1, 1, 1};
    Axis axis = Axis::Y;
    Mirror mirror = Mirror::None;
    Repeat repeat;
    std::optional<Scatter> scatter;
    std::vector<std::vector<float>> places;

    DataNode color, fade;
    float shade = 1;
    std::optional<float> alpha, fadeAlpha, mottle, rough;
    std::optional<Glow> glow;
};

struct Recipe {
    static void Describe(Fields<Recipe>& fields);

    Named<DataNode> colors, slots;
    Vector3 scale{1, 1, 1};
    const Light* light = nullptr;
    std::vector<Part> parts;
};

/// Gives `model` the groups and patches that its recipe describes. Mistakes are reported at
/// `source` unless they have a place of their own.
void Assemble(Model& model, const DataNode& source, ContentReader& reader);

}  // namespace zq::render
