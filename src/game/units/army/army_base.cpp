/*
 * Runs an army through its life on the battlefield. StartUp sets the stats for its level, puts it
 * on the field and starts the deploy count-down, which an army without a deploy time skips. From
 * then on timed stops are counted in `holds`, hits go to the shield before the health, and
 * power-ups raise the damage. Death passes once through Die and Perish: its effects are shown, the
 * army leaves the field, and its object is destroyed a little later. The health bar is optional
 * and is given up at death, so its uses are guarded.
 */
#include "game/units/army/army_base.h"

#include <algorithm>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/register.h"
#include "game/framework/resource_manager.h"
#include "game/framework/sound_manager.h"
#include "game/units/army/army_container.h"
#include "game/units/army/deploy_count_down.h"
#include "game/units/bars/health_bar_with_one_canvas.h"
#include "game/units/effects/army_figure.h"
#include "game/units/effects/feedback.h"

namespace zq::units {
namespace {

constexpr float kGainPerLevel = 0.08f;
constexpr float kPowerUpFactor = 1.1f;
constexpr float kHealthBarGap = 10;
/// A dead army lingers unseen, so that the bullets that it has fired still land.
constexpr float kSecondsUntilRemoved = 3;

template <class T>
void SwitchOffAll(const SceneObject& object) {
    for (T* component : object.GetComponentsInChildren<T>(true)) component->SetEnabled(false);
}

}  // namespace

REGISTER_COMPONENT(ArmyBase)

void ArmyBase::Describe(Fields<ArmyBase>& fields) {
    fields.Add("health", &ArmyBase::health);
    fields.Add("damage", &ArmyBase::damage);
    fields.Add("fireRate", &ArmyBase::fireRate);
    fields.Add("moveSpeed", &ArmyBase::moveSpeed);
    fields.Add("attackRange", &ArmyBase::attackRange);
    fields.Add("damageRange", &ArmyBase::damageRange);
    fields.Add("deployTime", &ArmyBase::deployTime);
    fields.Add("targetType", &ArmyBase::targetType);
    fields.Add("transport", &ArmyBase::transport);
    fields.Add("type", &ArmyBase::type);
    fields.Add("size", &ArmyBase::size);
    fields.Add("deploySize", &ArmyBase::deploySize);
    fields.Add("height", &ArmyBase::height);
    fields.Add("canBeAttacked", &ArmyBase::canBeAttacked);
    fields.Add("player1DeployCountDownShift", &ArmyBase::player1DeployCountDownShift);
    fields.Add("player2DeployCountDownShift", &ArmyBase::player2DeployCountDownShift);
    fields.Add("showDeployCountDown", &ArmyBase::showDeployCountDown);
    fields.Add("healthBarHeight", &ArmyBase::healthBarHeight);
    fields.Add("hideEntireHealthBar", &ArmyBase::hideEntireHealthBar);
    fields.Add("defaultCenterHigh", &ArmyBase::defaultCenterHigh);
    fields.Add("centerTransform", &ArmyBase::centerTransform);
    fields.Add("deployAnimator", &ArmyBase::deployAnimator);
    fields.Add("dieEffectPrefab", &ArmyBase::dieEffectPrefab);
    fields.Add("spawnClip", &ArmyBase::spawnClip);
    fields.Add("dieClip", &ArmyBase::dieClip);
}

// The gain is a share of the base stat and does not compound: 110 at level 2 gives 110 + 8.8,
// rounded down to 118.
float ArmyBase::AtLevel(float stat, int level) {
    return std::floor(stat + stat * float(level - 1) * kGainPerLevel);
}

void ArmyBase::Start() {
    if (!isDied && (!isStop || StartsWhenStopped())) StartUp();
}

void ArmyBase::StartUp() {
    PlaySound(spawnClip);
    PlayOwnSound(Object());
    PaintForSide(Object(), playerSide);
    figure = GetComponent<ArmyFigure>();
    if (figure) figure->Attach(*this);

    health = GetHealth(level);
    damage = GetDamage(level);
    // Added and not assigned, so that bonus health given before the start is kept: 50 already
    // there and a health of 200 give 250.
    currentHealth += health;
    realPosition = Position();
    isOnField = true;
    ShowHealthBarAtStart();

    Battlefield& field = Battlefield::Get();
    field.OnGameOver().Subscribe(*this, &ArmyBase::OnGameOver);
    if (field.ShowsRealPositions()) {
        if (const auto* marker = framework::ResourceManager::GetArmyPrefab("RealPositionModle")) {
            realPositionGo = Instantiate(*marker, realPosition);
            realPositionGo->SetName(Name());
        }
    }
    // Last, because an army without a deploy time acts at once and must know where it stands.
    StartDeployCountDown();
}

ArmyLook ArmyBase::GetLook() const {
    // OnGameOver stops the army too, and that stop is not to be shown.
    return {.isStopped = isStop && !isGameOver,
            .isShielded = isShield,
            .isPoweredUp = IsPoweredUp(),
            .radius = size};
}

void ArmyBase::ShowHealthBarAtStart() {
    if (!healthBar) return;
    healthBar->SetupColor(playerSide);
    healthBar->HideHealthBar();
    healthBar->SetArmyLevel(level);
    healthBar->SetInitHealth(currentHealth);
    healthBar->UpdateHealthBar(currentHealth / health);
    healthBar->SetHealthBarHeight(healthBarHeight + kHealthBarGap);
    // For player 1 the level bar waits for Attacked, which shows it at a hit that takes health and
    // leaves the army alive.
    if (playerSide == PlayerSide::player2) healthBar->ShowLevelBar();
    if (hideEntireHealthBar) healthBar->HideEntireHealthBar();
}

void ArmyBase::StartDeployCountDown() {
    if (deployTime == 0) return FinishDeploy();
    const bool isOwn = playerSide == PlayerSide::player1;
    const float shift = isOwn ? player1DeployCountDownShift : player2DeployCountDownShift;
    DeployCountDown::Make(ToWorld({0, 1, shift}))
        .StartCountDown(deployTime, *this, showDeployCountDown);
}

// Health and damage are worked out in StartUp; a level set later changes only the number kept and
// shown.
void ArmyBase::SetLevel(int newLevel) {
    level = newLevel;
    if (healthBar) healthBar->SetArmyLevel(level);
}

void ArmyBase::SetupHealthBar(HealthBarWithOneCanvas& bar) { healthBar = bar; }

void ArmyBase::DisableHealthBar() {
    if (healthBar) healthBar->Object().SetActive(false);
}

void ArmyBase::DisableDeployAnimation() {
    if (deployAnimator) deployAnimator->SetEnabled(false);
}

// A preview must only be looked at, so the army's logic, navigation, collision and sound are
// switched off, in its children as well.
void ArmyBase::BecomePreview() {
    DisableDeployAnimation();
    SwitchOffAll<ArmyBase>(Object());
    SwitchOffAll<navigation::NavMeshAgent>(Object());
    SwitchOffAll<navigation::NavMeshObstacle>(Object());
    SwitchOffAll<physics::Collider>(Object());
    SwitchOffAll<audio::AudioSource>(Object());
}

Vector3 ArmyBase::GetCenterPosition() const {
    return centerTransform ? centerTransform->Position() : Position() + kUp * defaultCenterHigh;
}

void ArmyBase::StartArmy() {
    if (!isGameOver) isStop = false;
}

// Stops may overlap: one of 5 seconds at second 0 and one of 3 at second 1 leave `holds` at 1 at
// second 4, and the army starts again at second 5.
void ArmyBase::StopArmy(float seconds) {
    Hold();
    Invoke(seconds, &ArmyBase::Release);
}

void ArmyBase::Hold() {
    ++holds;
    StopArmy();
}

void ArmyBase::Release() {
    if (holds > 0 && --holds == 0) StartArmy();
}

void ArmyBase::Attacked(float amount, bool doesShowAttackedEffect) {
    if (isShield) {
        shieldHealth -= amount;
        // The hit that breaks the shield is spent on it: 30 against a shield of 10 costs no
        // health.
        if (shieldHealth <= 0) DisableShield();
        return;
    }
    currentHealth -= amount;
    // Returns before the bar is touched, since death has released it.
    if (currentHealth <= 0) return Die();

    if (healthBar) {
        healthBar->ShowHealthBar();
        healthBar->ShowLevelBar();
    }
    if (doesShowAttackedEffect && figure) figure->Flash();
    ShowHealth();
}

// Healing stops at `health`: 190 of 200 and 30 more give 200. AddBonusHealth has no such limit.
void ArmyBase::IncreaseHealth(float amount) {
    if (!IsAlive()) return;
    currentHealth = std::min(health, currentHealth + amount);
    ShowHealth();
}

void ArmyBase::AddBonusHealth(float amount) {
    if (isDied) return;
    currentHealth += amount;
    ShowHealth();
}

void ArmyBase::ShowHealth() {
    if (!healthBar) return;
    healthBar->UpdateHealthBar(currentHealth / health);
    healthBar->UpdateCurrentHealth(currentHealth);
}

void ArmyBase::EnableShield(float strength) {
    isShield = true;
    shieldHealth = strength;
    if (healthBar) healthBar->EnableShield();
}

void ArmyBase::DisableShield() {
    isShield = false;
    if (healthBar) healthBar->DisableShield();
}

// Power-ups multiply: a damage of 100 becomes 110, then 121. The first one saves the value from
// which DisablePowerUp starts again.
void ArmyBase::EnablePowerUp() {
    if (powerUps++ == 0) originalDamage = damage;
    damage *= kPowerUpFactor;
}

void ArmyBase::DisablePowerUp() {
    if (powerUps == 0) return;
    --powerUps;
    // Raised again from the start, so that the value is the very one that so many raises give.
    damage = originalDamage;
    // When one of two ends, 121 goes back to 100 and is raised once, to 110.
    for (int raise = 0; raise < powerUps; ++raise) damage *= kPowerUpFactor;
}

void ArmyBase::Die() {
    // An army can be hit again after its death, and must not perish twice.
    if (isDied) return;
    isDied = true;
    // Die can be called with health left, which then becomes 0; a value below zero stays as it is.
    currentHealth = std::min(currentHealth, 0.0f);
    Perish();
}

void ArmyBase::Perish() {
    // The army still has its bar and its container at this point; LeaveField takes them away.
    BeforeDie();
    ShowDeath();
    LeaveField();
    DestroyAfter(Object(), kSecondsUntilRemoved);
}

void ArmyBase::ShowDeath() const {
    // The army's own clip comes before the sound of its type. Without a clip, one that is neither
    // vehicle nor human dies silently.
    if (dieClip) {
        PlaySound(dieClip);
    } else if (type == Type::Vehicle) {
        framework::SoundManager::PlayVehicleDieSound();
    } else if (type == Type::Human) {
        framework::SoundManager::PlayHumanDieSound();
    }
    SpawnPooled(dieEffectPrefab, GetCenterPosition(), Object().GetRotation());
}

void ArmyBase::LeaveField() {
    Object().SetActive(false);
    Object().SetParent(nullptr);
    Withdraw();
}

void ArmyBase::Withdraw() {
    Destroy(realPositionGo);
    if (healthBar) healthBar->ReleaseHealthBar();
    // Cleared so that calls in the seconds before the removal find no bar to change.
    healthBar = nullptr;
    if (container) container->Remove(*this);
}

void ArmyBase::OnGameOver() {
    // From here on StartArmy does nothing, so a Release that is still pending cannot set the army
    // going again.
    isGameOver = true;
    StopArmy();
    StopOwnSound(Object());
}

}  // namespace zq::units
