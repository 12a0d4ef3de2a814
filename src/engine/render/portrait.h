#pragma once

#include "engine/content/fields.h"
#include "engine/render/model.h"

namespace zq::render {

struct View;

/// A still of a model for the interface, such as a card's picture. See docs/models.md.
struct Portrait : Asset {
    static void Describe(Fields<Portrait>& fields);

    /// `aspect` is the picture's width over its height.
    void Compose(float aspect, View& view) const;

    const Model* model = nullptr;
    Color top{0, 0, 0, 0}, bottom{0, 0, 0, 0};
    Color halo{1, 1, 1, 0};
    Color rays{1, 1, 1, 0};  ///< A sunburst behind the model.
    float ink = 0;  ///< The width of a dark line round the model, as a share of the height.
    Color team = kOwnTeam;
    Vector2 angles{16, -32};  ///< How far the eye is above the model, and round to its right.
    float zoom = 1;
    Vector2 focus{0.5f, 0.5f};
    const Light* light = nullptr;  ///< Without one, the sun stands beside the eye.
    Named<GroupOffset> pose;
};

}  // namespace zq::render
