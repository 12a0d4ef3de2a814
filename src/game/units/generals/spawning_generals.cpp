// The generals who send troops of their own.

#include <utility>

#include "engine/scene/register.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/general_base.h"
#include "game/units/army/main_tower.h"

namespace zq::units {
namespace {

using Points = std::vector<Vector3>;

class SpawningGeneral : public GeneralBase {
public:
    static void Describe(Fields<SpawningGeneral>& fields) {
        fields.Add("spawnArmy", &SpawningGeneral::spawnArmy).Required();
    }

protected:
    void SpawnInWorld(Vector3 position) {
        ArmyManager::instance()->InstantiateGameObject(playerSide, *spawnArmy, position,
                                                       GetSpawnLevel(level), false);
    }
    void SpawnAt(Vector3 point) { SpawnInWorld(GetPositonByPlayerSide(point)); }
    void SpawnAt(const Points& points) {
        for (const Vector3 point : points) SpawnAt(point);
    }
    /// True and false by turns, starting with true.
    bool IsFirstTurn() { return std::exchange(isFirstTurn, !isFirstTurn); }

private:
    const Template* spawnArmy = nullptr;
    bool isFirstTurn = true;
};
REGISTER_COMPONENT(SpawningGeneral, GeneralBase)

/// One army a minute, at two points by turns.
class Anderson final : public SpawningGeneral {
public:
    static void Describe(Fields<Anderson>& fields) {
        fields.Add("spawnPoint1", &Anderson::spawnPoint1).Required();
        fields.Add("spawnPoint2", &Anderson::spawnPoint2).Required();
    }

private:
    void OnEvery60Seconds() override { SpawnAt(IsFirstTurn() ? spawnPoint1 : spawnPoint2); }

    Vector3 spawnPoint1;
    Vector3 spawnPoint2;
};
REGISTER_COMPONENT(Anderson, SpawningGeneral)

/// An army at each of his points, every minute.
class Martin : public SpawningGeneral {
public:
    static void Describe(Fields<Martin>& fields) {
        fields.Add("spawnPoints", &Martin::spawnPoints).Required();
    }

private:
    void OnEvery60Seconds() override { SpawnAt(spawnPoints); }

    Points spawnPoints;
};
REGISTER_COMPONENT(Martin, SpawningGeneral)

/// Martin's rule, with other troops.
class Smith final : public Martin {};
REGISTER_COMPONENT(Smith, Martin)

/// A group every half minute, at two sets of points by turns.
class Nelson final : public SpawningGeneral {
public:
    static void Describe(Fields<Nelson>& fields) {
        fields.Add("spawnPoints1", &Nelson::spawnPoints1).Required();
        fields.Add("spawnPoints2", &Nelson::spawnPoints2).Required();
    }

private:
    void OnEvery30Seconds() override { SpawnAt(IsFirstTurn() ? spawnPoints1 : spawnPoints2); }

    Points spawnPoints1;
    Points spawnPoints2;
};
REGISTER_COMPONENT(Nelson, SpawningGeneral)

/// One group at the start of play, and one more after the first minute.
class Thompson final : public SpawningGeneral {
public:
    static void Describe(Fields<Thompson>& fields) {
        fields.Add("spawnPoints1", &Thompson::spawnPoints1).Required();
        fields.Add("spawnPoints2", &Thompson::spawnPoints2).Required();
    }

private:
    void TakeCommand() override { SpawnAt(spawnPoints1); }
    void OnEvery60Seconds() override {
        if (!std::exchange(isSpawnAfterOneMinute, true)) SpawnAt(spawnPoints2);
    }

    Points spawnPoints1;
    Points spawnPoints2;
    bool isSpawnAfterOneMinute = false;
};
REGISTER_COMPONENT(Thompson, SpawningGeneral)

/// One army at the start of play.
class Wilson final : public SpawningGeneral {
public:
    static void Describe(Fields<Wilson>& fields) {
        fields.Add("spawnPoint", &Wilson::spawnPoint).Required();
    }

private:
    void TakeCommand() override { SpawnAt(spawnPoint); }

    Vector3 spawnPoint;
};
REGISTER_COMPONENT(Wilson, SpawningGeneral)

/// Every half minute, one army in front of an enemy lane tower, the two lanes by turns.
class Scott final : public SpawningGeneral {
    static constexpr Vector3 kBesideTower{-2, 0, 0};

    void OnEvery30Seconds() override {
        const std::size_t lane = IsFirstTurn() ? 0 : 2;
        for (const std::size_t index : {lane, 2 - lane, std::size_t(1)}) {
            if (const Ref<MainTower>& tower = EnemyTowers()[index]) {
                return SpawnInWorld(tower->Position() + GetPositonByPlayerSide(kBesideTower));
            }
        }
        Log::Error("{}SpawnArmy:no enemy tower is left", Name());
    }
};
REGISTER_COMPONENT(Scott, SpawningGeneral)

/// Sends a seeker whenever an enemy tower has dropped below a third of the health that he last
/// noted for it.
class Martinez final : public SpawningGeneral {
public:
    static void Describe(Fields<Martinez>& fields) {
        fields.Add("spawnPoints1", &Martinez::spawnPoints1).Required();
        fields.Add("spawnPoints2", &Martinez::spawnPoints2).Required();
    }

private:
    static constexpr float kSecondsBetweenChecks = 5;
    static constexpr float kShareOfHealth = 0.33f;

    void TakeCommand() override {
        for (std::size_t i = 0; i < lastTimeHealth.size(); ++i) {
            if (EnemyTowers()[i]) lastTimeHealth[i] = EnemyTowers()[i]->currentHealth;
        }
        InvokeRepeating(0, kSecondsBetweenChecks, &Martinez::EnemyMainTowerDamageCheck);
    }

    void EnemyMainTowerDamageCheck() {
        for (std::size_t i = 0; i < lastTimeHealth.size(); ++i) {
            const Ref<MainTower>& tower = EnemyTowers()[i];
            if (!tower || tower->currentHealth >= kShareOfHealth * lastTimeHealth[i]) continue;
            lastTimeHealth[i] = tower->currentHealth;
            SpawnAt(i < 2 ? spawnPoints1 : spawnPoints2);
        }
    }

    Vector3 spawnPoints1;  ///< Against the enemy's tower 0 and its centre tower.
    Vector3 spawnPoints2;
    std::array<float, 3> lastTimeHealth{};
};
REGISTER_COMPONENT(Martinez, SpawningGeneral)

}  // namespace
}  // namespace zq::units
