// The generals who strengthen their side's towers and vehicles.

#include "engine/scene/register.h"
#include "game/units/army/general_base.h"
#include "game/units/army/main_tower.h"

namespace zq::units {
namespace {

/// Every ground vehicle of his side starts above its full health.
class Jackson final : public GeneralBase {
    void InstantiateArmyDelegate(ArmyBase& army) override {
        if (army.playerSide == playerSide && army.type == ArmyBase::Type::Vehicle &&
            army.transport == ArmyBase::Transport::Ground) {
            army.currentHealth += float(100 + 20 * level);
        }
    }
};
REGISTER_COMPONENT(Jackson, GeneralBase)

/// His towers start above their full health.
class Robinson final : public GeneralBase {
    void TakeCommand() override {
        for (const Ref<MainTower>& tower : OwnTowers()) {
            if (tower) tower->AddBonusHealth(float(200 + 30 * level));
        }
    }
};
REGISTER_COMPONENT(Robinson, GeneralBase)

/// Replaces the guards of both lane towers.
class Thomas final : public GeneralBase {
public:
    static void Describe(Fields<Thomas>& fields) {
        fields.Add("mainTowerArmyPrefab", &Thomas::mainTowerArmyPrefab).Required();
    }

private:
    void TakeCommand() override {
        for (const Ref<MainTower>& tower : {OwnTowers()[0], OwnTowers()[2]}) {
            if (tower) tower->ChangeArmys(*mainTowerArmyPrefab);
        }
    }

    const Template* mainTowerArmyPrefab = nullptr;
};
REGISTER_COMPONENT(Thomas, GeneralBase)

/// Puts one more guard on every tower.
class William final : public GeneralBase {
public:
    static void Describe(Fields<William>& fields) {
        fields.Add("extraArmyPrefab", &William::extraArmyPrefab).Required();
    }

private:
    void TakeCommand() override {
        for (const Ref<MainTower>& tower : OwnTowers()) {
            if (tower) tower->AddExtraArmy(*extraArmyPrefab);
        }
    }

    const Template* extraArmyPrefab = nullptr;
};
REGISTER_COMPONENT(William, GeneralBase)

}  // namespace
}  // namespace zq::units
