/*
 * Registers `Light` as an asset under "lights" and ties field names to its members, whose initial
 * values are set in the struct.
 */
#include "engine/render/light.h"

#include "engine/content/asset_kind.h"

namespace zq::render {

REGISTER_ASSET(Light, "lights")

void Light::Describe(Fields<Light>& fields) {
    fields.Add("angles", &Light::angles);
    fields.Add("sun", &Light::sun);
    fields.Add("sky", &Light::sky);
    fields.Add("ground", &Light::ground);
    fields.Add("fog", &Light::fog);
    fields.Add("fogRange", &Light::fogRange);
    fields.Add("shadowRange", &Light::shadowRange);
}

}  // namespace zq::render
