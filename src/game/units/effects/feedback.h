#pragma once

#include "engine/scene/component.h"

namespace zq::audio {
struct AudioClip;
}

/// What units let the player see and hear. A template may leave any effect or clip out, and then
/// nothing happens.
namespace zq::units {

void PlaySound(const audio::AudioClip* clip, float volume = 1);
/// Starts the object's own looping source, such as an engine, when sounds are on.
void PlayOwnSound(const SceneObject& object);
void StopOwnSound(const SceneObject& object);

/// From the pool. An effect goes back by itself.
SceneObject* SpawnPooled(const Template* source, Vector3 position, const Rotation& rotation = {});

inline void Show(const Ref<SceneObject>& object, bool isShown = true) {
    if (object) object->SetActive(isShown);
}
inline void Hide(const Ref<SceneObject>& object) { Show(object, false); }

}  // namespace zq::units
