#pragma once

#include "engine/scene/component.h"
#include "game/units/player_side.h"

namespace zq::units {

class ArmyBase;
class ArmyContainer;
class GeneralBase;
class MainTower;

/// The one place where armies are made. It gives each a name that is the same on both phones, puts
/// it into its side's container, turns it toward the enemy and binds a health bar to it. After game
/// over it makes nothing, and returns none.
class ArmyManager final : public Component, public Single<ArmyManager> {
public:
    static void Describe(Fields<ArmyManager>& fields);

    ArmyBase* InstantiateGameObject(PlayerSide side, const Template& source, Vector3 position,
                                    int level, bool showDeployCountDown);
    /// For a deploy that has fallen due.
    ArmyBase* InstantiateArmy(PlayerSide side, const std::string& armyName, int armyLevel,
                              Vector3 position, bool showDeployCountDown);
    /// For troops that another army brings: they show no countdown.
    ArmyBase* InstantiateGameObjectFromArmy(PlayerSide side, const Template& source,
                                            Vector3 position, int level);
    /// An inert copy of the card's army, under the object that follows the finger.
    SceneObject* InstantiatePreviewArmy(const std::string& cardName, SceneObject& previewTransform);

    /// A tower in its container, facing the enemy, with its bar. It takes no running index. May be
    /// called while the scene is being created.
    MainTower& InstantiateTower(PlayerSide side, const Template& source, Vector3 position);
    /// None when there is no general of that name.
    GeneralBase* InstantiateGeneral(PlayerSide side, const std::string& name, int level);

    /// Raised before the new army's own start-up.
    Event<ArmyBase&> instantiateArmyDelegate;
    Ref<ArmyContainer> player1s;
    Ref<ArmyContainer> player2s;
    const Template* deployCountDownPrefab = nullptr;

private:
    void Start() override;

    bool isGameOver = false;
    int index = 1;
};

}  // namespace zq::units
