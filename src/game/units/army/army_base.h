#pragma once

#include <memory_resource>

#include "engine/scene/component.h"
#include "game/units/battlefield.h"
#include "game/units/effects/army_figure.h"

namespace zq::audio {
struct AudioClip;
}

namespace zq::units {

class ArmyBase;
class ArmyContainer;
class HealthBarWithOneCanvas;

/// What a search found, for use within the step. Its container lends the memory and reuses it.
using ArmyList = std::pmr::vector<ArmyBase*>;

/// Anything on the battlefield that has health: troops, vehicles, buildings, towers, and the
/// markers of support actions. It holds the stats and the life that all of them share: start-up at
/// a level, the deploy countdown, damage, shields, stuns and death.
///
/// Rules read the simulated `realPosition`, measure on the ground to the other army's edge, and
/// break ties by container order, so both phones reach the same result.
class ArmyBase : public Component, public IShownArmy {
public:
    /// What an army may hit.
    enum class TargetType { Air, Ground, AirAndGround, Building, Vehicle };
    /// How an army can be hit.
    enum class Transport { Air, Ground, Building, NotAttacked };
    enum class Type { Human, Vehicle, Building };

    static void Describe(Fields<ArmyBase>& fields);

    /// The value at a level of a stat whose level-1 value is `stat`.
    static float AtLevel(float stat, int level);
    /// For templates: a started army's stats are already those of its level.
    float GetHealth(int atLevel) const { return AtLevel(health, atLevel); }
    float GetDamage(int atLevel) const { return AtLevel(damage, atLevel); }

    // What the card details show.
    virtual std::string GetSpawnTroop() const { return {}; }
    virtual float GetSpawnInterval() const { return 0; }
    virtual int GetSpawnCount() const { return 0; }
    virtual int GetSpawnLevel(int atLevel) const { return atLevel; }
    virtual int GetArmyCount() const { return 1; }
    /// The key of the card's effect text.
    virtual std::string GetEffect() const { return Name() + "Effect"; }

    void SetLevel(int newLevel);
    void SetupHealthBar(HealthBarWithOneCanvas& bar);
    void DisableHealthBar();
    void NotShowDeployCountDown() { showDeployCountDown = false; }
    void DisableDeployAnimation();
    /// Makes this copy the inert picture of its card that follows the finger.
    virtual void BecomePreview();

    /// Started, and neither dead nor out of health. No rule sees any other army.
    bool IsAlive() const { return isOnField && currentHealth > 0; }
    Vector3 GetRealPosition() const { return realPosition; }
    /// Where shots are shown to hit. It follows the shown position.
    Vector3 GetCenterPosition() const;

    virtual void FinishDeploy() { isIdle = false; }
    virtual void StopArmy() { isStop = true; }
    virtual void StartArmy();
    /// Stops it for that many seconds of engine time.
    void StopArmy(float seconds);
    /// Stops it until as many releases as holds have come, so that stops which overlap end with
    /// the last of them.
    void Hold();
    void Release();
    /// Any way to death ends here, and only the first call counts.
    void Die();

    void Attacked(float amount, bool doesShowAttackedEffect = true);
    void IncreaseHealth(float amount);
    /// Unlike a heal, this may take it above its maximum.
    void AddBonusHealth(float amount);
    /// Heals by a fraction of the current health.
    void HealthUp(float fraction) { IncreaseHealth(currentHealth * fraction); }
    void EnableShield(float strength);
    void DisableShield();
    /// Raises the damage by a tenth; twice raised, it is 1.21 times as high.
    void EnablePowerUp();
    /// Takes back one raise. Two soldiers who raise the same army thus leave nothing behind.
    void DisablePowerUp();
    bool IsPoweredUp() const { return powerUps > 0; }
    void SetRallyingCallGameObject(ArmyBase* rallyPoint) { rallyingCall = rallyPoint; }
    /// Lets go of that rally point, unless a later one has called it since.
    void LeaveRallyingCall(const ArmyBase& rallyPoint) {
        if (rallyingCall.Get() == &rallyPoint) rallyingCall = nullptr;
    }

    // The passes of the simulation step, which visit living armies only.
    virtual void FireOrSpawn(Decimal /*clock*/) {}
    virtual void CheckAttackTargetAndMoveToard() {}
    virtual void MoveRealPosition() {}
    virtual void CheckDiffWithRealPosition() {}

