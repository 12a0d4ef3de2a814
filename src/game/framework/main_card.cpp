/*
 * Draws a card tile and its amount bar from a copy of a card. The tile's `UpdateInfo` repaints
 * everything from that copy and then hands the two amounts to the `CardAmountManager` it refers
 * to. A repaint comes either from a caller or from the model's `cardChanged` event, matched by
 * card name. The public flags of the tile are read during a repaint, so a flag set later shows
 * only with the next one.
 */
#include "game/framework/main_card.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "engine/ui/tweens.h"
#include "game/data/application_model.h"
#include "game/framework/localization_manager.h"
#include "game/framework/resource_manager.h"

namespace zq::framework {

Color RarityColor(data::Card::Rarity rarity) {
    static constexpr std::array kColors = {Color::Rgb(0x8fb4d9), Color::Rgb(0xff9d2e),
                                           Color::Rgb(0xb866f5)};
    // The rarity's number is the index, so the order of the colours must follow the enum; `at`
    // throws for a value beyond the three.
    return kColors.at(std::size_t(rarity));
}

const char* RarityKey(data::Card::Rarity rarity) {
    static constexpr std::array kKeys = {"common", "rare", "epic"};
    return kKeys.at(std::size_t(rarity));
}

REGISTER_COMPONENT(CardAmountManager)

void CardAmountManager::Describe(Fields<CardAmountManager>& fields) {
    using Self = CardAmountManager;
    fields.Add("amountText", &Self::amountText).Required();
    fields.Add("progressImage", &Self::progressImage).Required();
    fields.Add("fullColor", &Self::fullColor);
    fields.Add("notFullColor", &Self::notFullColor);
    fields.Add("upgradeImage", &Self::upgradeImage).Required();
    fields.Add("upgradeAnimation", &Self::upgradeAnimation).Required();
    fields.Add("fullUpgradeSprite", &Self::fullUpgradeSprite).Required();
    fields.Add("notFullUpgradeSprite", &Self::notFullUpgradeSprite).Required();
}

void CardAmountManager::SetCardAmount(int amount, int upgradeAmount) {
    // Meeting the amount exactly is enough: 10 of 10 is full, while 3 of 10 fills 0.3 of the bar.
    // An upgrade amount of zero is full for an amount of zero or more, which keeps it out of the
    // division below.
    const bool isFull = amount >= upgradeAmount;
    amountText->SetText(fmt::format("{}/{}", amount, upgradeAmount));
    progressImage->fillAmount = isFull ? 1 : Clamp01(float(amount) / float(upgradeAmount));
    progressImage->color = isFull ? fullColor : notFullColor;
    // `SetResourceAmount` may have hidden it while the same bar showed a plain number.
    upgradeImage->Object().SetActive(true);
    upgradeImage->SetSprite(isFull ? fullUpgradeSprite : notFullUpgradeSprite);
    upgradeAnimation->SetEnabled(isFull);
}

void CardAmountManager::SetResourceAmount(int amount) {
    amountText->SetNumber(amount);
    progressImage->fillAmount = 1;
    upgradeImage->Object().SetActive(false);
}

REGISTER_COMPONENT(MainCard)

void MainCard::Describe(Fields<MainCard>& fields) {
    fields.Add("cardImage", &MainCard::cardImage).Required();
    fields.Add("rarityBackground", &MainCard::rarityBackground).Required();
    fields.Add("levelBackground", &MainCard::levelBackground).Required();
    fields.Add("levelText", &MainCard::levelText).Required();
    fields.Add("energyCostBadge", &MainCard::energyCostBadge).Required();
    fields.Add("energyCostText", &MainCard::energyCostText).Required();
    fields.Add("upgradeArrow", &MainCard::upgradeArrow).Required();
    fields.Add("notFoundCover", &MainCard::notFoundCover).Required();
    fields.Add("cardAmountManager", &MainCard::cardAmountManager).Required();
    fields.Add("showCardAmount", &MainCard::showCardAmount);
    fields.Add("followsModel", &MainCard::followsModel);
    fields.Add("forSale", &MainCard::forSale);
    fields.Action("ShowCardInfo", &MainCard::ShowCardInfo);
}

void MainCard::OnRegister() {
    // Without a model at this moment the tile never subscribes, and then only direct calls of
    // `UpdateInfo` change it.
    data::ApplicationModel* model = data::ApplicationModel::instance();
    if (!model) return;
    model->cardChanged.Subscribe(*this, [this](const data::Card& changed) {
        if (followsModel && changed.name == card.name) UpdateInfo(changed);
    });
}

void MainCard::UpdateInfo(const data::Card& newCard) {
    card = newCard;
    const bool isFound = card.level >= 1;
    // A level below 1 means not found. For sale, such a card keeps its colours and has no cover.
    const bool isLocked = !isFound && !forSale;

    cardImage->SetPicture(CardManager::GetCardSprite(card.name));
    cardImage->grey = isLocked;
    notFoundCover->SetActive(isLocked);
    rarityBackground->color = RarityColor(card.rarity);
    levelBackground->color = RarityColor(card.rarity).WithAlpha(0.5f);
    // At level 0 a card for sale reads as new, and a locked one gets the ordinary level text with
    // 0.
    levelText->SetText(!isFound && forSale ? LocalizationManager::GetLocalizedValue("card_is_new")
                                           : LocalizationManager::GetLevelText(card.level));
    energyCostBadge->SetActive(card.type == data::Card::Type::Army);
    energyCostText->SetNumber(card.energyCosts);

    // Copies alone do not raise the arrow: a card at level 0 with 2 of 2 copies fills its bar but
    // gets none.
    upgradeArrow->SetActive(showCardAmount && isFound && card.amount >= card.upgradeAmount);
    // This overwrites whatever the bar showed, so a caller that wants `SetResourceAmount` on a
    // tile must call it after `UpdateInfo`.
    cardAmountManager->SetCardAmount(card.amount, card.upgradeAmount);
    cardAmountManager->Object().SetActive(showCardAmount);
}

void MainCard::ShowCardInfo() {
    if (CardDetails* details = FindInstance<CardDetails>()) details->ShowCardInfo(card);
}

}  // namespace zq::framework
