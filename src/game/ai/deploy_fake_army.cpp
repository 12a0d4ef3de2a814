/*
 * Picks the built-in opponent's next card and the spot where it lands. A move starts from a copy
 * of the affordable cards and runs through rules joined by ||, so the first rule that deploys ends
 * it. A rule pairs a card with a target from the war state, and shared helpers lead to one last
 * step that corrects the point, sends the order and pays. Rules work in the opponent's own frame,
 * and the point is mirrored just before sending. Random draws share one stream, so their order is
 * part of the result.
 */
#include "game/ai/deploy_fake_army.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/template.h"
#include "game/ai/fake_card_manager.h"
#include "game/ai/fake_decks.h"
#include "game/data/application_model.h"
#include "game/framework/resource_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/card_control.h"
#include "game/match/game_manager.h"
#include "game/units/army/army_base.h"

namespace zq::ai {
namespace {

using data::Card;

constexpr Decimal kSecondsUntilSpawn = 1;

constexpr float kMiddleStripHalfWidth = 1.5f;
constexpr float kXBesideMiddleStrip = 2;

// One blocked range of z in one war zone, both ends included. A zone may have several rows; one
// without rows has nothing to avoid.
struct Obstacle {
    int warZone;
    float fromZ, toZ;
};
constexpr Obstacle kMiddleStripObstacles[] = {
    {2, -1.4f, 1.6f},        {3, -1.4f, 1.6f}, {3, 3.5f, 6.5f},
    {3, -6.2f, -3.1999998f}, {4, 3.5f, 6.5f},  {4, -6.2f, -3.1999998f},
};

constexpr Vector3 kTowerHalfSize{0.7f, 0, 1.1f};
constexpr float kTowerClearance = 0.5f;

// Pushes a value out of the span around `centre`, to the side it is already on. With centre 0 and
// half size 0.7, 0.3 becomes 0.7 + 0.5 = 1.2 and -0.3 becomes -1.2, while 0.7 lies on the edge and
// stays. A value exactly at the centre goes to the positive side.
float OutsideOf(float value, float centre, float halfSize) {
    if (std::abs(value - centre) >= halfSize) return value;
    return centre + std::copysign(halfSize + kTowerClearance, value - centre);
}

constexpr int kFreeGroundZone = 2;
constexpr float kSearchStep = 0.5f;
// Eight rings of 0.5 reach 4 units from the start, with 360 / 30 = 12 directions on each.
constexpr int kSearchRings = 8;
constexpr int kSearchDegrees = 30;

/// The rules aim beside a tower or an army without looking, so also off the field or into a
/// building. A card that needs free ground goes to the nearest place where a player could put it.
Vector3 KeepOnFreeGround(const Card& card, Vector3 aim) {
    const Template* source = framework::CardManager::GetCardCharacterPrefab(card.name);
    if (!source || card.deployZone != kFreeGroundZone) return aim;
    const auto& army = *Inspect(*source).GetComponent<units::ArmyBase>();
    const float size = army.type == units::ArmyBase::Type::Building ? army.deploySize : 0;

    const Vector3 start = navigation::SamplePosition(aim.WithY(0));
    // Ring 0 is the start itself, so a free spot is kept as it is; after that nearer rings win
    // over further ones. Every candidate is sampled anew because a step outwards may leave the
    // field.
    for (int ring = 0; ring <= kSearchRings; ++ring) {
        for (int degrees = 0; degrees < 360; degrees += kSearchDegrees) {
            const Vector3 way{CosDegrees(float(degrees)), 0, SinDegrees(float(degrees))};
            const Vector3 place =
                navigation::SamplePosition(start + way * (float(ring) * kSearchStep));
            if (!match::CardControl::IsCloseToBuilding(place, size)) return place;
        }
    }
    return start;
}

bool IsOneOf(const Card& card, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, card.name) != names.end();
}

// Ranks two cards wherever they stand in the hand. One GetCardFormList call with both names would
// take whichever comes first there.
const Card* EitherOf(const Card* preferred, const Card* other) {
    return preferred ? preferred : other;
}

/// The first of the player's towers, in that order, that is there and unguarded; or -1.
int FirstUnguardedTower(const WarState& warState, std::array<int, 3> order) {
    const auto found = std::ranges::find_if(
        order, [&](int index) { return !warState.HasArmyAroundOpponentMainTower(index); });
    return found == order.end() ? -1 : *found;
}

}  // namespace

// The coin for the sniper rule is drawn first, then the deck's names, then InitialCards draws
// levels and shuffles. Another order would give another deck from the same seed. The initializers
// read the parameter `chance`, since the member of that name is bound last.
DeployFakeArmyBase::DeployFakeArmyBase(FakeCardManager& fakeCardManager, const WarState& warState,
                                       int medals, Random& chance)
    : isBomberToDestroySniper(chance.Range(0, 2) == 0),
      battleWarZone(data::ApplicationModel::Instance()->battleWarZone),
      fakeCardManager(fakeCardManager),
      warState(warState),
      chance(chance) {
    fakeCardManager.InitialCards(GetRandomCardNames(medals, chance), medals, chance);
}

