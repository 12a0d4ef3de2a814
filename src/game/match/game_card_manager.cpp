/*
 * Deals the hand and keeps the rest of the deck going round. Start fills the queue through
 * DealFrom, and InitCanUseCards moves its first cards into slots; from then on RemoveCardFromPanel
 * swaps each played card for the front of the queue. A tester's deal without records waits until
 * the opponent's answer arrives or a timeout passes, and whichever comes first deals.
 */
#include "game/match/game_card_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "engine/ui/canvas.h"
#include "game/data/application_model.h"
#include "game/data/opponent_data_manager.h"
#include "game/match/card_control.h"
#include "game/match/game_camera_control.h"
#include "game/match/game_card.h"
#include "game/match/game_over_manager.h"
#include "game/match/input_check.h"
#include "game/match/opponent_link.h"

namespace zq::match {
namespace {

constexpr std::size_t kHandSize = 4;
constexpr float kSecondsToWaitForLevels = 3;

}  // namespace

REGISTER_COMPONENT(GameCardManager)

void GameCardManager::Describe(Fields<GameCardManager>& fields) {
    fields.Add("cardsPanel", &GameCardManager::cardsPanel).Required();
    fields.Add("nextCard", &GameCardManager::nextCard).Required();
    fields.Add("animator", &GameCardManager::animator).Required();
    fields.Add("cardsCanvasGroup", &GameCardManager::cardsCanvasGroup).Required();
    fields.Add("cardPrefab", &GameCardManager::cardPrefab).Required();
    fields.Add("warmUpPanel", &GameCardManager::warmUpPanel).Required();
}

void GameCardManager::Start() {
    GameCameraControl::instance()->OnStartGameAnimationFinished.Subscribe(
        *this, [this] { animator->SetTrigger("Show"); });
    GameOverManager::instance()->gameOverDelegate.Subscribe(
        *this, [this] { animator->SetTrigger("Hide"); });

    const std::vector<data::Card> deck = data::ApplicationModel::instance()->GetUsedArmys();
    DealFrom(deck);
    // One disabled copy of each card goes to the warm-up panel; these copies never join the hand
    // or the queue.
    for (const data::Card& card : deck) MakeCard(card, *warmUpPanel).SetEnabled(false);

    // The recorded levels are the ones that the other phone lets in.
    if (data::UserInfoData::isTester() && !IsDealtFromRecords()) {
        RequestOpponentMyDeckCardArmyLevel(deck);
        // The fallback for an answer that never comes. If the answer is first, InitCanUseCards
        // cancels this call.
        Invoke(kSecondsToWaitForLevels, &GameCardManager::InitCanUseCards);
    } else {
        InitCanUseCards();
    }
}

bool GameCardManager::IsDealtFromRecords() {
    return data::ApplicationModel::instance()->MyRecord() != nullptr;
}

// With the seats' records the hand follows the shuffle that every other phone follows too.
void GameCardManager::DealFrom(const std::vector<data::Card>& deck) {
    if (!IsDealtFromRecords()) {
        myCards.assign(deck.begin(), deck.end());
        return GetDevice<Random>().Shuffle(myCards);
    }
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    myCards.clear();
    for (const data::RecordedCard& recorded :
         DeckInPlayOrder(*model.battleRecords, model.battleSeat)) {
        const data::Card* card = model.GetArmyCardByName(recorded.name);
        if (!card) {
            Log::Warning("The recorded deck holds a card that this player lacks: {}",
                         recorded.name);
            continue;
        }
        // A copy, so that the battle level does not change the card in the player's own
        // collection.
        data::Card played = *card;
        played.level = recorded.level + data::ApplicationModel::kBattleLevelBonus;
        myCards.push_back(played);
    }
}

void GameCardManager::RequestOpponentMyDeckCardArmyLevel(const std::vector<data::Card>& deck) {
    OpponentLink* link = FindInstance<OpponentLink>();
    // With no link nothing is asked, and the timeout in Start deals the hand.
    if (!link) return;

    std::vector<std::string> names;
    for (const data::Card& card : deck) names.push_back(card.name);
    link->SendDeckLevelRequest(names);
}

void GameCardManager::ReceiveOpponentArmyLevel() {
    // An answer that comes after the timeout is ignored, because the slots already hold copies of
    // the cards with their old levels.
    if (!data::UserInfoData::isTester() || !hand.empty()) return;

    const int medal = data::OpponentDataManager::instance()->GetOpponentData().medal;
    // The levels must be set before the deal, while all the cards are still in the queue.
    for (data::Card& card : myCards) card.level = data::GetAdjustedFakeCardLevel(card, medal);
    InitCanUseCards();
}

void GameCardManager::InitCanUseCards() {
    // A deck of 8 gives four slots and leaves four cards queued; a deck of 3 gives three slots and
    // an empty queue.
    while (hand.size() < kHandSize && !myCards.empty()) {
        GameCard& slot = MakeCard(TakeNextCard(), *cardsPanel);
        // The slot is not in the hand yet, hence the 1: the names run from Slot1 to Slot4.
        slot.Object().SetName(fmt::format("Slot{}", hand.size() + 1));
        hand.emplace_back(slot);
    }
    ShowNextCard();
    CancelInvokes();
}

GameCard& GameCardManager::MakeCard(data::Card card, SceneObject& panel) const {
    GameCard& made = *Instantiate(*cardPrefab, &panel).GetComponent<GameCard>();
    made.UpdateCard(std::move(card));
    return made;
}

void GameCardManager::RemoveCardFromPanel(GameCard& slot) {
    // The played card must be queued before UpdateCard overwrites it in the slot. It also means
    // that the queue is never empty when the next card is taken: if nothing else waits, the same
    // card returns.
    myCards.push_back(slot.GetCard());
    slot.UpdateCard(TakeNextCard());
    ShowNextCard();
}

data::Card GameCardManager::TakeNextCard() {
    // The queue must not be empty here. InitCanUseCards tests for that, and RemoveCardFromPanel
    // has just added a card.
    data::Card card = std::move(myCards.front());
    myCards.pop_front();
    return card;
}

void GameCardManager::ShowNextCard() {
    // With an empty queue the display keeps the card that it last showed.
    if (!myCards.empty()) nextCard->UpdateCard(myCards.front());
}

void GameCardManager::SetCovered(bool covered) {
    // The choice is dropped first, so no card stays chosen while the hand is out of sight.
    if (covered) CardControl::instance()->CancelChooseCard();
    cardsCanvasGroup->alpha = covered ? 0 : 1;
    cardsCanvasGroup->takesPointer = !covered;
}

// The canvas group itself holds the covered state, so there is no second flag to keep in step.
bool GameCardManager::IsCovered() const { return !cardsCanvasGroup->takesPointer; }

}  // namespace zq::match
