/*
 * Fills the display of one dealt prize and plays its entrance. UpdateCard stores the prize and
 * sets the texts, the picture or card tile, and the colours; OnEnable then picks the sound and,
 * for a card, starts the routine that runs the amount bar. OnEnable works from the stored card and
 * the flourish's active state, so UpdateCard has to come before the object is enabled.
 */
#include "game/menu/boxes/treasure_box_item.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/framework/localization_manager.h"
#include "game/framework/main_card.h"
#include "game/framework/sound_manager.h"

namespace zq::menu {
namespace {
constexpr float kSecondsBeforeFilling = 0.4f;
constexpr float kFillSeconds = 0.5f;
}  // namespace

using framework::LocalizationManager;
using framework::SoundManager;

REGISTER_COMPONENT(TreasureBoxItem)

void TreasureBoxItem::Describe(Fields<TreasureBoxItem>& fields) {
    using Self = TreasureBoxItem;
    fields.Add("mainCard", &Self::mainCard).Required();
    fields.Add("resourceImage", &Self::resourceImage).Required();
    fields.Add("countText", &Self::countText).Required();
    fields.Add("nameText", &Self::nameText).Required();
    fields.Add("typeText", &Self::typeText).Required();
    fields.Add("coinSprite", &Self::coinSprite).Required();
    fields.Add("gemSprite", &Self::gemSprite).Required();
    fields.Add("coinColor", &Self::coinColor);
    fields.Add("gemColor", &Self::gemColor);
    fields.Add("lights", &Self::lights);
    fields.Add("rareFlourish", &Self::rareFlourish).Required();
    fields.Add("rareClip", &Self::rareClip);
    fields.Add("coinClip", &Self::coinClip);
    fields.Add("gemClip", &Self::gemClip);
}

void TreasureBoxItem::UpdateCard(const data::Card& newCard) {
    // Stored first, because IsResource reads the member and not the argument.
    card = newCard;
    countText->SetText(fmt::format("x{}", card.rewardAmount));
    LocalizationManager::SetText(*nameText, card.name);
    LocalizationManager::SetText(*typeText,
                                 IsResource() ? "resource" : framework::RarityKey(card.rarity));
    resourceImage->Object().SetActive(IsResource());
    mainCard->Object().SetActive(!IsResource());
    rareFlourish->SetActive(card.rarity != data::Card::Rarity::Common);

    Color color = framework::RarityColor(card.rarity);
    if (IsResource()) {
        resourceImage->SetSprite(card.name == kCoin ? coinSprite : gemSprite);
        color = card.name == kCoin ? coinColor : gemColor;
    } else {
        mainCard->UpdateInfo(card);
    }
    for (const Ref<ui::Graphic>& light : lights) light->color = color.WithAlpha(light->color.a);
}

void TreasureBoxItem::OnEnable() {
    if (IsResource()) return SoundManager::PlayOneShotClip(card.name == kCoin ? coinClip : gemClip);
    if (rareFlourish->ActiveSelf()) SoundManager::PlayOneShotClip(rareClip);
    StartRoutine(FillAmountBar());
}

Routine TreasureBoxItem::FillAmountBar() {
    data::Card shown = card;
    // The negative start is the wait: Clamp01 holds the fraction at 0 for the first 0.4 seconds,
    // and the bar then fills over 0.5.
    for (float passed = -kSecondsBeforeFilling; passed < kFillSeconds;
         passed += Time::FrameSeconds()) {
        const float filled = Clamp01(passed / kFillSeconds);
        // With an amount of 30 of which 10 are new, the bar starts at 20 and stands at 25 halfway;
        // the cast drops any fraction.
        shown.amount = card.amount - card.rewardAmount + int(float(card.rewardAmount) * filled);
        mainCard->UpdateInfo(shown);
        co_await NextFrame();
    }
    // Inside the loop the fraction stays below 1, so the full amount has to be set here.
    mainCard->UpdateInfo(card);
}

}  // namespace zq::menu
