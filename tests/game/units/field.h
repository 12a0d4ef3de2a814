#pragma once

#include "game/units/army/army_container.h"
#include "game/units/army/army_name.h"
#include "game/units/army/general_base.h"
#include "game/units/army/main_tower.h"
#include "game/units/army/move_attack_army.h"
#include "tests/support/test_app.h"

namespace zq::test {

constexpr units::PlayerSide player1 = units::PlayerSide::player1;
constexpr units::PlayerSide player2 = units::PlayerSide::player2;

/// The least that units need of a match: a clock, the two queues, and the real step over them.
class BareMatch final : public Component, public units::Battlefield {
public:
    struct Fix {
        units::ArmyName armyName;
        Vector3 shift;
        Decimal due;
    };

    Decimal Clock() const override { return clock; }
    units::PlayerSide MasterSide() const override { return masterSide; }
    const units::Towers& TowersOf(units::PlayerSide side) const override {
        return towers[std::size_t(side)];
    }
    int PlayerLevel(units::PlayerSide) const override { return playerLevel; }
    void QueueMember(units::PlayerSide side, const std::string& armyName, int level,
                     Vector3 position, Decimal delay) override;
    bool MeasuresDrift(units::PlayerSide side) const override {
        return side == player1 || measuresOpponent;
    }
    void ScheduleFix(const std::string& armyName, Vector3 shift) override;
    void AddEnergyPoint(units::PlayerSide side) override {
        if (side == player1) ++energy;
    }
    void NoteDrift(const std::string& /*armyName*/, Vector3 /*shift*/) override {}
    bool ShowsRealPositions() const override { return showsRealPositions; }
    Event<>& OnFieldShown() override { return fieldShown; }
    Event<>& OnGameOver() override { return gameOver; }
    Event<>& OnSpendEightCard(units::PlayerSide) override { return spent; }
    Event<>& OnSpendSixEnergy(units::PlayerSide) override { return spent; }

    void FixedUpdate() override;
    void End();

    Decimal clock;
    int steps = 0;
    units::PlayerSide masterSide = player1;
    std::array<units::Towers, 2> towers;
    int playerLevel = 1;
    int energy = 0;
    bool measuresOpponent = true;
    bool showsRealPositions = false;
    std::vector<Fix> fixes;

private:
    struct Member {
        units::PlayerSide side;
        std::string armyName;
        int level;
        Vector3 position;
        Decimal due;
    };

    void OnRegister() override { Provide<Battlefield>(*this); }
    void SpawnDueMembers();
    void ApplyDueFixes();

    std::vector<Member> members;
    bool isOver = false;
    Event<> fieldShown, gameOver, spent;
};

/// Open ground on a phone of its own, on which a test places armies and lets steps pass. It has no
/// towers until the test asks for one.
class Field {
public:
    /// The game's content, and the test's own `Dummy`: 10,000 health, no size, and no action.
    static std::shared_ptr<const Content> ContentWithDummy();

    Field();
    /// On a phone that is running already, such as one with a screen.
    explicit Field(TestApp& phone);

    /// A started army. `setUp` may change it before it starts.
    Ref<units::ArmyBase> Place(std::string_view name, units::PlayerSide side, Vector3 position,
                               int level = 1,
                               const std::function<void(units::ArmyBase&)>& setUp = {});
    /// The same, past its countdown.
    Ref<units::ArmyBase> Ready(std::string_view name, units::PlayerSide side, Vector3 position,
                               int level = 1);
    Ref<units::ArmyBase> Dummy(
        units::PlayerSide side, Vector3 position,
        units::ArmyBase::Transport transport = units::ArmyBase::Transport::Ground);
    void BuildTowers();
    Ref<units::MainTower> Tower(units::PlayerSide side, int index);
    Ref<units::GeneralBase> General(const std::string& name, units::PlayerSide side, int level = 1);

    /// The side's armies whose template has that name, in container order.
    std::vector<units::ArmyBase*> All(units::PlayerSide side, std::string_view name) const;

    void Step(int count = 1);
    void RunFor(float seconds) { Step(int(std::lround(seconds / Time::kFixedSeconds))); }
    /// The steps that it took. The test fails when the condition does not come to hold.
    int RunUntil(const std::function<bool()>& condition, float seconds = 30);

private:
    std::unique_ptr<TestApp> ownPhone;

public:
    TestApp& phone;
    BareMatch& match;
};

inline float Lost(const Ref<units::ArmyBase>& army) { return army->health - army->currentHealth; }

}  // namespace zq::test
