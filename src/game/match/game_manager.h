#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/scene/component.h"
#include "game/match/input_check.h"
#include "game/match/opponent_link.h"
#include "game/units/army/army_name.h"
#include "game/units/battlefield.h"

namespace zq::match {

/// The centre of a battle: its start, its towers, and the two queues through which all input enters
/// the simulation. A deploy or a position fix is queued on both phones with the same time of the
/// match clock, and so takes effect in the same step.
class GameManager final : public Component, public Single<GameManager> {
public:
    using PlayerSide = units::PlayerSide;
    static constexpr int kCenterMainTowerIndex = 1;
    static constexpr int kNoPreview = -1;
    /// Medals taken at the start of play and given back with the result.
    static constexpr int kStake = 30;

    /// An army that is to appear.
    struct DeployInfo {
        std::string armyName;
        int armyLevel = 1;
        Vector3 position;
        PlayerSide playerSide = PlayerSide::player1;
        Decimal timeAfterStart;
        int instantId = kNoPreview;  ///< The id of the preview model that waits for it.
        bool showDeployCountDown = true;
        bool isPlayedCard = false;  ///< Otherwise the member of a squad or a crew.
        /// Sent by the other phone, which this one checks against its own towers.
        bool isRelayed = false;
        /// Sent by a phone, not the built-in opponent.
        bool isFromPhone = false;
        /// For a card of the other side's: the check that remains when it falls due.
        std::optional<InputCheck::Ticket> ticket;
    };

    /// A shift of an army's simulated position that is to be made.
    struct FixRealPositionInfo {
        units::ArmyName armyName;
        Vector3 shiftPosition;
        Decimal timeAfterStart;
        /// The side whose phone sent it, for a fix that came over the network.
        std::optional<PlayerSide> sender;
    };

    static void Describe(Fields<GameManager>& fields);

    /// The agreed start instant has come: the match clock runs.
    void StartGameTime();
    /// The intro has ended: takes the stake, starts play and places both generals.
    void StartGame();
    bool GetIsGameStart() const { return isGameStart; }
    /// `startGameDelegate` has been raised: the intro is over.
    bool HasPlayStarted() const { return hasPlayStarted; }
    Decimal GetLocalStartTime() const { return localStartTime; }
    /// Before play starts a player has no energy, and so makes no input: not until the match
    /// clock, counted from the start, has reached this. Set by the intro, which ends by the clock.
    Decimal firstInputTime;

    /// As it was when the battle scene came in. The room makes a phone the master when the other
    /// leaves, but a battle keeps the order that it began with.
    bool IsMasterClient() const { return isMasterClient; }
    /// The room master's side and then the other: the order in which both phones do everything.
    std::array<PlayerSide, 2> SidesInOrder() const;
    Decimal GetLatencySeconds() const;
    /// How far ahead of the clock this phone's own inputs fall due, at the round trip `latency`.
    static Decimal DeployLead(Decimal latency);
    static Decimal FixLead(Decimal latency);
    /// The earliest time after the start at which an input that this phone makes from now on,
    /// with its clock at `clock`, can fall due. It never goes back: an input whose lead has shrunk
    /// since is put off to it. Told this, the other phone may run every step before it.
    float PromiseInputsFrom(Decimal clock);
    /// The time of an own input, put off to the last promise when it would fall before it.
    float KeepPromise(float timeAfterStart) const { return std::max(timeAfterStart, promised); }
    /// The match clock, counted from the start.
    Decimal TimeAfterStart() const;
    /// The same, with the steps that a slow frame has held up: where the other phone is by now.
    Decimal PresentTimeAfterStart() const;

    units::Towers& TowersOf(PlayerSide side) { return towers[std::size_t(side)]; }
    /// None once it has fallen.
    units::MainTower* StandingTower(PlayerSide side, int index) const;

    /// Plays a card of this phone's player, far enough ahead for the other phone to hear of it.
    void SendDeployArmyToOpponent(const std::string& cardName, int armyLevel,
                                  Vector3 deployPosition, int previewInstanceId = kNoPreview);
    /// Plays a card of the opponent. One that breaks a rule of the battle is dropped with a
    /// warning. `promise` is the opponent's last promise before it, if it has a phone.
    void DelopyOpponentArmyFromServer(const DeployArmyPayload& deploy,
                                      std::optional<Decimal> promise = {}) {
        DeployRelayed(PlayerSide::player2, deploy, promise);
    }
    /// Plays a card that the side's phone sent, checked as the other side's phone checks it. A
    /// replay, which plays neither side, takes the room master's cards through here too.
    void DeployRelayed(PlayerSide sender, const DeployArmyPayload& deploy,
                       std::optional<Decimal> promise = {});
    /// The rules by which the other side's inputs are let in, begun with the battle.
    InputCheck& Inputs();
    /// Keeps an opponent's army out of the lanes that this player's towers still guard.
    Vector3 GetFixArmyDeployPositionDepenceOnMainTower(const std::string& armyName,
                                                       Vector3 deployPosition) const;
    /// Queues an army on this phone only.
    void SendTestData(PlayerSide playerSide, std::string armyName, int armyLevel, Vector3 position,
                      Decimal timeAfterStart, int instantId, bool showDeployCountDown);
    void ShiftTestDataPlayerPos(float x, float z);
    /// Removes every queued army whose name contains `name`.
    void RemoveTestDataWithName(std::string_view name);
    const std::vector<DeployInfo>& DeployInfos() const { return deployInfos; }

    void AddFixRealPositionInfo(std::string_view armyName, Vector3 shiftPosition,
                                Decimal timeAfterStart);
    /// Queues the opponent's fixes. One that makes no sense is dropped with a warning.
    void FixRealPositionDataFromServer(std::span<const FixPositionData> fixes) {
        FixRelayed(PlayerSide::player2, fixes);
    }
    /// Queues the fixes that the side's phone sent, checked as the other side's phone checks them.
    void FixRelayed(PlayerSide sender, std::span<const FixPositionData> fixes);

    /// For the simulation step: what is due at `now` takes effect.
    void SpawnArmyCheck(Decimal now);
    void FixRealPositionCheck(Decimal now);

    /// For testers: armies made from now on show their simulated position.
    void ShowRealPosition();
    void RestartApp();
    void NextScene();

    Event<> OnStartGameTime;
    Event<> startGameDelegate;
    /// A line for testers about a deploy or a fix that came too late for its step.
    Event<const std::string&> OnLateEntry;

    Ref<SceneObject> previewToInit;  ///< Holds the previews of dropped cards.

private:
    void OnCreate() override;
    void Start() override;
    void TakeStake();
    void CreateGeneral(PlayerSide side);
    void Spawn(const DeployInfo& deploy, Decimal time);
    /// Keeps an army of the other side out of the lanes that the side's towers still guard.
    Vector3 GuardedPosition(PlayerSide guard, const std::string& armyName,
                            Vector3 deployPosition) const;
    void Apply(const FixRealPositionInfo& fix, Decimal time);
    void ReportLateness(char kind, std::string_view armyName, Decimal lateness);
    static bool IsOver();

    Ref<SceneObject> loadingPage;

    bool isMasterClient = true;
    bool isGameStart = false;
    bool hasPlayStarted = false;
    Decimal localStartTime;
    float promised = 0;
    std::array<units::Towers, 2> towers;
    std::vector<DeployInfo> deployInfos;
    std::vector<DeployInfo> dueDeploys;  ///< Kept between steps for its memory.
    std::vector<FixRealPositionInfo> fixRealPositionInfos;
    InputCheck inputs;
    bool hasBegunInputs = false;
};

}  // namespace zq::match
