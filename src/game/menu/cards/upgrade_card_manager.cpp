/*
 * Runs the upgrade of a card, from the request to the closing of the page. ShowUpgradeCardPage
 * sends the request and fills the page from the old card, and the page's animation then starts
 * RevealRows, which adds the improving rows one at a time. The answer arrives independently:
 * success updates the model, failure closes the page. The two paths meet in awaitsAnswer, which
 * blocks a second request and holds back the end of the reveal, and in doesFinishUpgrade, which
 * lets a tap close the page.
 */
#include "game/menu/cards/upgrade_card_manager.h"

#include <cmath>

#include "engine/scene/register.h"
#include "engine/scene/template.h"
#include "engine/ui/rect.h"
#include "game/data/application_model.h"
#include "game/framework/backend_request.h"
#include "game/framework/localization_manager.h"
#include "game/framework/main_card.h"
#include "game/framework/resource_manager.h"
#include "game/framework/sound_manager.h"
#include "game/menu/page_manager.h"
#include "game/menu/user_info_manager.h"
#include "game/services/facebook_manager.h"

namespace zq::menu {
namespace {

using framework::LocalizationManager;

constexpr int kTimeoutMilliseconds = 2000;
constexpr float kRowDistance = 200;
// Twenty steps of 0.05 seconds make every count last one second, whatever the size of the gain.
constexpr int kCountSteps = 20;
constexpr float kSecondsPerStep = 0.05f;
constexpr std::string_view kGainColor = "#FFCC33";

std::vector<Property> GetUpgradeProperties(const data::Card& card) {
    std::vector<Property> improving;
    for (const std::string_view key : PropertyManager::GetPropertyStringArray(card.name)) {
        Property property = PropertyManager::GetProperty(card, key);
        // Tests the exact difference, before any rounding for display. Text rows and values that
        // do not change with the level drop out here.
        if (property.nextLevelPropertyValue != 0) improving.push_back(std::move(property));
    }
    return improving;
}

/// A gain counts in wholes or in tenths.
float CountsPerUnit(const Property& property) {
    return property.propertyValueType == Property::PropertyValueType::Float ? 10 : 1;
}

/// As long as the row's gain takes to count up, and a second to read it.
float GetPropertyWaitForSeconds(const Property& property) {
    const float counts = property.nextLevelPropertyValue * CountsPerUnit(property);
    // A whole gain of 12 waits 1.6 seconds. One of 50 is capped at 20 steps and waits 2. A
    // fractional gain of 1.5 is 15 tenths and waits 1.75.
    return 1 + kSecondsPerStep * std::min(counts, float(kCountSteps));
}

void UpgradeRequestSuccess(const data::UpgradeCardResult& result, int price) {
    data::ApplicationModel& model = *data::ApplicationModel::Instance();
    // The card comes from the answer, not from adding a level locally, whereas the price is the
    // one read when the request was sent.
    model.UpdateCard(result.card);
    model.ReduceCoin(price);
    // After the payment has redrawn the player bar, so that the medals fly in when the page closes.
    data::UserInfoData::amount() += result.upgradeMedal;
    services::FacebookManager::LogUpgradeArmy(result.upgradeMedal, result.card);
    services::FacebookManager::LogUpgradeCardRarity(result.card);
}

}  // namespace

REGISTER_COMPONENT(UpgradeCardManager)

void UpgradeCardManager::Describe(Fields<UpgradeCardManager>& fields) {
    using Self = UpgradeCardManager;
    fields.Add("cardNameText", &Self::cardNameText).Required();
    fields.Add("cardLevelText", &Self::cardLevelText).Required();
    fields.Add("rarityBackground", &Self::rarityBackground).Required();
    fields.Add("cardImage", &Self::cardImage).Required();
    fields.Add("propertyPrefab", &Self::propertyPrefab).Required();
    fields.Add("propertiesTransform", &Self::propertiesTransform).Required();
    fields.Add("continueHint", &Self::continueHint).Required();
    fields.Action("ShowProperties", &Self::ShowProperties);
    fields.Action("OnBackgroundClick", &Self::OnBackgroundClick);
}

void UpgradeCardManager::ShowUpgradeCardPage(const data::Card& card) {
    // The exchange sets the flag and returns its old value, so a second call during a pending
    // request leaves without sending or redrawing anything. Only ShowAnswer clears the flag.
    if (std::exchange(awaitsAnswer, true)) return;
    ShowPage(Object());
    UpgradeRequest(card);

    // Closing merely deactivates the page, so the state and rows of the last upgrade are still
    // here and have to be reset.
    doesFinishUpgrade = false;
    continueHint->SetActive(false);
    DestroyChildren(*propertiesTransform);
    LocalizationManager::SetText(*cardNameText, card.name);
    cardLevelText->SetText(LocalizationManager::GetLevelText(card.level + 1));
    cardImage->SetPicture(framework::CardManager::GetCardSprite(card.name));
    rarityBackground->color = framework::RarityColor(card.rarity);
    // Taken from the card before its upgrade: each row starts at the old value and counts up by
    // the gain. The list must be ready before the animation calls ShowProperties.
    upgradeProperties = GetUpgradeProperties(card);
}

// The model owns the request, so that what was paid for arrives even when the menu has gone.
void UpgradeCardManager::UpgradeRequest(const data::Card& card) {
    // The price is copied, since the card is only a reference and the answer comes later. The page
    // is held as a Ref and tested before use, while the model is updated either way.
    const auto onAnswer = [page = Ref<UpgradeCardManager>(*this),
                           price = card.upgradeCoin](const online::BackendAnswer& answer) {
        Log::Info("response:{}", answer.Text());
        if (answer.IsSuccess()) {
            UpgradeRequestSuccess(answer.scriptData.As<data::UpgradeCardResult>(), price);
        }
        if (page) page->ShowAnswer(answer);
    };
    framework::BackendRequest::Event("UpgradeCard")
        .Set("cardName", card.name)
        .Timeout(kTimeoutMilliseconds)
        .Send(*data::ApplicationModel::Instance(), onAnswer);
}

void UpgradeCardManager::ShowAnswer(const online::BackendAnswer& answer) {
    // Cleared for success and failure alike; otherwise no further upgrade could start.
    awaitsAnswer = false;
    // A transport error is handled first, so failReason is read only from an answer without
    // errors. On success nothing more happens here, and RevealRows finishes the page.
    if (answer.HasErrors()) return UpgradeCardFail("network_error");
    if (!answer.IsSuccess()) UpgradeCardFail(answer.scriptData["failReason"].As<std::string>());
}

void UpgradeCardManager::UpgradeCardFail(std::string_view message) {
    // The reason goes to the log only; the error page is opened without it.
    Log::Error("Upgrade Card Fail:{}", message);
    PageManager::instance()->ShowServerErrorPage();
    ClosePage();
}

Routine UpgradeCardManager::RevealRows() {
    for (std::size_t i = 0; i < upgradeProperties.size(); ++i) {
        SceneObject& row = Instantiate(*propertyPrefab, propertiesTransform.Get());
        row.SetName(upgradeProperties[i].displayName);
        // Row 0 stays where the prefab puts it, and row 2 has 400 taken from its y.
        row.GetComponent<ui::Rect>()->at.y -= kRowDistance * float(i);
        row.GetComponent<UpgradeCardPropertyControl>()->SetProperty(upgradeProperties[i]);
        // The next row waits until this one has had its time to count and be read.
        co_await Seconds(GetPropertyWaitForSeconds(upgradeProperties[i]));
    }
    // Were the page to close before the answer, the old card could be paid for a second time. A
    // late order holds back every other, so the page may close then.
    while (awaitsAnswer && !framework::BackendRequest::IsAnyOrderLate()) co_await NextFrame();
    doesFinishUpgrade = true;
    continueHint->SetActive(true);
}

void UpgradeCardManager::OnBackgroundClick() {
    if (doesFinishUpgrade) ClosePage();
}

// Serves both a tap after the reveal and a failed request.
void UpgradeCardManager::ClosePage() {
    Object().SetActive(false);
    UserInfoManager::instance()->SpawnIncreaseCurrency();
}

REGISTER_COMPONENT(UpgradeCardPropertyControl)

void UpgradeCardPropertyControl::Describe(Fields<UpgradeCardPropertyControl>& fields) {
    using Self = UpgradeCardPropertyControl;
    fields.Add("nameText", &Self::nameText).Required();
    fields.Add("valueText", &Self::valueText).Required();
    fields.Add("iconImage", &Self::iconImage).Required();
    fields.Action("IncreaseUpgradeValue", &Self::IncreaseUpgradeValue);
}

// Shows the old value alone. The copy is kept for CountUp, which the row's animation starts later.
void UpgradeCardPropertyControl::SetProperty(const Property& shown) {
    property = shown;
    LocalizationManager::SetText(*nameText, property.displayName);
    valueText->SetText(property.Format(property.propertyValue));
    iconImage->SetSprite(framework::ResourceManager::GetPropertyIcon(property.displayName));
}

// A total below maxTimes grows by one per step and then rests: 7 in 20 steps shows 3 at step 3 and
// 7 from step 7 on. A larger total grows by the whole quotient, and the last step adds the
// remainder: 50 in 20 steps shows 2, 4 and so on to 38 at step 19, then 50.
int UpgradeCardPropertyControl::GetIncreaseValue(int total, int maxTimes, int times) {
    if (total < maxTimes) return std::min(total, times);
    return times == maxTimes ? total : times * (total / maxTimes);
}

Routine UpgradeCardPropertyControl::CountUp() {
    const float scale = CountsPerUnit(property);
    // Rounded as the details page writes it: a gain of 6.67 ends at +6.7, and one of 0.0999999,
    // the difference of two speeds, at +0.1 rather than at nothing.
    const int total = int(std::lround(property.nextLevelPropertyValue * scale));
    for (int step = 1; step <= kCountSteps; ++step) {
        // Counting is done in whole tenths or units and scaled back here. For 6.7 the total is 67,
        // so step 1 shows 0.3 and step 20 shows 6.7.
        const float gain = float(GetIncreaseValue(total, kCountSteps, step)) / scale;
        valueText->SetText(
            WithGain(property.Format(property.propertyValue), property.Format(gain), kGainColor));
        co_await Seconds(kSecondsPerStep);
    }
}

REGISTER_COMPONENT(UpgradeCardSoundControl)

void UpgradeCardSoundControl::Describe(Fields<UpgradeCardSoundControl>& fields) {
    fields.Add("clip", &UpgradeCardSoundControl::clip).Required().Shorthand();
    fields.Action("PlayUpgradePropertySound", &UpgradeCardSoundControl::PlayUpgradePropertySound);
}

void UpgradeCardSoundControl::PlayUpgradePropertySound() {
    framework::SoundManager::PlayOneShotClip(clip);
}

}  // namespace zq::menu
