#pragma once

#include "engine/scene/component.h"
#include "game/data/card.h"

namespace zq::ui {
class Image;
class Label;
struct Sprite;
class Sway;
}  // namespace zq::ui

namespace zq::framework {

/// The colour of a card's frame.
Color RarityColor(data::Card::Rarity rarity);
/// The key of a rarity's name among the texts.
const char* RarityKey(data::Card::Rarity rarity);

/// The page that tells all about a card. Where the scene provides one, a tap on a tile opens it.
class CardDetails {
public:
    virtual void ShowCardInfo(const data::Card& card) = 0;

protected:
    ~CardDetails() = default;
};

/// The bar under a card tile: how many copies the player has toward the card's next level.
class CardAmountManager final : public Component {
public:
    static void Describe(Fields<CardAmountManager>& fields);

    void SetCardAmount(int amount, int upgradeAmount);
    /// A plain number, for coins and gems.
    void SetResourceAmount(int amount);

private:
    Ref<ui::Label> amountText;
    Ref<ui::Image> progressImage;
    Color fullColor;
    Color notFullColor;
    Ref<ui::Image> upgradeImage;
    Ref<ui::Sway> upgradeAnimation;
    const ui::Sprite* fullUpgradeSprite = nullptr;
    const ui::Sprite* notFullUpgradeSprite = nullptr;
};

/// The tile by which every list and page shows a card: its picture in a frame of its rarity, its
/// cost, its level and its amount bar.
class MainCard final : public Component {
public:
    static void Describe(Fields<MainCard>& fields);

    void UpdateInfo(const data::Card& newCard);
    const data::Card& GetCard() const { return card; }
    void ShowCardInfo();

    Ref<CardAmountManager> cardAmountManager;
    bool showCardAmount = true;
    /// Whether it redraws when the player model's card of its name changes. A tile that shows
    /// another level or amount than the player's own does not.
    bool followsModel = true;
    /// A card that is not found yet shows as new instead of locked.
    bool forSale = false;

private:
    void OnRegister() override;

    Ref<ui::Image> cardImage;
    Ref<ui::Image> rarityBackground;
    Ref<ui::Image> levelBackground;
    Ref<ui::Label> levelText;
    Ref<SceneObject> energyCostBadge;
    Ref<ui::Label> energyCostText;
    Ref<SceneObject> upgradeArrow;
    Ref<SceneObject> notFoundCover;

    data::Card card;
};

}  // namespace zq::framework