// An empty hand counts as done: nothing can be paid for, so a subclass need not go on. The order
// of the rules is their priority, as an earlier one may take a card that a later one could use
// too.
bool DeployFakeArmyBase::DeployArmy() {
    const Hand hand = fakeCardManager.GetCanUseCards();
    return hand.empty() || DeployBomberToDestroySniper(hand) || DeployAirSupport(hand) ||
           DeployBomber(hand) || DeployRobotEmok(hand) || DeployCannonTurret(hand) ||
           DeploySniper(hand) || DeployRobotCreeps(hand) || DeployDefensiveArmy(hand) ||
           DeployParatroopers(hand) || DeploySpawnArmy(hand);
}

bool DeployFakeArmyBase::DeployBomberToDestroySniper(const Hand& hand) {
    return isBomberToDestroySniper &&
           DeployBy(GetCardFormList(hand, {"Bomber"}),
                    warState.GetOpponentArmyByNames({"Sniper", "Helipad"}, 650), {2, 0, 0});
}

bool DeployFakeArmyBase::DeployAirSupport(const Hand& hand) {
    return StrikeBeforeOwnTower(GetCardFormList(hand, {"AirSupport"}),
                                warState.LightArmysAroundMainTower());
}

bool DeployFakeArmyBase::DeployBomber(const Hand& hand) {
    return StrikeBeforeOwnTower(GetCardFormList(hand, {"Bomber"}),
                                warState.HeavyArmysAroundMainTower());
}

bool DeployFakeArmyBase::DeployRobotEmok(const Hand& hand) {
    return DeployBy(GetCardFormList(hand, {"RobotEmok"}), warState.HightHPArmyInMyArea(),
                    {1, 0, 0});
}

// DeployBy tests card and target as well, but testing first keeps a rule that cannot deploy from
// using up draws and so shifting later choices.
bool DeployFakeArmyBase::DeployCannonTurret(const Hand& hand) {
    const Card* card = GetCardFormList(hand, {"CannonTurret"});
    const WarState::Army target = warState.HightHPArmyInMyArea();
    if (!card || !target) return false;
    const float x = chance.Range(1.5f, 2.5f);
    return DeployBy(card, target, {x, 0, chance.Range(-1.0f, 1.0f)});
}

bool DeployFakeArmyBase::DeploySniper(const Hand& hand) {
    return DeployBy(GetCardFormList(hand, {"Sniper"}), warState.HightHPArmyInMyArea(), {5, 0, 0});
}

bool DeployFakeArmyBase::DeployRobotCreeps(const Hand& hand) {
    const Card* card =
        EitherOf(GetCardFormList(hand, {"RobotCreeps"}), GetCardFormList(hand, {"CreepSquad"}));
    return DeployBy(card, warState.HightHPArmyInMyArea(), {});
}

bool DeployFakeArmyBase::DeployDefensiveArmy(const Hand& hand) {
    const Card* card = GetCardFormList(
        hand, {"Soldiers", "Grenadier", "Captains", "RobotOrbs", "RocketSolider", "RobotRoller",
               "Sergeant", "Paratroopers", "RobotCannon", "HeavyGunner", "Apache", "FlameTrooper",
               "OrbSquad", "RobotMachineGun"});
    return DeployAroundOwnTower(card, warState.ArmysAroundMainTower(), -2, 2);
}

// The defensive rule accepts Paratroopers too, so with them in the hand this point is reached only
// when that rule had no tower to defend. An index of -1 stops before the lookup.
bool DeployFakeArmyBase::DeployParatroopers(const Hand& hand) {
    const int tower = FirstUnguardedTower(warState, {0, 2, 1});
    return tower >= 0 && DeployBy(GetCardFormList(hand, {"Paratroopers"}),
                                  warState.GetOpponentMainTower(tower), {2, 0, 0});
}

bool DeployFakeArmyBase::DeploySpawnArmy(const Hand& hand) {
    const Card* card =
        EitherOf(GetCardFormList(hand, {"SoldierCamp"}), GetCardFormList(hand, {"Helipad"}));
    return DeployAroundOwnTower(card, warState.GetMainTowerNotBeDestroy(chance), -1, 3);
}

bool DeployFakeArmyBase::StrikeBeforeOwnTower(const Card* card, WarState::Army tower) {
    if (!DeployBy(card, tower, {-2.5f, 0, 0})) return false;
    Log::Info("Deploy{}:{}", card->name, tower->Name());
    return true;
}

bool DeployFakeArmyBase::DeployBy(const Card* card, WarState::Army target, Vector3 offset) {
    if (!card || !target) return false;
    DeployArmy(*card, target->Position() + offset);
    return true;
}

