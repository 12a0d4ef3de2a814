/*
 * Computes points on an ellipse and writes them straight into the line renderer's own list. Start
 * builds them once; Update compares the current values with the remembered ones and rebuilds on a
 * difference.
 */
#include "game/framework/draw_circle.h"

#include "engine/render/stamp_renderers.h"
#include "engine/scene/register.h"

namespace zq::framework {

REGISTER_COMPONENT(DrawCircle)

void DrawCircle::Describe(Fields<DrawCircle>& fields) {
    fields.Needs<render::LineRenderer>();
    fields.Add("segments", &DrawCircle::_segments);
    fields.Add("horizRadius", &DrawCircle::_horizRadius);
    fields.Add("vertRadius", &DrawCircle::_vertRadius);
    fields.Add("offset", &DrawCircle::_offset);
    fields.Add("axis", &DrawCircle::_axis);
    fields.Add("checkValuesChanged", &DrawCircle::_checkValuesChanged);
}

void DrawCircle::Start() {
    // The points are offsets from the object, so the line has to be read in local space to follow
    // it.
    GetComponent<render::LineRenderer>()->worldSpace = false;
    UpdateValuesChanged();
    CreatePoints();
}

void DrawCircle::Update(float) {
    if (!_checkValuesChanged || Values() == previous) return;
    CreatePoints();
    UpdateValuesChanged();
}

void DrawCircle::CreatePoints() {
    std::vector<Vector3>& points = GetComponent<render::LineRenderer>()->points;
    points.clear();
    // The end is included to close the curve: 4 segments give 5 points, at 0, 90, 180, 270 and 360
    // degrees. With no segments the list stays empty and nothing is divided by zero.
    for (int i = 0; i <= _segments && _segments > 0; ++i) {
        const float angle = float(i) * 360 / float(_segments);
        const float s = SinDegrees(angle) * _horizRadius, c = CosDegrees(angle) * _vertRadius;
        // Indexed by Axis, so the rows must keep the order X, Y, Z.
        const Vector3 byAxis[] = {{_offset, c, s}, {c, _offset, s}, {s, c, _offset}};
        points.push_back(byAxis[int(_axis)]);
    }
}

}  // namespace zq::framework
