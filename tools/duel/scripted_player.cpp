/*
 * Plays one phone's cards with a simulated finger, moving on by at most one step of a small state
 * machine per call of Act. A card is chosen, pressed once there is energy for it, dragged until it
 * is over a place that takes it, and released. Random pauses part the steps, but an eager player
 * drops them from a moment that IsMoment reports until the next release. The chosen card, the step
 * and the count of places tried carry over from call to call.
 */
#include "tools/duel/scripted_player.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/app.h"
#include "game/match/army_time_manager.h"
#include "game/match/card_control.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/game_timer.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"

namespace zq::duel {
namespace {

using units::ArmyBase;
using units::PlayerSide;

constexpr float kHalfLength = 11;
constexpr float kHalfWidth = 6.5f;
constexpr int kMostPlacesTried = 12;
/// Cards that do their good among the player's own armies.
constexpr std::string_view kHelpfulCards[] = {"HpUp", "Shield", "RallyingCall", "PowerUpMan"};
/// How long before time-up an eager player plays, in seconds of match clock.
constexpr float kBeforeTimeUp = 0.25f;

}  // namespace

void ScriptedPlayer::Act() {
    // Makes this phone's app the current one, so that the instances and the time read below, also
    // in the helpers, are its own.
    const App::Scope scope(app);
    const match::GameCardManager* cards = match::GameCardManager::instance();
    if (!cards || cards->Hand().empty()) return;
    if (match::GameOverManager::instance()->IsGameOver()) {
        // A player lifts the finger that dragged a card when the battle ended, or no tap reaches
        // the result page.
        if (step == Step::Drag || step == Step::Release) finger.Release();
        step = Step::Choose;
        return;
    }
    // IsMoment remembers what it saw and reports each moment once, so it is called at most once
    // per Act.
    if (isEager && IsMoment()) {
        // A card already being dragged is not swapped; it is only hurried along.
        if (step == Step::Choose || step == Step::Press) {
            if (Ref<match::GameCard> card = Affordable()) {
                slot = card;
                step = Step::Press;
            }
        }
        // If nothing was chosen and nothing is affordable, the moment passes without hurry.
        isHurried = step != Step::Choose;
    }
    if (!isHurried && Time::Now() < resumeAt) return;

    switch (step) {
        case Step::Choose:
            slot = random.Pick(cards->Hand());
            step = Step::Press;
            return Pause(0, 1.5f);
        case Step::Press:
            // On failure the step stays at Press, so a card that costs too much is tried again
            // until the energy has grown.
            if (TryToPress()) step = Step::Drag;
            return Pause(0.05f, 0.2f);
        case Step::Drag:
            // Judges the place that the finger reached in an earlier call, before moving it again.
            // The count grows only on a miss: 12 misses each lead to a move, and the 13th gives up
            // and releases where the finger is.
            if (match::CardControl::instance()->DropPlace() || ++placesTried > kMostPlacesTried) {
                step = Step::Release;
            } else {
                const Vector3 place = PlaceFor(slot->GetCard());
                const Vector3 point = render::Camera::Main()->WorldToScreenPoint(place);
                finger.MoveTo({point.x, point.y});
            }
            return;
        case Step::Release:
            finger.Release();
            placesTried = 0;
            isHurried = false;
            step = Step::Choose;
            return Pause(0.05f, 0.2f);
    }
}

bool ScriptedPlayer::IsMoment() {
    const match::ArmyTimeManager& clock = *match::ArmyTimeManager::instance();
    const bool waits = clock.IsWaiting();
    // The exchange runs on each call, so this is true only in the call that first finds the wait
    // over.
    const bool hasWaitEnded = std::exchange(wasWaiting, waits) && !waits;
    const bool begins = !hasPlayed && Affordable();
    if (begins) hasPlayed = true;

    // In the last second the clock's fraction tells how little is left.
    const float seconds = clock.GetTimeSinceLevelLoad().ToFloat();
    const bool isLastSecond = match::GameTimer::instance()->countdownSeconds == 1;
    // At 179.80 the fraction 0.80 reaches 1 - 0.25, so time-up is near; at 179.60 it is not.
    const bool isNear = isLastSecond && seconds - std::floor(seconds) >= 1 - kBeforeTimeUp;
    const bool nears = isNear && !std::exchange(isTimeUpNear, true);
    return begins || hasWaitEnded || nears;
}

Ref<match::GameCard> ScriptedPlayer::Affordable() {
    const int energy = match::EnergyCostManager::instance()->GetCurrentEnergyPoint();
    std::vector<Ref<match::GameCard>> affordable;
    for (const Ref<match::GameCard>& card : match::GameCardManager::instance()->Hand()) {
        // A place in the hand may be empty, hence the test of the card itself.
        if (card && card->GetCard().energyCosts <= energy) affordable.push_back(card);
    }
    // Picking draws from `random`, so even a call that only asks whether something is affordable
    // moves the sequence on.
    return affordable.empty() ? Ref<match::GameCard>() : random.Pick(affordable);
}

bool ScriptedPlayer::TryToPress() {
    const int energy = match::EnergyCostManager::instance()->GetCurrentEnergyPoint();
    if (energy < slot->GetCard().energyCosts) return false;
    const std::optional<Vector2> point = ui::FindTapPoint(slot->Object());
    if (point) finger.Press(*point);
    return point.has_value();
}

Vector3 ScriptedPlayer::PlaceFor(const data::Card& card) {
    // A card whose zone is not 0 goes anywhere on the field half of the time; one of zone 0 is
    // always aimed at an army.
    if (card.deployZone != 0 && random.Range(0, 2) == 0) {
        return {random.Range(-kHalfLength, kHalfLength), 0, random.Range(-kHalfWidth, kHalfWidth)};
    }

    const bool isHelpful = std::ranges::count(kHelpfulCards, card.name) > 0;
    const std::vector<ArmyBase*>& armies =
        units::ArmyContainer::Of(isHelpful ? PlayerSide::player1 : PlayerSide::player2).Armies();
    if (armies.empty()) return {};
    // Of two, the later made, which favours troops over the towers.
    const int count = int(armies.size());
    // With four armies the last is picked 7 times in 16 and the first once in 16.
    const int first = random.Range(0, count);
    Vector3 place = armies[std::max(first, random.Range(0, count))]->Position().WithY(0);
    // Sets the card down 2 to 10 short of the enemy army, towards lower x. Helpful cards and those
    // of zone 0 are meant to land on their target and skip this.
    if (card.deployZone != 0 && !isHelpful) place.x -= random.Range(2.0f, 10.0f);
    return place + Vector3{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)};
}

void ScriptedPlayer::Pause(float shortest, float longest) {
    // Nothing sleeps here: Act merely returns early until this time, unless the player is hurried.
    resumeAt = Time::Now() + ToMicros(random.Range(shortest, longest));
}

}  // namespace zq::duel
