#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "game/ai/war_state.h"
#include "game/data/card.h"

namespace zq {
class Random;
}

namespace zq::ai {

class FakeCardManager;

/// The built-in opponent's way of choosing a move: a chain of rules, of which the first that finds
/// both its card and its target deploys. These ten defend and support. The move reaches the battle
/// manager as a human opponent's would.
class DeployFakeArmyBase {
public:
    /// Also builds the deck. Every choice that it makes is drawn from `chance`, so the same
    /// stream and the same field give the same moves.
    DeployFakeArmyBase(FakeCardManager& fakeCardManager, const WarState& warState, int medals,
                       Random& chance);
    virtual ~DeployFakeArmyBase() = default;

    /// Plays at most one card. False when it could pay for one but no rule wanted it.
    virtual bool DeployArmy();

    /// Moves a point off the obstacles in the arena's middle strip, onto the own side.
    Vector3 FixPositionBaseOnWarZone(Vector3 position) const;
    /// Moves a point off the own tower that it was drawn around.
    static Vector3 FixWithSelfMainTowerDeployPosition(Vector3 deployPosition,
                                                      Vector3 mainTowerPosition);

    bool isBomberToDestroySniper;
    int battleWarZone;

protected:
    /// The cards that it can pay for, in the hand's order.
    using Hand = std::vector<data::Card>;

    /// The first card of the hand that has one of the names.
    static const data::Card* GetCardFormList(const Hand& cards,
                                             std::initializer_list<std::string_view> cardNames);
    /// The first card of the hand that is fit to march on its own.
    static const data::Card* GetCardNotAirSupportAndBomber(const Hand& cards);

    /// Each deploys only when it has both a card and a target, and says whether it did.
    bool DeployBy(const data::Card* card, WarState::Army target, Vector3 offset);
    /// Within 2 of the tower across the field, and from `nearestX` to `furthestX` along it.
    bool DeployAroundOwnTower(const data::Card* card, WarState::Army tower, float nearestX,
                              float furthestX);
    void DeployArmy(const data::Card& card, Vector3 deployPosition);

    FakeCardManager& fakeCardManager;
    const WarState& warState;
    Random& chance;

private:
    bool DeployBomberToDestroySniper(const Hand& hand);
    bool DeployAirSupport(const Hand& hand);
    bool DeployBomber(const Hand& hand);
    bool DeployRobotEmok(const Hand& hand);
    bool DeployCannonTurret(const Hand& hand);
    bool DeploySniper(const Hand& hand);
    bool DeployRobotCreeps(const Hand& hand);
    bool DeployDefensiveArmy(const Hand& hand);
    bool DeployParatroopers(const Hand& hand);
    bool DeploySpawnArmy(const Hand& hand);
    bool StrikeBeforeOwnTower(const data::Card* card, WarState::Army tower);
};

/// Also attacks, when there is nothing to defend.
class DeployFakeArmy1 final : public DeployFakeArmyBase {
public:
    using DeployFakeArmyBase::DeployFakeArmyBase;

    bool DeployArmy() override;

private:
    bool DeployAttackArmyOnOpponent(const Hand& hand);
    bool DeployAttackArmyBehindMainTower(const Hand& hand);
};

}  // namespace zq::ai
