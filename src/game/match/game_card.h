#pragma once

#include "engine/ui/input.h"
#include "game/data/card.h"
#include "game/framework/sound_manager.h"

namespace zq::animation {
class Animator;
}
namespace zq::ui {
class Image;
class Label;
class Rect;
}  // namespace zq::ui

namespace zq::match {

/// One slot of the hand, or the smaller display of the next card. A card that the player cannot yet
/// pay for is grey under a shade that lifts as the energy comes in. Pressing a card chooses it.
class GameCard final : public Component, public ui::PointerListener {
public:
    static void Describe(Fields<GameCard>& fields);

    const data::Card& GetCard() const { return card; }
    bool IsRaised() const { return isRaised; }

    void UpdateCard(data::Card newCard);
    void CancelChoose() { isRaised = false; }
    /// The card is over the field, so its slot shows empty; and back again.
    void CardDrag() { contentGo->SetActive(false); }
    void CardCancelDrag() { contentGo->SetActive(true); }

private:
    void Update(float seconds) override;
    void OnPointerDown(const ui::Pointer& pointer) override;

    Ref<SceneObject> contentGo;
    Ref<ui::Rect> lift;
    Ref<SceneObject> highlight;
    Ref<ui::Image> frameImage;
    Ref<ui::Image> characterImage;
    Ref<ui::Image> energyMaskImage;
    Ref<ui::Label> energyCostText;
    Ref<animation::Animator> animator;
    framework::SoundManager::Clip pickClip = nullptr;
    bool isNextCard = false;

    data::Card card;
    bool isRaised = false;
};

}  // namespace zq::match