bool DeployFakeArmyBase::DeployAroundOwnTower(const Card* card, WarState::Army tower,
                                              float nearestX, float furthestX) {
    if (!card || !tower) return false;
    const Vector3 centre = tower->Position();
    const float x = chance.Range(nearestX, furthestX);
    const Vector3 offset{x, 0, chance.Range(-2.0f, 2.0f)};
    DeployArmy(*card, FixWithSelfMainTowerDeployPosition(centre + offset, centre));
    return true;
}

// The strip is corrected first, because the search for free ground starts from the corrected
// point. `card` lies in the caller's copy of the hand, so it stays valid while UseThisCard
// reorders the deck.
void DeployFakeArmyBase::DeployArmy(const Card& card, Vector3 deployPosition) {
    const Decimal now = match::ArmyTimeManager::instance()->GetTimeSinceLevelLoad();
    const Vector3 place = KeepOnFreeGround(card, FixPositionBaseOnWarZone(deployPosition));
    match::GameManager::instance()->DelopyOpponentArmyFromServer(
        {card.name, card.level, place.Mirrored(), (now + kSecondsUntilSpawn).ToFloat()});
    fakeCardManager.UseThisCard(card);
}

// In zone 2 a point at x 0.5, z 1 moves to x 2 and keeps its z. In zone 3 a z of 2.5 falls between
// two ranges and stays. Points with a negative x also go to +2.
Vector3 DeployFakeArmyBase::FixPositionBaseOnWarZone(Vector3 position) const {
    const auto isHit = [&](const Obstacle& obstacle) {
        return obstacle.warZone == battleWarZone && position.z >= obstacle.fromZ &&
               position.z <= obstacle.toZ;
    };
    if (std::abs(position.x) <= kMiddleStripHalfWidth &&
        std::ranges::any_of(kMiddleStripObstacles, isHit)) {
        position.x = kXBesideMiddleStrip;
    }
    return position;
}

// Each axis is tested on its own: an offset of 0.3, 0.5 from the tower becomes 1.2, 1.6.
Vector3 DeployFakeArmyBase::FixWithSelfMainTowerDeployPosition(Vector3 deployPosition,
                                                               Vector3 mainTowerPosition) {
    return {OutsideOf(deployPosition.x, mainTowerPosition.x, kTowerHalfSize.x), deployPosition.y,
            OutsideOf(deployPosition.z, mainTowerPosition.z, kTowerHalfSize.z)};
}

// The pointer leads into `cards`, so the hand must outlive its use. Null means that no name
// matched.
const Card* DeployFakeArmyBase::GetCardFormList(const Hand& cards,
                                                std::initializer_list<std::string_view> cardNames) {
    const auto found =
        std::ranges::find_if(cards, [&](const Card& card) { return IsOneOf(card, cardNames); });
    return found == cards.end() ? nullptr : &*found;
}

// These five names have rules of their own in the base class. Sniper and RobotEmok have one too,
// but may still be picked here.
const Card* DeployFakeArmyBase::GetCardNotAirSupportAndBomber(const Hand& cards) {
    const auto found = std::ranges::find_if_not(cards, [](const Card& card) {
        return IsOneOf(card,
                       {"AirSupport", "Bomber", "Paratroopers", "CreepSquad", "CannonTurret"});
    });
    return found == cards.end() ? nullptr : &*found;
}

// True from the base also covers an empty hand, so the attacks are tried only when something can
// be paid for. The base has played no card by then, so its energy is still there to spend.
bool DeployFakeArmy1::DeployArmy() {
    if (DeployFakeArmyBase::DeployArmy()) return true;
    const Hand hand = fakeCardManager.GetCanUseCards();
    return DeployAttackArmyOnOpponent(hand) || DeployAttackArmyBehindMainTower(hand);
}

bool DeployFakeArmy1::DeployAttackArmyOnOpponent(const Hand& hand) {
    const Card* card = GetCardNotAirSupportAndBomber(hand);
    if (!card) return false;
    const int tower = FirstUnguardedTower(warState, WarState::LanesThenCentre(chance));
    // The centre tower becomes a target only when neither lane tower, 0 or 2, is found any more.
    const bool aLaneHolds = warState.GetOpponentMainTower(0) || warState.GetOpponentMainTower(2);
    if (tower < 0 || (tower == match::GameManager::kCenterMainTowerIndex && aLaneHolds)) {
        return false;
    }
    const int x = 5 + chance.Range(0, 5);
    return DeployBy(card, warState.GetOpponentMainTower(tower),
                    {float(x), 0, float(chance.Range(-2, 2))});
}

bool DeployFakeArmy1::DeployAttackArmyBehindMainTower(const Hand& hand) {
    return DeployAroundOwnTower(GetCardNotAirSupportAndBomber(hand),
                                warState.GetMainTowerNotBeDestroy(chance), -3, 3);
}

}  // namespace zq::ai
