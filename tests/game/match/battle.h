#pragma once

#include "game/match/opponent_link.h"
#include "game/units/player_side.h"
#include "tests/support/driver.h"

namespace zq::units {
class ArmyBase;
}

namespace zq::test {

struct BattleOptions {
    int warZone = 1;
    /// The debug player, deck and mirror. Otherwise a logged-in player with every card at level 1,
    /// against an opponent who plays nothing.
    bool isDebug = false;
    /// Called with the player model filled in, just before the scene is loaded.
    std::function<void()> prepare;
};

/// Stands in for the other phone and keeps what the battle tells it. Make it before the battle.
struct RecordingLink final : match::OpponentLink {
    explicit RecordingLink(TestApp& phone) : app(phone.app) { Provide<OpponentLink>(*this); }

    Lifetime Life() const { return app.Life(); }
    bool IsMasterClient() const override { return isMaster; }
    Decimal GetLatencySeconds() const override { return latency; }
    void SendDeployArmy(const match::DeployArmyPayload& deploy) override {
        deploys.push_back(deploy);
    }
    void SendFixPositions(std::span<const match::FixPositionData> fixes) override {
        fixMessages.emplace_back(fixes.begin(), fixes.end());
    }
    void SendDeckLevelRequest(const std::vector<std::string>& names) override { deckNames = names; }
    void SendTowerHealths(const match::TowerHealths& healths) override {
        towerReports.push_back(healths);
    }
    void LeaveRoom() override { hasLeft = true; }
    bool MayStillSendInputFor(Decimal timeAfterStart) const override {
        return timeAfterStart >= heardUntil;
    }

    App& app;
    bool isMaster = true;
    Decimal latency;
    std::vector<match::DeployArmyPayload> deploys;
    std::vector<std::vector<match::FixPositionData>> fixMessages;
    std::vector<std::string> deckNames;
    std::vector<match::TowerHealths> towerReports;
    bool hasLeft = false;
    /// The other phone's inputs have all come in up to this time; by default the battle never
    /// waits.
    Decimal heardUntil = 1'000'000;
};

/// The battle scene on a phone of the test's, from its first frame.
class Battle {
public:
    explicit Battle(TestApp& phone, const BattleOptions& options = {});

    /// Through the intro and the camera's sweep, until the hand can be touched.
    void RunUntilPlay();
    void RunUntilClock(Decimal clock);
    Decimal Clock() const;

    /// Where a point of the field is on the screen.
    static Vector2 OnScreen(Vector3 place);
    /// Drags the card of a slot, 0 to 3, to a point of the field and lets go.
    void DragCard(int slot, Vector3 place);
    /// An army at once, without any card.
    units::ArmyBase& Place(const std::string& name, units::PlayerSide side, Vector3 place);
    /// Throws when it has fallen.
    units::ArmyBase& Tower(units::PlayerSide side, int index) const;
    void Fell(units::PlayerSide side, int index);

    TestApp& phone;
    Driver player;
};

}  // namespace zq::test
