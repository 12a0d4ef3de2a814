#pragma once

#include "engine/scene/component.h"

namespace zq::animation {
class Animator;
}

namespace zq::match {

/// Moves the battle camera: a sweep down the field at the start of play, shakes for explosions, and
/// a last move at game over. The end of the sweep is the cue for the rest of the battle screen.
class GameCameraControl final : public Component, public Single<GameCameraControl> {
public:
    static void Describe(Fields<GameCameraControl>& fields);

    void SmallShakeCamera();
    void MediumShakeCamera();
    void LargeShakeCamera();
    void StartGameAnimationFinished();

    Event<> OnStartGameAnimationFinished;

private:
    void Start() override;

    Ref<animation::Animator> animator;
    /// Apart from the moves, so that a shake never cuts the opening one short.
    Ref<animation::Animator> shaker;
    std::vector<Ref<SceneObject>> shownAtRest;
};

}  // namespace zq::match
