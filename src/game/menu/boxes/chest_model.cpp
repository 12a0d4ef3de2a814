/*
 * Drives the chest's animator. "isOpened" stays set until `Close` clears it, while "Shake" and
 * "Deal" are triggers for a single move.
 */
#include "game/menu/boxes/chest_model.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "game/framework/sound_manager.h"

namespace zq::menu {

REGISTER_COMPONENT(ChestModel)

void ChestModel::Describe(Fields<ChestModel>& fields) {
    fields.Add("animator", &ChestModel::animator).Required();
    fields.Add("shakeClip", &ChestModel::shakeClip).Required();
}

void ChestModel::Open() {
    animator->SetBool("isOpened", true);
    framework::SoundManager::PlayOneShotClip(shakeClip);
}

void ChestModel::Shake() { animator->SetTrigger("Shake"); }

void ChestModel::Close() { animator->SetBool("isOpened", false); }

void ChestModel::DealCard() {
    // `Play` goes straight to the burst. Returning here also keeps a "Deal" trigger from being
    // left set for later.
    if (animator->IsInState("Rattle")) return animator->Play("Burst");
    animator->SetTrigger("Deal");
}

}  // namespace zq::menu
