#pragma once

#include "engine/scene/component.h"
#include "game/data/card.h"

namespace zq::audio {
struct AudioClip;
}
namespace zq::framework {
class MainCard;
}
namespace zq::ui {
class Graphic;
class Image;
class Label;
struct Sprite;
}  // namespace zq::ui

namespace zq::menu {

/// The prize that a chest has just dealt: copies of a card, or its coins or gems. Each time it is
/// shown, the card's amount bar runs up from what the player had before.
class TreasureBoxItem final : public Component {
public:
    /// The names under which a box's coins and gems pass for cards.
    static constexpr const char* kCoin = "coin";
    static constexpr const char* kGem = "gem";

    static void Describe(Fields<TreasureBoxItem>& fields);

    /// `rewardAmount` is what the box gave, and `amount` what the player has with it.
    void UpdateCard(const data::Card& newCard);

private:
    void OnEnable() override;
    bool IsResource() const { return card.name == kCoin || card.name == kGem; }
    Routine FillAmountBar();

    Ref<framework::MainCard> mainCard;
    Ref<ui::Image> resourceImage;
    Ref<ui::Label> countText, nameText, typeText;
    const ui::Sprite* coinSprite = nullptr;
    const ui::Sprite* gemSprite = nullptr;
    Color coinColor, gemColor;
    /// These take the colour of the prize, and keep their own alpha.
    std::vector<Ref<ui::Graphic>> lights;
    /// Shows for cards better than common.
    Ref<SceneObject> rareFlourish;
    const audio::AudioClip* rareClip = nullptr;
    const audio::AudioClip* coinClip = nullptr;
    const audio::AudioClip* gemClip = nullptr;

    data::Card card;
};

}  // namespace zq::menu
