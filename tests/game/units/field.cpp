/*
 * Runs a small battle for unit tests. BareMatch is the component that keeps the clock and steps
 * the armies, and Field is the handle through which a test places units and lets time pass. Each
 * frame that Step runs on the phone leads to BareMatch::FixedUpdate. Placing goes through
 * ArmyManager and ends with Settle, while members and position fixes wait in two queues of the
 * match until the clock reaches their due time.
 */
#include "tests/game/units/field.h"

#include <gtest/gtest.h>

#include "engine/scene/register.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/army_step.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::test {

using namespace units;

namespace {

constexpr Vector3 kTowerPlaces[] = {{-6.5f, 0, 3.5f}, {-9, 0, 0}, {-6.5f, 0, -3.5f}};

const Template& Named(std::string_view name) {
    const Template* found = GetContent().Find<Template>(name);
    if (!found) throw std::invalid_argument("no template " + std::string(name));
    return *found;
}

// The match comes first, since it registers itself as the Battlefield. The event comes last,
// because a handler that a part subscribes while it spawns would miss an earlier raise.
BareMatch& SetUpMatch(TestApp& phone) {
    BareMatch& match = CreateObject("Match").AddComponent<BareMatch>();
    for (const char* part : {"ArmyRules", "HealthBars", "StarCounters"}) phone.Spawn(part);
    match.OnFieldShown().Raise();
    return match;
}

}  // namespace

REGISTER_COMPONENT(BareMatch)

void BareMatch::QueueMember(PlayerSide side, const std::string& armyName, int level,
                            Vector3 position, Decimal delay) {
    // The due time is absolute. With a delay of 0 the member spawns in the next step at the
    // latest, because FixedUpdate moves the clock before it looks at the queue.
    members.push_back({side, armyName, level, position, clock + delay});
}

void BareMatch::ScheduleFix(const std::string& armyName, Vector3 shift) {
    fixes.push_back({ArmyName(armyName), shift, clock + 1});
}

void BareMatch::FixedUpdate() {
    if (isOver) return;
    clock += MyTime::decimalFixedDeltaTime;
    ArmyStep& step = *ArmyStep::instance();
    step.AdvanceCountDowns();
    SpawnDueMembers();
    ApplyDueFixes();
    step.RunArmies(clock, ++steps);
    FixedUpdateTickManager::instance()->TickAllObjects();
    FixedUpdateTickManager::instance()->RemoveDisabledObjects();
    step.TickEveryTimeCheck(clock);
}

void BareMatch::SpawnDueMembers() {
    // The predicate does the work: it spawns a due member and returns true, so the entry leaves
    // the queue in the same pass and cannot spawn twice.
    std::erase_if(members, [this](const Member& member) {
        if (member.due > clock) return false;
        ArmyManager::instance()->InstantiateArmy(member.side, member.armyName, member.level,
                                                 member.position, false);
        return true;
    });
}

void BareMatch::ApplyDueFixes() {
    // A due fix is dropped even if neither side still has that army. The cast is unchecked, so a
    // fix may name only a MoveAttackArmy.
    std::erase_if(fixes, [this](const Fix& fix) {
        if (fix.due > clock) return false;
        for (const PlayerSide side : {player1, player2}) {
            if (ArmyBase* army = ArmyContainer::Of(side).Find(fix.armyName.Text())) {
                static_cast<MoveAttackArmy*>(army)->ShiftRealPosition(fix.shift);
                break;
            }
        }
        return true;
    });
}

void BareMatch::End() {
    isOver = true;
    gameOver.Raise();
}

std::shared_ptr<const Content> Field::ContentWithDummy() {
    static const auto content = GameContentWith(R"(
Dummy: {ArmyBase: {health: 10000, deployTime: 0}}
)");
    return content;
}

// The reference phone points at what ownPhone holds, so ownPhone must stay declared ahead of it in
// the class.
Field::Field()
    : ownPhone(std::make_unique<TestApp>(ContentWithDummy())),
      phone(*ownPhone),
      match(SetUpMatch(phone)) {}

Field::Field(TestApp& phone) : phone(phone), match(SetUpMatch(phone)) {}

Ref<ArmyBase> Field::Place(std::string_view name, PlayerSide side, Vector3 position, int level,
                           const std::function<void(ArmyBase&)>& setUp) {
    const Ref army =
        ArmyManager::instance()->InstantiateGameObject(side, Named(name), position, level, true);
    if (army && setUp) setUp(*army);
    Settle();
    return army;
}

Ref<ArmyBase> Field::Ready(std::string_view name, PlayerSide side, Vector3 position, int level) {
    return Place(name, side, position, level, [](ArmyBase& army) { army.deployTime = 0; });
}

Ref<ArmyBase> Field::Dummy(PlayerSide side, Vector3 position, ArmyBase::Transport transport) {
    return Place("Dummy", side, position, 1, [=](ArmyBase& army) { army.transport = transport; });
}

void Field::BuildTowers() {
    // The master side's towers are made first, so a fight that is mirrored by swapping masterSide
    // creates them in the same order.
    for (const PlayerSide side : {match.masterSide, Opposite(match.masterSide)}) {
        for (std::size_t i = 0; i < 3; ++i) {
            match.towers[std::size_t(side)][i] = ArmyManager::instance()->InstantiateTower(
                side, Named(i == 1 ? "CenterTower" : "LaneTower"), ForSide(side, kTowerPlaces[i]));
        }
    }
    Settle();
}

Ref<MainTower> Field::Tower(PlayerSide side, int index) {
    // The centre tower stands for the whole set: while it is there, a fallen lane tower does not
    // cause a rebuild.
    if (!match.TowersOf(side)[1]) BuildTowers();
    return match.TowersOf(side)[std::size_t(index)];
}

Ref<GeneralBase> Field::General(const std::string& name, PlayerSide side, int level) {
    const Ref general = ArmyManager::instance()->InstantiateGeneral(side, name, level);
    Settle();
    return general;
}

std::vector<ArmyBase*> Field::All(PlayerSide side, std::string_view name) const {
    // With the mark in the prefix, Tank finds Tank#2 but not TankerTruck#3.
    const std::string prefix = std::string(name) + std::string(kCopyMark);
    std::vector<ArmyBase*> found = ArmyContainer::Of(side).Armies();
    std::erase_if(found, [&](const ArmyBase* army) { return !army->Name().starts_with(prefix); });
    return found;
}

void Field::Step(int count) {
    for (int i = 0; i < count; ++i) phone.RunFrame(Time::kFixedStep);
}

int Field::RunUntil(const std::function<bool()>& condition, float seconds) {
    int steps = 0;
    for (; !condition(); ++steps) {
        // With steps of 0.04 s and a limit of 30, the wait ends after 751 steps, as 751 * 0.04 =
        // 30.04.
        if (float(steps) * Time::kFixedSeconds > seconds) {
            ADD_FAILURE() << "still waiting after " << seconds << " s";
            break;
        }
        Step();
    }
    return steps;
}

}  // namespace zq::test
