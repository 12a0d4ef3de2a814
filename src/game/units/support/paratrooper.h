#pragma once

#include "game/units/step/due_time.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::units {

/// A soldier under a parachute. He is no army and cannot be shot until he lands, and then the
/// soldier that he carries takes his place.
class Paratrooper final : public Component, public IFixedUpdateTick {
public:
    static void Describe(Fields<Paratrooper>& fields);

    /// Makes one of that template, to land at `position`.
    static void Drop(const Template& source, Vector3 position, PlayerSide side, int level);

    void SetupParatrooper(PlayerSide side, int soldierLevel);
    void FixedUpdateTick() override;

private:
    void Update(float seconds) override;

    const Template* spawnArmyPrefab = nullptr;
    float spawnDelay = 1.5f;
    Ref<SceneObject> model;  ///< Sinks from where the template puts it to the ground.
    float sinkSpeed = 0;
    int level = 1;
    PlayerSide playerSide = PlayerSide::player1;
    DueTime spawnTime;
};

}  // namespace zq::units
