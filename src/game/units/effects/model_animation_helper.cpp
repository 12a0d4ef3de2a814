/*
 * Exposes GenerateBullet as a named action, through which an animation can raise the event for its
 * subscribers.
 */
#include "game/units/effects/model_animation_helper.h"

#include "engine/scene/register.h"

namespace zq::units {

REGISTER_COMPONENT(ModelAnimationHelper)

void ModelAnimationHelper::Describe(Fields<ModelAnimationHelper>& fields) {
    fields.Action("GenerateBullet", &ModelAnimationHelper::GenerateBullet);
}

}  // namespace zq::units
