/*
 * Keeps the match clock and two queues of timed inputs, card deploys and position fixes, which
 * take effect when the clock reaches their time. This phone's cards enter through
 * SendDeployArmyToOpponent, and relayed ones through DeployRelayed once InputCheck admits them;
 * SpawnArmyCheck then turns both into armies. FixRelayed and FixRealPositionCheck do the same for
 * fixes. Times count from localStartTime, so StartGameTime has to run first. Each phone calls its
 * own player player1, so what player2 sends is mirrored on arrival, and wherever order matters the
 * master's side goes first.
 */
#include "game/match/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "game/data/application_model.h"
#include "game/data/opponent_data_manager.h"
#include "game/framework/backend_request.h"
#include "game/match/army_time_manager.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/game_timer.h"
#include "game/match/spend_card_energy_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/facebook_manager.h"
#include "game/units/army/army_container.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/main_tower.h"
#include "game/units/army/move_attack_army.h"

namespace zq::match {
namespace {

using data::ApplicationModel;
using units::ArmyContainer;
using units::PlayerSide;

constexpr Decimal kDeployDelay{11, 1};
/// Above this round trip a deploy is put off further, by all of it but the allowance.
constexpr Decimal kSlowLatency{5, 1};
constexpr Decimal kLatencyAllowance{4, 1};
constexpr Decimal kFixDelay = 1;

/// An opponent's army at this x or below stands in this player's half.
constexpr float kOwnHalfFrom = -0.6f;
constexpr float kDeepestOpenLane = -6;

}  // namespace

REGISTER_COMPONENT(GameManager)

void GameManager::Describe(Fields<GameManager>& fields) {
    fields.Add("loadingPage", &GameManager::loadingPage).Required();
    fields.Add("previewToInit", &GameManager::previewToInit).Required();
    fields.Action("ShowRealPosition", &GameManager::ShowRealPosition);
    fields.Action("RestartApp", &GameManager::RestartApp);
    fields.Action("NextScene", &GameManager::NextScene);
}

void GameManager::OnCreate() {
    const OpponentLink* link = FindInstance<OpponentLink>();
    // Without a link this phone counts as the master, so a battle against nobody on the line still
    // has one.
    isMasterClient = !link || link->IsMasterClient();
    // The two phones see the field from opposite ends, and only the one that is not the master
    // mirrors its navigation.
    navigation::SetMirrored(!isMasterClient);
    loadingPage->SetActive(true);
}

void GameManager::Start() {
    services::AdManager::instance()->RequestInterstitialAd();
    services::FacebookManager::LogUserWarZone(data::UserInfoData::warZone());
    GetDevice<AppPlatform>().KeepScreenAwake();
}

void GameManager::StartGameTime() {
    // The zero point of the match: due times, latenesses and TimeAfterStart are all relative to
    // it.
    localStartTime = ArmyTimeManager::instance()->GetTimeSinceLevelLoad();
    isGameStart = true;
    OnStartGameTime.Raise();
}

void GameManager::StartGame() {
    GameTimer::instance()->OnDoubleEnergy.Subscribe(
        *this, [this] { Inputs().NoteDoubleEnergy(TimeAfterStart()); });
    TakeStake();
    // Set before the delegate is raised, so subscribers already see that play has started.
    hasPlayStarted = true;
    startGameDelegate.Raise();
    // Both phones make the generals in the same order, the master's first, although each knows
    // that side by a different name.
    for (const PlayerSide side : SidesInOrder()) CreateGeneral(side);
}

void GameManager::TakeStake() {
    ApplicationModel& model = *ApplicationModel::instance();
    if (model.isDebug || model.isReplay) return;  // Nobody is logged in.

    // Cleared so that the seed of an earlier battle is not taken for this one. It stays empty
    // until the answer arrives, which may be well after play has started.
    model.battleSeed.reset();
    framework::BackendRequest::Event("BattleMedal")
        .Send(model, [&model](const framework::BackendAnswer& answer) {
            if (answer.HasErrors()) {
                // No result of this battle will be paid, but the built-in opponent still plays.
                if (!model.battleSeed) model.battleSeed = std::uint32_t(GetDevice<Random>().Next());
                return Log::Warning("Error");
            }
            model.battleId = answer.scriptData["battleId"].As<std::string>();
            // Read as 64 bits because a seed above 2147483647 does not fit a signed 32-bit
            // integer.
            model.battleSeed = std::uint32_t(answer.scriptData["seed"].As<std::int64_t>());
            // The stake is capped by what the player owns: with 3 medals and a larger kStake, only
            // 3 are staked and the count ends at 0.
            model.stake = std::min(kStake, model.GetMedal());
            model.ReduceMedal(model.stake);
        });
}

void GameManager::CreateGeneral(PlayerSide side) {
    units::ArmyManager& factory = *units::ArmyManager::instance();
    if (side == PlayerSide::player1) {
        const data::Card general = ApplicationModel::instance()->GetUsedGeneral();
        factory.InstantiateGeneral(side, general.name, general.level);
    } else {
        const data::OpponentData& opponent =
            data::OpponentDataManager::instance()->GetOpponentData();
        factory.InstantiateGeneral(side, opponent.generalName, opponent.generalLevel);
    }
}

std::array<PlayerSide, 2> GameManager::SidesInOrder() const {
    // On the master's phone this is player1 and on the other player2, which is the same person
    // both times.
    const PlayerSide master = isMasterClient ? PlayerSide::player1 : PlayerSide::player2;
    return {master, Opposite(master)};
}

Decimal GameManager::GetLatencySeconds() const {
    const OpponentLink* link = FindInstance<OpponentLink>();
    return link ? link->GetLatencySeconds() : Decimal();
}

Decimal GameManager::DeployLead(Decimal latency) {
    // Up to kSlowLatency the lead is constant. Just above it the lead jumps by the difference
    // between the two limits, and from there it grows one for one with the latency.
    return latency > kSlowLatency ? kDeployDelay + latency - kLatencyAllowance : kDeployDelay;
}

// Unlike a deploy, a fix is put off by the whole latency: at 2 seconds it is due 3 seconds ahead.
Decimal GameManager::FixLead(Decimal latency) { return kFixDelay + latency; }

// Returns a time before which this phone will send no more inputs. It takes the shorter of the two
// leads, because the next input may be of either kind.
float GameManager::PromiseInputsFrom(Decimal clock) {
    const Decimal latency = GetLatencySeconds();
    const float earliest = (clock + std::min(DeployLead(latency), FixLead(latency))).ToFloat();
    // A promise never moves back. If 12.5 has been promised and a falling latency now gives 12.1,
    // the answer stays 12.5.
    promised = std::max(promised, earliest);
    return promised;
}

Decimal GameManager::TimeAfterStart() const {
    return ArmyTimeManager::instance()->GetTimeSinceLevelLoad() - localStartTime;
}

Decimal GameManager::PresentTimeAfterStart() const {
    return ArmyTimeManager::instance()->PresentTime() - localStartTime;
}

units::MainTower* GameManager::StandingTower(PlayerSide side, int index) const {
    units::MainTower* tower = towers[std::size_t(side)].at(std::size_t(index)).Get();
    return units::ArmyTool::DoesArmyDie(tower) ? nullptr : tower;
}

void GameManager::SendDeployArmyToOpponent(const std::string& cardName, int armyLevel,
                                           Vector3 deployPosition, int previewInstanceId) {
    // The same lead as in DeployLead, but summed as a float, the type in which the time travels.
    float time = (PresentTimeAfterStart() + kDeployDelay).ToFloat();
    const Decimal latency = GetLatencySeconds();
    if (latency > kSlowLatency) time += (latency - kLatencyAllowance).ToFloat();
    // The value that comes back from KeepPromise is the one that is sent, logged and queued, so
    // all three agree.
    time = KeepPromise(time);

    if (OpponentLink* link = FindInstance<OpponentLink>()) {
        link->SendDeployArmy({cardName, armyLevel, deployPosition, time});
    }
    ApplicationModel& model = *ApplicationModel::instance();
    // Battles against the built-in opponent are logged card by card; a replay is not logged again.
    if (model.isFakeOpponent && !model.isReplay) {
        model.fakeBattleLog.cards.push_back({.name = cardName,
                                             .level = armyLevel,
                                             .x = deployPosition.x,
                                             .y = deployPosition.y,
                                             .z = deployPosition.z,
                                             .timeAfterStart = time});
    }
    // Both phones make the due time from the very float that travels.
    deployInfos.push_back({.armyName = cardName,
                           .armyLevel = armyLevel,
                           .position = deployPosition,
                           .playerSide = PlayerSide::player1,
                           .timeAfterStart = Decimal(time),
                           .instantId = previewInstanceId,
                           .isPlayedCard = true});
}

bool GameManager::IsOver() { return GameOverManager::instance()->IsGameOver(); }

InputCheck& GameManager::Inputs() {
    // std::exchange sets the flag and returns its old value, so Begin runs once, on first use,
    // whichever caller comes first.
    if (!std::exchange(hasBegunInputs, true)) {
        const ApplicationModel& model = *ApplicationModel::instance();
        const EnergyCostManager* energy = EnergyCostManager::instance();
        // Without an energy manager the defaults of EnergyRules apply.
        inputs.Begin(SidesInOrder().front(), model.battleRecords,
                     energy ? energy->Rules() : EnergyRules(), model.isDebug);
    }
    return inputs;
}

void GameManager::DeployRelayed(PlayerSide sender, const DeployArmyPayload& deploy,
                                std::optional<Decimal> promise) {
    // The other phone may play on for a moment, and this one has no use for it.
    if (IsOver()) return;
    std::string fault;
    // An empty ticket means refusal, with the reason in fault. A granted one stays with the
    // deploy, because whether the sender can have paid is tested only when the army is due.
    const std::optional<InputCheck::Ticket> ticket =
        Inputs().Admit(sender, deploy, promise, PresentTimeAfterStart(), fault);
    if (!ticket) return Log::Warning("Dropped a deploy of the opponent: {}", fault);
    const bool isMirrored = sender == PlayerSide::player2;
    // A level below 1 counts as 1. The presence of a promise is what marks the deploy as coming
    // from a phone, and Spawn reads that mark later.
    deployInfos.push_back({.armyName = deploy.cardName,
                           .armyLevel = std::max(deploy.level, 1),
                           .position = isMirrored ? deploy.position.Mirrored() : deploy.position,
                           .playerSide = sender,
                           .timeAfterStart = Decimal(deploy.timeAfterStart),
                           .isPlayedCard = true,
                           .isRelayed = true,
                           .isFromPhone = promise.has_value(),
                           .ticket = ticket});
}

Vector3 GameManager::GetFixArmyDeployPositionDepenceOnMainTower(const std::string& armyName,
                                                                Vector3 deployPosition) const {
    // Guards player1's half, so this serves cards that are dropped against this phone's player.
    return GuardedPosition(PlayerSide::player1, armyName, deployPosition);
}

// In the guarding side's own frame, where its half lies at x below 0.
Vector3 GameManager::GuardedPosition(PlayerSide guard, const std::string& armyName,
                                     Vector3 deployPosition) const {
    const bool isMirrored = guard == PlayerSide::player2;
    const Vector3 sent = isMirrored ? deployPosition.Mirrored() : deployPosition;
    const data::Card* card = ApplicationModel::instance()->GetCardByName(armyName);
    // Unknown cards, cards with deploy zone 0 and positions beyond the guard's half stay where
    // they are.
    if (!card || card->deployZone == 0 || sent.x > kOwnHalfFrom) return deployPosition;

    Vector3 fixed = sent;
    // The line between the lanes belongs to both.
    const bool isGuarded =
        (fixed.z >= 0 && StandingTower(guard, 0)) || (fixed.z <= 0 && StandingTower(guard, 2));
    // Tower 0 guards the lane with z above 0 and tower 2 the one below; at z = 0 either is enough.
    // For a drop at x = -8, z = 3, a standing tower 0 moves it to x = 0. Once that tower has
    // fallen, the drop is only held at -6, and one at x = -4 is left alone.
    fixed.x = isGuarded ? 0 : std::max(fixed.x, kDeepestOpenLane);
    // An unchanged position goes back exactly as it came, so Spawn can compare the two to see
    // whether it was moved.
    if (fixed == sent) return deployPosition;
    // Back into the frame in which the caller gave the position.
    if (isMirrored) fixed = fixed.Mirrored();
    Log::Info("{} fixPosition:({:.1f}, {:.1f}, {:.1f})", armyName, fixed.x, fixed.y, fixed.z);
    return fixed;
}

void GameManager::SendTestData(PlayerSide playerSide, std::string armyName, int armyLevel,
                               Vector3 position, Decimal timeAfterStart, int instantId,
                               bool showDeployCountDown) {
    // isPlayedCard, isRelayed and the ticket keep their defaults here, unlike in the two paths for
    // played cards.
    deployInfos.push_back({std::move(armyName), armyLevel, position, playerSide, timeAfterStart,
                           instantId, showDeployCountDown});
}

void GameManager::ShiftTestDataPlayerPos(float x, float z) {
    // This moves whatever is queued, for both sides and from any source.
    for (DeployInfo& deploy : deployInfos) deploy.position += {x, 0, z};
}

void GameManager::RemoveTestDataWithName(std::string_view name) {
    std::erase_if(deployInfos, [name](const DeployInfo& deploy) {
        // A match anywhere in the name is enough, so one call can remove several kinds of army. An
        // empty name matches every entry and empties the queue.
        return deploy.armyName.find(name) != std::string::npos;
    });
}

void GameManager::SpawnArmyCheck(Decimal now) {
    const Decimal time = now - localStartTime;
    const auto isDue = [time](const DeployInfo& deploy) { return deploy.timeAfterStart <= time; };

    // They leave the queue first, because a squad adds its members to it as it is made.
    dueDeploys.clear();
    // The same test copies and erases, so no due deploy is lost or made twice. What Spawn adds to
    // the queue meanwhile waits for the next check, even if it is already due.
    std::ranges::copy_if(deployInfos, std::back_inserter(dueDeploys), isDue);
    std::erase_if(deployInfos, isDue);

    // Each phone hears of its own cards first, so the queue's order is not one that both share.
    for (const PlayerSide side : SidesInOrder()) {
        // If both players' cards fall due in the same step, the master's armies are made first on
        // both phones. Within one side the order of the queue is kept.
        for (const DeployInfo& deploy : dueDeploys) {
            if (deploy.isPlayedCard && deploy.playerSide == side) Spawn(deploy, time);
        }
    }
    // Deploys that are not played cards follow after both sides, in the order in which they were
    // queued.
    for (const DeployInfo& deploy : dueDeploys) {
        if (!deploy.isPlayedCard) Spawn(deploy, time);
    }
}

void GameManager::Spawn(const DeployInfo& deploy, Decimal time) {
    // Only admitted relayed deploys carry a ticket, so this phone's own cards skip the test. A
    // refused deploy leaves no trace: it is neither recorded as spent nor made into an army.
    if (std::string fault;
        deploy.ticket && !Inputs().CanHavePaid(*deploy.ticket, firstInputTime, fault)) {
        return Log::Warning("Dropped a deploy of the opponent: {}", fault);
    }
    ReportLateness('D', deploy.armyName, time - deploy.timeAfterStart);
    // The preview has marked the spot since the card was dropped, and goes now that the army takes
    // its place.
    for (const auto& preview : previewToInit->Children()) {
        if (preview->Id() == deploy.instantId) Destroy(*preview);
    }

    // Corrected only now: when the card arrived, this phone may have been a few steps short of the
    // fall of the tower that opened the lane for its sender.
    Vector3 position = deploy.position;
    if (deploy.isRelayed) {
        // The guard is the side against which the card was played, not the one that played it.
        position = GuardedPosition(Opposite(deploy.playerSide), deploy.armyName, position);
        // Where its sender could drop it, no tower of this side guards.
        if (deploy.isFromPhone && position != deploy.position) {
            Log::Warning("Moved a deploy of the opponent out of a lane that a tower guards");
        }
    }
    SpendCardEnergyManager::instance()->RecordSpendCardEnergy(deploy.playerSide, deploy.armyName);
    units::ArmyManager::instance()->InstantiateArmy(
        deploy.playerSide, deploy.armyName, deploy.armyLevel, position, deploy.showDeployCountDown);
}

void GameManager::AddFixRealPositionInfo(std::string_view armyName, Vector3 shiftPosition,
                                         Decimal timeAfterStart) {
    // The sender is left unset, which marks the fix as this phone's own and lets it past the
    // opponent checks in Apply.
    fixRealPositionInfos.push_back({units::ArmyName(armyName), shiftPosition, timeAfterStart});
}

void GameManager::FixRelayed(PlayerSide sender, std::span<const FixPositionData> fixes) {
    if (IsOver()) return;
    for (const FixPositionData& fix : fixes) {
        if (!InputCheck::IsSound(fix, PresentTimeAfterStart())) {
            Log::Warning("Dropped a position fix of the opponent: its shift or time is absurd");
            // One bad fix does not cost the rest of its batch.
            continue;
        }
        // Shifts are mirrored like positions. The sender is kept, so that Apply can tell whether
        // the army is the sender's to move.
        const bool isMirrored = sender == PlayerSide::player2;
        fixRealPositionInfos.push_back(
            {.armyName = units::ArmyName(fix.armyName),
             .shiftPosition = isMirrored ? fix.shiftPosition.Mirrored() : fix.shiftPosition,
             .timeAfterStart = Decimal(fix.timeAfterStart),
             .sender = sender});
    }
}

void GameManager::FixRealPositionCheck(Decimal now) {
    const Decimal time = now - localStartTime;
    const auto isDue = [time](const FixRealPositionInfo& fix) {
        return fix.timeAfterStart <= time;
    };
    for (const FixRealPositionInfo& fix : fixRealPositionInfos) {
        if (isDue(fix)) Apply(fix, time);
    }
    // Fixes that Apply refused, or whose army is gone, are erased as well; none is tried twice.
    std::erase_if(fixRealPositionInfos, isDue);
}

void GameManager::Apply(const FixRealPositionInfo& fix, Decimal time) {
    const std::string_view armyName = fix.armyName.Text();
    ReportLateness('F', armyName, time - fix.timeAfterStart);
    // The name alone does not tell the side, so both containers are searched.
    units::ArmyBase* army = ArmyContainer::Of(PlayerSide::player1).Find(armyName);
    if (!army) army = ArmyContainer::Of(PlayerSide::player2).Find(armyName);
    if (!army) return;  // It has died since the fix was measured.

    // Null for an army that cannot move.
    auto* mover = dynamic_cast<units::MoveAttackArmy*>(army);
    const bool isSendersOwn = army->playerSide == fix.sender;
    const bool isBuilding = army->type == units::ArmyBase::Type::Building;
    // The opponent may shift only mobile armies of its own side. The sender has to be tested
    // first, because for a fix of this phone isSendersOwn is false as well.
    if (fix.sender && (!mover || isBuilding || !isSendersOwn)) {
        return Log::Warning("Dropped a position fix: the opponent does not move {}", army->Name());
    }
    // Once the opponent has left, this phone measures the opponent's armies itself, and no longer
    // what the fixes still on their way were measured against.
    if (fix.sender && !ApplicationModel::instance()->isOpponentLeft &&
        !Inputs().IsMeasured(armyName, fix.shiftPosition, fix.timeAfterStart)) {
        return Log::Warning("Dropped a position fix: it does not agree with where {} goes",
                            army->Name());
    }
    // A fix of this phone for an army that cannot move ends here without effect.
    if (mover) mover->ShiftRealPosition(fix.shiftPosition);
}

void GameManager::ReportLateness(char kind, std::string_view armyName, Decimal lateness) {
    // Inputs are looked at once per step, so one that is due between two steps is normally up to a
    // step late. Only more than that is reported.
    if (lateness <= units::MyTime::decimalFixedDeltaTime) return;
    if (!data::UserInfoData::isTester() || ApplicationModel::instance()->isDebug) return;

    // The kind is D for a deploy and F for a fix, so a line starts with, say, D_ and the army's
    // name.
    const std::string line = fmt::format("{}_{}_T:{}", kind, armyName, lateness.ToString());
    Log::Info("{}", line);
    OnLateEntry.Raise(line);
}

void GameManager::ShowRealPosition() {
    if (!data::UserInfoData::isTester()) return;
    ApplicationModel::instance()->SetShowRealPositionGameObject(true);
}

// Index 0 is the first scene of the build, so the app begins again from there.
void GameManager::RestartApp() { SceneLoader::Get().Load(0); }

void GameManager::NextScene() {
    SceneLoader& scenes = SceneLoader::Get();
    scenes.Load(scenes.ActiveBuildIndex() + 1);
}

}  // namespace zq::match
