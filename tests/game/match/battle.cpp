/*
 * Sets up a battle for the tests and drives it. The constructor prepares the player's data and
 * loads the scene; after that, tests run the clock, touch the screen through the driver, or act on
 * armies directly. Direct changes to the match go through the app's Run, while reads ask the
 * singleton managers, so those must exist by then.
 */
#include "tests/game/match/battle.h"

#include <stdexcept>

#include "engine/render/camera.h"
#include "game/data/application_model.h"
#include "game/data/card_table.h"
#include "game/data/game_preferences.h"
#include "game/data/opponent_data_manager.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/backend_request.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/main_tower.h"
#include "tests/support/menu_app.h"

namespace zq::test {
namespace {

using data::ApplicationModel;
using data::Card;

constexpr int kMedals = 1000;
constexpr std::array kDeck = {"Soldiers",    "Grenadier", "Sergeant",  "KnifeMen",
                              "HeavyGunner", "Sniper",    "LightTank", "Captains"};

// Gives the server and the local model the same 1000 medals, so that tests can compare the two and
// count gains from there. The server is edited before the login is sent, so that the login already
// meets the edited player.
void LogIn() {
    headless::SimulatedServer::Of(*CurrentPlatform()).EditPlayer(1, [](server::Player& player) {
        player.medals = kMedals;
    });
    framework::BackendRequest::DeviceLogin().Send();

    ApplicationModel& model = *ApplicationModel::instance();
    model.isDebug = false;
    model.userInfo = {.name = "Ada", .level = 1, .warZone = 1, .medal = kMedals};
    model.ResetAllData();
    // A card that is not of type Army goes in as a general.
    for (const Card& card : data::CardsOfTable()) {
        card.type == Card::Type::Army ? model.AddArmyCard(card) : model.AddGeneralCard(card);
    }
    data::TreasureBoxManager::instance()->SetTreasureBoxs(data::TreasureBoxSlots(4));

    // Both kinds of card go into the deck that the preferences name as current, whichever that is.
    const int deck = data::GamePreferences::GetDeck();
    data::GamePreferences::SetDeckCard(deck, Card::Type::General, 0, "Smith");
    for (int slot = 0; slot < int(kDeck.size()); ++slot) {
        data::GamePreferences::SetDeckCard(deck, Card::Type::Army, slot, kDeck[slot]);
    }
    model.SetupOpponentData({.name = "Grace",
                             .level = 1,
                             .medal = 1040,
                             .generalName = "Smith",
                             .generalLevel = 2,
                             .countryCode = "FR"},
                            1);
    model.isFakeOpponent = false;
}

}  // namespace

// Globals are spawned only when there is no model yet, so a second battle on the same phone reuses
// the first one's. The caller's prepare step runs after the login and the war zone, and so can
// override both.
Battle::Battle(TestApp& phone, const BattleOptions& options) : phone(phone), player(phone) {
    if (!ApplicationModel::instance()) phone.Spawn("Globals");
    SkipTutorial(phone);
    if (!options.isDebug) LogIn();
    ApplicationModel::instance()->battleWarZone = options.warZone;
    if (options.prepare) options.prepare();
    phone.LoadScene("PlayGame1");
}

void Battle::RunUntilPlay() { player.WaitForControl("Cards/Slot1"); }

void Battle::RunUntilClock(Decimal clock) {
    // The limit is running time from this call, not a point on the clock: waiting for 60 allows 65
    // seconds even when play is well under way.
    if (!phone.RunUntil([&] { return Clock() >= clock; }, clock.ToFloat() + 5)) {
        throw std::runtime_error("the match clock stopped at " + Clock().ToString());
    }
}

Decimal Battle::Clock() const {
    return match::ArmyTimeManager::instance()->GetTimeSinceLevelLoad();
}

// The answer holds for where the main camera stands now, so ask again after it has moved.
Vector2 Battle::OnScreen(Vector3 place) {
    const Vector3 point = render::Camera::Main()->WorldToScreenPoint(place);
    return {point.x, point.y};
}

void Battle::DragCard(int slot, Vector3 place) {
    // Slots count from 0 here but from 1 in the scene: slot 0 is Cards/Slot1.
    player.Drag(player.WaitForControl("Cards/Slot" + std::to_string(slot + 1)), OnScreen(place));
}

units::ArmyBase& Battle::Place(const std::string& name, units::PlayerSide side, Vector3 place) {
    units::ArmyBase* army = nullptr;
    phone.app.Run([&] {
        army = units::ArmyManager::instance()->InstantiateArmy(side, name, 1, place, false);
    });
    if (!army) throw std::runtime_error("could not place " + name);
    return *army;
}

// Index 1 is the centre tower, 0 and 2 are the lanes.
units::ArmyBase& Battle::Tower(units::PlayerSide side, int index) const {
    return *Ref(match::GameManager::instance()->StandingTower(side, index));
}

void Battle::Fell(units::PlayerSide side, int index) {
    // The tower falls by a blow, as in play, and not by having its health set.
    phone.app.Run([&] { Tower(side, index).Attacked(1e6f); });
}

}  // namespace zq::test