    /// From the point to this army's edge; negative inside it.
    float GetDistance(Vector3 point) const {
        const Vector2 way{point.x - realPosition.x, point.z - realPosition.z};
        return way.Length() - size;
    }
    static ArmyContainer& GetTargetParent(PlayerSide side);
    bool IsMyTarget(const ArmyBase& target) const;
    /// Whether this army's area damage hurts the target.
    bool CanDamageIt(const ArmyBase& target) const;
    /// The nearest enemy that it may attack, when that one is in range.
    ArmyBase* getAttackTarget() const;
    bool CheckAttackTargetInAttackRange(const ArmyBase* target) const;
    /// The rally point, a near enemy or, deep in the enemy's half, a tower. None means straight on.
    ArmyBase* getMoveTowardTarget() const;
    ArmyBase* FindClosestGameObject(const Towers& towers) const;
    ArmyList GetMyArmysThatAroundMe(float range) const;
    ArmyList GetOpponentArmysThatAroundMe(float range) const;
    /// The enemies that it may attack in the box between two opposite corners.
    ArmyList GetBeAttackableArmysInArea(Vector3 corner, Vector3 otherCorner) const;
    static bool ArmyInThisArea(const ArmyBase& target, Vector3 corner, Vector3 otherCorner);

    /// Damages the enemies within `damageRange` of the point that it can hurt.
    void Explode(Vector3 point);
    /// The same for the enemies of two transports.
    void Explode(Vector3 point, Transport first, Transport second);
    virtual void DamageTarget(ArmyBase& target, float amount) { target.Attacked(amount); }

    float health = 500;  ///< The maximum: the template's is for level 1.
    float damage = 50;
    float fireRate = 2;  ///< Seconds between shots.
    float moveSpeed = 10;
    float attackRange = 10;
    float damageRange = 0;  ///< The radius of area damage; 0 for single hits.
    float deployTime = 1;
    TargetType targetType = TargetType::AirAndGround;
    Transport transport = Transport::Ground;
    Type type = Type::Human;
    float size = 0;           ///< Radius.
    float deploySize = 1.5f;  ///< The radius kept clear around a building while a card is dragged.
    float height = 0;         ///< The y at which it is placed.
    bool canBeAttacked = true;  ///< Read once, by the factory: whether it joins its container.

    PlayerSide playerSide = PlayerSide::player1;
    int level = 1;
    /// Start-up adds the full health to this, so a bonus given before stays on top.
    float currentHealth = 0;
    float shieldHealth = 0;
    Vector3 realPosition{1000, 1000, 1000};
    bool isShield = false;
    bool isIdle = true;  ///< Until the deploy countdown ends.
    bool isStop = false;
    bool isDied = false;
    bool isGameOver = false;

protected:
    /// The common start-up. A kind that adds to it calls this.
    virtual void StartUp();
    /// Whether it starts up even when it was stopped before its first moment.
    virtual bool StartsWhenStopped() const { return false; }
    virtual void BeforeDie() {}
    /// Shows the death and takes the army off the field.
    virtual void Perish();
    /// Hides the object, gives the bar back and leaves the container.
    void LeaveField();
    /// The sound and the burst.
    void ShowDeath() const;
    /// A point given relative to the army's object, in the world.
    Vector3 ToWorld(Vector3 localPoint) const { return Object().WorldPose().ToOuter(localPoint); }
    void OnDestroy() override { Withdraw(); }

    Ref<HealthBarWithOneCanvas> healthBar;
    Ref<ArmyFigure> figure;
    Ref<SceneObject> realPositionGo;  ///< The tester's marker.

private:
    friend class ArmyContainer;

    struct Nearest {
        ArmyBase* army = nullptr;
        float distance = 1000;
    };

    void Start() final;
    ArmyLook GetLook() const override;
    void ShowHealthBarAtStart();
    void StartDeployCountDown();
    void ShowHealth();
    void Withdraw();
    void OnGameOver();
    Nearest FindNearestTarget() const;
    ArmyList ArmysAroundMe(PlayerSide side, float range) const;
    template <class Filter>
    void DamageAround(Vector3 point, Filter isHurt);

    float player1DeployCountDownShift = -2;
    float player2DeployCountDownShift = 2;
    bool showDeployCountDown = true;
    float healthBarHeight = 70;  ///< In canvas units.
    bool hideEntireHealthBar = false;
    float defaultCenterHigh = 1;
    Ref<SceneObject> centerTransform;
    Ref<Component> deployAnimator;
    const Template* dieEffectPrefab = nullptr;
    const audio::AudioClip* spawnClip = nullptr;
    const audio::AudioClip* dieClip = nullptr;

    bool isOnField = false;
    float originalDamage = 0;  ///< Before the first raise that still holds.
    int powerUps = 0;
    int holds = 0;
    Ref<ArmyBase> rallyingCall;
    Ref<ArmyContainer> container;
};

ENUM_NAMES(ArmyBase::TargetType, "Air", "Ground", "AirAndGround", "Building", "Vehicle")
ENUM_NAMES(ArmyBase::Transport, "Air", "Ground", "Building", "NotAttacked")
ENUM_NAMES(ArmyBase::Type, "Human", "Vehicle", "Building")

struct ArmyTool {
    /// True also for an army that is gone.
    static bool DoesArmyDie(const ArmyBase* army) { return !army || army->currentHealth <= 0; }
};

}  // namespace zq::units
