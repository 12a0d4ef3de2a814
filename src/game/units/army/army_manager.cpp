/*
 * Turns templates into armies, towers, previews and generals. Armies and towers pass through
 * Enlist, which sets the side, joins the container and binds a health bar; previews and generals
 * skip it. A card name is first resolved to a template that must hold the wanted component. Armies
 * also take a running number into their name, so both phones have to make them in the same order
 * for the names to match.
 */
#include "game/units/army/army_manager.h"

#include "engine/scene/register.h"
#include "game/framework/resource_manager.h"
#include "game/units/army/army_container.h"
#include "game/units/army/general_base.h"
#include "game/units/army/main_tower.h"
#include "game/units/army/team_army.h"
#include "game/units/bars/health_bar_manager.h"
#include "game/units/bars/health_bar_with_one_canvas.h"

namespace zq::units {
namespace {

/// The template of that name, when it has a `T`; otherwise none, and an error in the log.
template <class T>
const Template* FindTemplateOf(const std::string& name) {
    const Template* source = framework::CardManager::GetCardCharacterPrefab(name);
    // A null source is passed on without a log line from here; only a template that lacks a T is
    // reported.
    if (!source || Inspect(*source).GetComponent<T>()) return source;
    Log::Error("{} is not that kind of card", name);
    return nullptr;
}

void Enlist(ArmyBase& army, PlayerSide side) {
    army.playerSide = side;
    // An army that cannot be attacked still gets a side and a bar, but searches and step passes
    // that walk the containers do not meet it.
    if (army.canBeAttacked) ArmyContainer::Of(side).Add(army);

    HealthBarWithOneCanvas& bar = Ref(HealthBarManager::instance())->GetHealthBar();
    bar.SetHealthBarData(army.Object());
    army.SetupHealthBar(bar);
}

}  // namespace

REGISTER_COMPONENT(ArmyManager)

void ArmyManager::Describe(Fields<ArmyManager>& fields) {
    fields.Add("player1s", &ArmyManager::player1s).Required();
    fields.Add("player2s", &ArmyManager::player2s).Required();
    fields.Add("deployCountDownPrefab", &ArmyManager::deployCountDownPrefab).Required();
}

void ArmyManager::Start() {
    Battlefield::Get().OnGameOver().Subscribe(*this, [this] { isGameOver = true; });
}

ArmyBase* ArmyManager::InstantiateGameObject(PlayerSide side, const Template& source,
                                             Vector3 position, int level,
                                             bool showDeployCountDown) {
    if (isGameOver) return nullptr;
    SceneObject& object = Instantiate(source, position, FacingOf(side));
    // The number is taken after the game-over check, so a refused call uses none up. At index 7 an
    // object named Tank becomes Tank7, and the next army takes 8.
    object.SetName(object.Name() + std::to_string(index++));

    ArmyBase& army = *Ref(object.GetComponent<ArmyBase>());
    // Start-up brings the stats to the army's level, so the level has to be set before it runs.
    army.SetLevel(level);
    if (!showDeployCountDown) army.NotShowDeployCountDown();
    // The height is a field of the army itself, so it can be read only once the object exists. It
    // replaces the y that the caller passed.
    object.SetPosition(position.WithY(army.height));
    Enlist(army, side);
    // Comes after Enlist, so that the squad already has its level, side and bar when it spawns.
    if (auto* squad = dynamic_cast<TeamArmy*>(&army)) squad->SpawnArmy();
    instantiateArmyDelegate.Raise(army);
    return &army;
}

ArmyBase* ArmyManager::InstantiateArmy(PlayerSide side, const std::string& armyName, int armyLevel,
                                       Vector3 position, bool showDeployCountDown) {
    const Template* source = FindTemplateOf<ArmyBase>(armyName);
    if (!source) return nullptr;
    return InstantiateGameObject(side, *source, position, armyLevel, showDeployCountDown);
}

ArmyBase* ArmyManager::InstantiateGameObjectFromArmy(PlayerSide side, const Template& source,
                                                     Vector3 position, int level) {
    return InstantiateGameObject(side, source, position, level, false);
}

SceneObject* ArmyManager::InstantiatePreviewArmy(const std::string& cardName,
                                                 SceneObject& previewTransform) {
    const Template* source = isGameOver ? nullptr : FindTemplateOf<ArmyBase>(cardName);
    if (!source) return nullptr;
    SceneObject& object = Instantiate(*source, &previewTransform);
    ArmyBase& army = *object.GetComponent<ArmyBase>();
    // Only the height is set, relative to previewTransform, so the preview goes wherever that
    // object goes. It takes no number, and so dragging a card on one phone does not shift the
    // names of real armies.
    object.SetLocalPose({.position = kUp * army.height});
    army.BecomePreview();
    return &object;
}

MainTower& ArmyManager::InstantiateTower(PlayerSide side, const Template& source,
                                         Vector3 position) {
    MainTower& tower =
        *Ref(Instantiate(source, position, FacingOf(side)).GetComponent<MainTower>());
    // Unlike an army, a tower keeps the position it was given, y included, and
    // instantiateArmyDelegate is not raised for it.
    Enlist(tower, side);
    return tower;
}

GeneralBase* ArmyManager::InstantiateGeneral(PlayerSide side, const std::string& name, int level) {
    const Template* source = FindTemplateOf<GeneralBase>(name);
    if (!source) return nullptr;
    // FindTemplateOf has already checked for a GeneralBase, so the pointer is used without a test.
    auto* general = Instantiate(*source, Vector3{}, Rotation{}).GetComponent<GeneralBase>();
    general->SetLevel(level);
    general->SetPlayerSide(side);
    return general;
}

}  // namespace zq::units
