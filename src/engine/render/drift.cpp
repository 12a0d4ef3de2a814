#include "engine/render/display.h"
#include "engine/render/drawable.h"
#include "engine/scene/register.h"

namespace zq::render {

/// Keeps a piece of decoration gently on the move about the pose that it was given.
class Drift final : public Component {
public:
    static void Describe(Fields<Drift>& fields) {
        fields.Add("spin", &Drift::spin);
        fields.Add("sway", &Drift::sway);
        fields.Add("bob", &Drift::bob);
        fields.Add("pulse", &Drift::pulse);
        fields.Add("period", &Drift::period);
        fields.Add("phase", &Drift::phase);
    }

private:
    void Start() override {
        rest = Object().LocalPose();
        if (!GetDevice<Display>().ShowsPixels()) SetEnabled(false);
    }

    void Update(float /*seconds*/) override {
        const float seconds = AmbientSeconds();
        const float wave = SinDegrees(360 * (seconds / period + phase));
        Object().SetLocalPose({rest.position + bob * wave,
                               rest.rotation * Rotation::Euler(spin * seconds + sway * wave),
                               rest.scale * (1 + pulse * wave)});
    }

    Vector3 spin;  ///< Degrees a second.
    Vector3 sway;  ///< Degrees either way.
    Vector3 bob;
    float pulse = 0;
    float period = 4;
    float phase = 0;  ///< In periods.
    Pose rest;
};

REGISTER_COMPONENT(Drift)

}  // namespace zq::render
