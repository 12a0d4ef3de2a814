#pragma once

#include "engine/core/enum_names.h"
#include "engine/scene/component.h"

namespace zq::framework {

/// Bends the line renderer of its object into an ellipse, and again whenever its values change.
class DrawCircle final : public Component {
public:
    /// The axis that stands upright on the ellipse.
    enum class Axis { X, Y, Z };

    static void Describe(Fields<DrawCircle>& fields);

    void CreatePoints();
    void UpdateValuesChanged() { previous = Values(); }

    int _segments = 60;
    float _horizRadius = 10;
    float _vertRadius = 10;
    float _offset = 0;
    Axis _axis = Axis::Z;
    bool _checkValuesChanged = true;

private:
    using Shape = std::tuple<int, float, float, float, Axis>;

    void Start() override;
    void Update(float seconds) override;
    Shape Values() const { return {_segments, _horizRadius, _vertRadius, _offset, _axis}; }

    Shape previous;
};
ENUM_NAMES(DrawCircle::Axis, "X", "Y", "Z")

}  // namespace zq::framework
