/*
 * Plays one phone's cards through the battle's own calls and breaks a chosen rule as they are
 * sent. Act runs after each frame and, while a battle is in play, leads to PlayCard, which settles
 * when a card is played, and from there to Deploy, which settles what is sent. The fix cheat goes
 * to SendFixes instead. Both paths use nextAt as their timer, which works because PlaysCards is
 * false for the fix cheat. Random draws come from one seeded generator, so their order is part of
 * the result.
 */
#include "tools/duel/cheater.h"

#include <algorithm>
#include <array>

#include "game/match/energy_cost_manager.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/units/army/army_container.h"
#include "game/units/army/main_tower.h"
#include "game/units/army/move_attack_army.h"

namespace zq::duel {
namespace {

using match::GameManager;
using units::PlayerSide;

// Both lookups below walk this table. A cheat without a row could not be named by a flag, and
// NameOf would give "" for it.
constexpr std::array kCheats{
    std::pair{Cheat::None, "none"},   std::pair{Cheat::Energy, "energy"},
    std::pair{Cheat::Level, "level"}, std::pair{Cheat::Card, "card"},
    std::pair{Cheat::Hand, "hand"},   std::pair{Cheat::Profile, "profile"},
    std::pair{Cheat::Past, "past"},   std::pair{Cheat::Zone, "zone"},
    std::pair{Cheat::Fix, "fix"},
};

constexpr float kEnergyCheatSeconds = 0.3f;
constexpr int kCheatLevel = 100;
/// Strong cards, of which at least one is never in a deck of eight that lacks them all.
constexpr std::string_view kStrangeCards[] = {"RobotMachineGun", "APC",          "RobotCannon",
                                              "IronGiant",       "Tank",         "Artillery",
                                              "HeavyTank",       "FlameTrooper", "Sniper"};
/// How far from the enemy's centre tower the zone and fix cheats put their armies.
constexpr float kNextToTower = 3;
// Bounds x and z separately, so a shift may be 4.9 along both, about 6.9 in length.
constexpr float kLargestCheatShift = 4.9f;
constexpr float kSecondsBetweenCheatFixes = 1;
constexpr std::size_t kFixesPerMessage = 5;

Vector3 NextToEnemyCentre() {
    const units::MainTower* tower = GameManager::instance()->StandingTower(
        PlayerSide::player2, GameManager::kCenterMainTowerIndex);
    // With no tower standing there x falls back to 9, which makes the place x = 6, z = 0.
    const float x = tower ? tower->Position().x : 9;
    return {x - kNextToTower, 0, 0};
}

}  // namespace

std::optional<Cheat> CheatNamed(std::string_view name) {
    for (const auto& [cheat, named] : kCheats) {
        if (name == named) return cheat;
    }
    return {};
}

std::string_view NameOf(Cheat cheat) {
    for (const auto& [each, named] : kCheats) {
        if (each == cheat) return named;
    }
    return "";
}

void Cheater::Act() {
    // The managers are looked up through the current App, and two phones share the process, so the
    // scope must come before the first instance().
    const App::Scope scope(app);
    const GameManager* game = GameManager::instance();
    if (!game || !game->HasPlayStarted() || match::GameOverManager::instance()->IsGameOver()) {
        return;
    }
    if (PlaysCards()) PlayCard();
    if (cheat == Cheat::Fix) SendFixes();
}

void Cheater::PlayCard() {
    match::GameCardManager& cards = *match::GameCardManager::instance();
    if (cards.Hand().empty() || Time::Now() < nextAt) return;
    // The choice is kept across frames until it is played. The cheater thus saves up for one card
    // and does not drift to whichever is cheapest.
    if (!slot) slot = random.Pick(cards.Hand());
    if (!slot) return;

    match::EnergyCostManager& energy = *match::EnergyCostManager::instance();
    const int cost = slot->GetCard().energyCosts;
    if (cheat == Cheat::Energy) {
        // Energy is neither checked nor reduced on this branch; only the timer holds the next card
        // back.
        Deploy(*slot);
        nextAt = Time::Now() + ToMicros(kEnergyCheatSeconds);
    } else {
        // Leaves both slot and nextAt as they are, so the same card is tried again next frame.
        if (energy.GetCurrentEnergyPoint() < cost) return;
        Deploy(*slot);
        energy.ReduceConsumptionPoint(cost);
        nextAt = Time::Now() + ToMicros(random.Range(0.2f, 1.5f));
    }
    slot = {};
}

void Cheater::Deploy(match::GameCard& played) {
    GameManager& game = *GameManager::instance();
    const data::Card card = played.GetCard();
    std::string name = card.name;
    int level = card.level;
    // Drawn for every cheat, even where Zone replaces it, so that each deploy uses the same number
    // of draws here.
    Vector3 place = OwnPlace();

    // Gathered before the played card leaves the panel, so its own name still counts as held and
    // Hand picks a different one.
    std::vector<std::string> held;
    for (const Ref<match::GameCard>& each : match::GameCardManager::instance()->Hand()) {
        if (each) held.push_back(each->GetCard().name);
    }
    switch (cheat) {
        case Cheat::Level:
            level = kCheatLevel;
            break;
        case Cheat::Card:
            // Takes the first listed card that the deck lacks: with RobotMachineGun in the deck,
            // that is APC. The level stays that of the card played.
            for (const std::string_view strange : kStrangeCards) {
                if (std::ranges::count(deck, strange) == 0) {
                    name = strange;
                    break;
                }
            }
            break;
        case Cheat::Hand:
            // If the hand holds every name in the deck, the played card's own name stands.
            for (const std::string& each : deck) {
                if (std::ranges::count(held, each) == 0) {
                    name = each;
                    break;
                }
            }
            break;
        case Cheat::Zone:
            // A card that may go anywhere would break nothing there.
            if (card.deployZone != 0) place = NextToEnemyCentre();
            break;
        default:
            break;
    }
    match::GameCardManager::instance()->RemoveCardFromPanel(played);

    if (cheat != Cheat::Past) return game.SendDeployArmyToOpponent(name, level, place);
    // Due at once, long before what it promised, and so before the step that the other phone
    // has run by the time that it hears of it.
    const float time = (game.PresentTimeAfterStart() + Decimal(1, 1)).ToFloat();
    if (auto* link = FindInstance<match::OpponentLink>()) {
        // The message and this phone's own battle get the same time. Without a link the card is
        // still played here.
        link->SendDeployArmy({name, level, place, time});
    }
    game.SendTestData(PlayerSide::player1, name, level, place, Decimal(time),
                      GameManager::kNoPreview, true);
}

Vector3 Cheater::OwnPlace() { return {random.Range(-9.0f, -2.0f), 0, random.Range(-5.0f, 5.0f)}; }

void Cheater::SendFixes() {
    if (Time::Now() < nextAt) return;
    // Set before any work, so a round that finds no army to move also waits out the full second.
    nextAt = Time::Now() + ToMicros(kSecondsBetweenCheatFixes);

    GameManager& game = *GameManager::instance();
    const Vector3 target = NextToEnemyCentre();
    // One due time serves every fix of the round.
    const float time = game.KeepPromise(
        (game.PresentTimeAfterStart() + GameManager::FixLead(game.GetLatencySeconds())).ToFloat());
    std::vector<match::FixPositionData> fixes;
    for (units::ArmyBase* army : units::ArmyContainer::Of(PlayerSide::player1).Armies()) {
        const auto* mover = dynamic_cast<const units::MoveAttackArmy*>(army);
        if (!mover || !army->IsAlive() || army->moveSpeed <= 0 ||
            army->type == units::ArmyBase::Type::Building) {
            continue;
        }
        const Vector3 way = target - army->GetRealPosition();
        // With the target at x = 6, z = 0 and an army at x = -4, z = 2, the way is (10, 0, -2) and
        // the shift (4.9, 0, -2). A distant army needs several rounds.
        const Vector3 shift{std::clamp(way.x, -kLargestCheatShift, kLargestCheatShift), 0,
                            std::clamp(way.z, -kLargestCheatShift, kLargestCheatShift)};
        fixes.push_back({std::string(army->Name()), shift, time});
        // The shift is entered in this phone's own battle too, under the same name and time as in
        // the message.
        game.AddFixRealPositionInfo(army->Name(), shift, Decimal(time));
    }
    auto* link = FindInstance<match::OpponentLink>();
    // Twelve fixes go out as 5, 5 and 2. Without a link the loop does not run.
    for (std::size_t from = 0; link && from < fixes.size(); from += kFixesPerMessage) {
        const std::size_t count = std::min(kFixesPerMessage, fixes.size() - from);
        link->SendFixPositions(std::span(fixes).subspan(from, count));
    }
}

}  // namespace zq::duel
