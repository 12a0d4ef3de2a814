#pragma once

#include "engine/scene/component.h"
#include "game/units/battlefield.h"

namespace zq::units {

class ArmyBase;

/// A side's general. It is no army and is never seen on the field: it sends troops when the clock
/// passes whole half-minutes, strengthens armies or changes the towers' guards. Its points are laid
/// out for player1.
class GeneralBase : public Component {
public:
    static void Describe(Fields<GeneralBase>& fields);

    void SetLevel(int newLevel) { level = newLevel; }
    void SetPlayerSide(PlayerSide side) { playerSide = side; }
    /// The level of the armies that a general of that level sends.
    int GetSpawnLevel(int atLevel) const { return atLevel + spawnArmyBaseLevel; }
    Vector3 GetPositonByPlayerSide(Vector3 position) const { return ForSide(playerSide, position); }

    /// The factory has made an army, of either side.
    virtual void InstantiateArmyDelegate(ArmyBase& /*army*/) {}
    virtual void OnEvery15Seconds() {}
    virtual void OnEvery30Seconds() {}
    virtual void OnEvery60Seconds() {}
    virtual void EightCardDelegate() {}
    virtual void SixEnergyDelegate() {}

    // For the card details only; the texts are localization keys.
    int spawnCount = 1;
    std::string spawnedTroop = "Paratroopers";
    std::string effect = "spawnTroops";
    std::string trigger = "thirtySecons";

    int spawnArmyBaseLevel = 2;
    int level = 0;
    PlayerSide playerSide = PlayerSide::player1;

protected:
    /// The general's own work at the start of play, after it has registered.
    virtual void TakeCommand() {}
    const Towers& OwnTowers() const { return Battlefield::Get().TowersOf(playerSide); }
    const Towers& EnemyTowers() const { return Battlefield::Get().TowersOf(Opposite(playerSide)); }

private:
    void Start() final;
};

}  // namespace zq::units
