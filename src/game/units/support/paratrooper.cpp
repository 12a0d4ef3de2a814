/*
 * Lets a parachutist sink for spawnDelay seconds and then puts the soldier he carries in his
 * place. The match clock decides the landing in FixedUpdateTick, while Update just moves the
 * model, so the frame rate has no say in when the soldier appears.
 */
#include "game/units/support/paratrooper.h"

#include "engine/scene/register.h"
#include "game/units/army/army_manager.h"
#include "game/units/effects/army_figure.h"

namespace zq::units {

REGISTER_COMPONENT(Paratrooper)

void Paratrooper::Describe(Fields<Paratrooper>& fields) {
    fields.Add("spawnArmyPrefab", &Paratrooper::spawnArmyPrefab).Required();
    fields.Add("spawnDelay", &Paratrooper::spawnDelay);
    fields.Add("model", &Paratrooper::model).Required();
}

void Paratrooper::Drop(const Template& source, Vector3 position, PlayerSide side, int level) {
    const Ref paratrooper(Instantiate(source, position, Rotation{}).GetComponent<Paratrooper>());
    paratrooper->SetupParatrooper(side, level);
}

void Paratrooper::SetupParatrooper(PlayerSide side, int soldierLevel) {
    playerSide = side;
    level = soldierLevel;
    spawnTime.SetIn(spawnDelay);
    FixedUpdateTickManager::instance()->AddTickObject(*this);

    PaintForSide(Object(), side);
    model->SetLocalRotation(FacingOf(side));
    // Spreads the model's starting height over the whole delay: from 6 units up, 1.5 seconds give
    // a speed of 4. The delay is the divisor and must be above zero.
    sinkSpeed = model->LocalPosition().y / spawnDelay;
}

void Paratrooper::FixedUpdateTick() {
    if (!spawnTime.Take()) return;
    ArmyManager::instance()->InstantiateGameObjectFromArmy(playerSide, *spawnArmyPrefab, Position(),
                                                           level);
    Destroy(Object());
}

void Paratrooper::Update(float seconds) {
    model->SetLocalPosition(MoveTowards(model->LocalPosition(), {}, sinkSpeed * seconds));
}

}  // namespace zq::units
