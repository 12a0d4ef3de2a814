/*
 * Plays sounds and spawns pooled effects for units, passing over a missing clip, source or
 * template.
 */
#include "game/units/effects/feedback.h"

#include "game/data/game_preferences.h"
#include "game/framework/object_pooler.h"
#include "game/framework/sound_manager.h"

namespace zq::units {

void PlaySound(const audio::AudioClip* clip, float volume) {
    if (clip) framework::SoundManager::PlayOneShotClip(clip, volume);
}

void PlayOwnSound(const SceneObject& object) {
    auto* source = object.GetComponent<audio::AudioSource>();
    // The setting is asked only at the start; stopping does not depend on it.
    if (source && data::GamePreferences::GetIsSoundOn()) source->Play();
}

void StopOwnSound(const SceneObject& object) {
    if (auto* source = object.GetComponent<audio::AudioSource>()) source->Stop();
}

SceneObject* SpawnPooled(const Template* source, Vector3 position, const Rotation& rotation) {
    // Callers that use the result have to expect null here.
    if (!source) return nullptr;
    return framework::ObjectPooler::instance()->SpawnFromPool(source, position, rotation);
}

}  // namespace zq::units
