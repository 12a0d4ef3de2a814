/*
 * Finds the scene's battlefield and converts speeds to step lengths.
 */
#include "game/units/battlefield.h"

#include <stdexcept>

#include "engine/scene/component.h"

namespace zq::units {

Battlefield& Battlefield::Get() {
    Battlefield* field = FindInstance<Battlefield>();
    if (!field) throw std::logic_error("the scene has no battlefield");
    return *field;
}

// Speed 2 gives 0.08 for a step of 0.04 s.
float StepLength(float speed) { return (Decimal(speed) * MyTime::decimalFixedDeltaTime).ToFloat(); }

}  // namespace zq::units
