/*
 * Shows one card and keeps its look in step with the player's energy. UpdateCard puts a card into
 * the slot and clears what the last one left behind, while Update recomputes shade, grey and lift
 * each frame. A press only sets a flag, and only if CardControl accepts the choice; Update then
 * does the visible raising and lowering.
 */
#include "game/match/game_card.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/framework/main_card.h"
#include "game/framework/resource_manager.h"
#include "game/match/card_control.h"
#include "game/match/energy_cost_manager.h"

namespace zq::match {
namespace {

// In canvas units.
constexpr float kRaise = 100;
// The full raise of 100 units takes about 0.07 seconds.
constexpr float kRaiseSpeed = 1400;

}  // namespace

REGISTER_COMPONENT(GameCard)

void GameCard::Describe(Fields<GameCard>& fields) {
    fields.Add("contentGo", &GameCard::contentGo).Required();
    fields.Add("lift", &GameCard::lift).Required();
    fields.Add("highlight", &GameCard::highlight).Required();
    fields.Add("frameImage", &GameCard::frameImage).Required();
    fields.Add("characterImage", &GameCard::characterImage).Required();
    fields.Add("energyMaskImage", &GameCard::energyMaskImage).Required();
    fields.Add("energyCostText", &GameCard::energyCostText).Required();
    fields.Add("animator", &GameCard::animator).Required();
    fields.Add("pickClip", &GameCard::pickClip);
    fields.Add("isNextCard", &GameCard::isNextCard);
}

void GameCard::UpdateCard(data::Card newCard) {
    card = std::move(newCard);
    characterImage->SetPicture(framework::CardManager::GetCardSprite(card.name));
    characterImage->grey = isNextCard;
    frameImage->color = framework::RarityColor(card.rarity);
    energyCostText->SetNumber(card.energyCosts);
    // The slot is reused for card after card, so the choice and the lift of the previous one must
    // not carry over. Setting the lift directly also spares the new card the slide down.
    CancelChoose();
    lift->at = {};

    // Shown anew, the content plays its entrance.
    contentGo->SetActive(false);
    contentGo->SetActive(true);
}

void GameCard::Update(float seconds) {
    // The next card cannot be played yet, so it keeps the grey that UpdateCard gave it, whatever
    // the energy.
    if (isNextCard) return;

    const EnergyCostManager& energy = *EnergyCostManager::instance();
    const bool isTooDear = energy.GetCurrentEnergyPoint() < card.energyCosts;
    // Whole points decide whether the card can be paid for; the fraction only moves the shade. At
    // a cost of 4 and an energy of 3.0, paid is 0.75 and the shade covers the last quarter.
    const float paid = isTooDear ? energy.GetFloatEnergyPoint() / float(card.energyCosts) : 1;
    energyMaskImage->fillAmount = Clamp01(1 - paid);
    characterImage->grey = isTooDear;
    animator->SetBool("Shake", energy.IsEnergyFull());

    highlight->SetActive(isRaised);
    lift->at = MoveTowards(lift->at, {0, isRaised ? kRaise : 0}, kRaiseSpeed * seconds);
}

void GameCard::OnPointerDown(const ui::Pointer&) {
    if (isNextCard || !CardControl::instance()->SetChooseCard(*this)) return;
    isRaised = true;
    framework::SoundManager::PlayOneShotClip(pickClip);
}

}  // namespace zq::match
