/*
 * Holds the behaviour shared by the shop's blocks, tiles and gem purchases. A block requests its
 * offer whenever user data has loaded, lets the derived class display the answer through
 * `ShowOffer`, and refreshes its countdown on a repeating timer. Purchases are sent on behalf of
 * the application model instead of the popup, so an answer still takes the gems and delivers the
 * goods after the menu has closed.
 */
#include "game/menu/shop/offers.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/loading_manager.h"
#include "game/framework/localization_manager.h"
#include "game/framework/main_card.h"
#include "game/menu/page_manager.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using framework::BackendAnswer;
using framework::LocalizationManager;

constexpr int kOfferTimeoutMs = 3000;
// The text shows whole minutes, so it lags by no more than about one such interval.
constexpr float kSecondsBetweenCountdowns = 5;

}  // namespace

REGISTER_COMPONENT(OfferBlock)
REGISTER_COMPONENT(OfferTile)

void OfferBlock::Describe(Fields<OfferBlock>& fields) {
    fields.Add("newCardsTimeLeftText", &OfferBlock::newCardsTimeLeftText).Required();
}

void OfferBlock::OnCreate() {
    framework::LoadingManager::instance()->loadUserDataComplete.Subscribe(
        *this, &OfferBlock::GetEveyDayCardInfo);
}

void OfferBlock::Start() {
    InvokeRepeating(0, kSecondsBetweenCountdowns, [this] {
        UpdateNextNewCardText();
        OnCountdown();
    });
}

void OfferBlock::GetEveyDayCardInfo() {
    framework::BackendRequest::Event(RequestKey())
        .Timeout(kOfferTimeoutMs)
        .Send(*this, [this](const BackendAnswer& answer) {
            // Set on every answer, so a block hidden by a failed request appears again when a
            // later one succeeds.
            Object().SetActive(!answer.HasErrors());
            if (answer.HasErrors()) return Log::Error("GetEveyDayCardInfoFail");
            ShowOffer(answer.scriptData);
            UpdateNextNewCardText();
        });
}

// Hours and minutes with two digits each: 125 minutes become 02:05, and a full day shows as 24:00.
void OfferBlock::UpdateNextNewCardText() {
    const int minutes = MinutesLeft();
    newCardsTimeLeftText->SetText(fmt::format("{} {:02}:{:02}",
                                              LocalizationManager::GetLocalizedValue("new_cards"),
                                              minutes / 60, minutes % 60));
}

void OfferTile::Describe(Fields<OfferTile>& fields) {
    fields.Add("mainCard", &OfferTile::mainCard).Required();
    fields.Add("nameText", &OfferTile::nameText).Required();
}

const data::Card& OfferTile::GetCard() const { return mainCard->GetCard(); }

void OfferTile::ShowCard(const std::string& cardName) {
    const data::Card* card = ApplicationModel::instance()->GetCardByName(cardName);
    // Also brings a hidden tile back when a later offer names a known card.
    Object().SetActive(card != nullptr);
    if (!card) return Log::Error("The shop offers an unknown card '{}'", cardName);
    mainCard->UpdateInfo(*card);
    LocalizationManager::SetText(*nameText, cardName);
}

bool CanPayGems(int gems) {
    if (data::UserInfoData::gem() >= gems) return true;
    MainMessageManager::instance()->ShowGemNotEnoughMessage();
    return false;
}

void BuyWithGems(framework::BackendRequest request, int gems, Component& popup, FailureTexts texts,
                 std::function<void()> deliver, std::function<void()> settled) {
    // The answer arrives after this function has returned, so the handler copies all it needs and
    // holds the popup by a reference that it can test.
    const Ref<SceneObject> page = popup.Object();
    const auto onAnswer = [=](const BackendAnswer& answer) {
        Log::Info("response:{}", answer.Text());
        if (answer.IsSuccess()) {
            ApplicationModel::instance()->ReduceGem(gems);
            deliver();
        } else {
            Log::Error("{}:{}", texts.name, answer.HasErrors() ? texts.network : texts.server);
        }
        // Everything above concerns the player's account and must run without a popup; everything
        // below touches the popup.
        if (!page) return;
        if (!answer.IsSuccess()) {
            PageManager::instance()->ShowServerErrorPage();
            page->SetActive(false);
        }
        // Runs after a failure too, when the popup is already hidden, so that its button works the
        // next time it opens.
        settled();
    };
    request.Timeout(kPurchaseTimeoutMs).Send(*ApplicationModel::instance(), onAnswer);
}

}  // namespace zq::menu
