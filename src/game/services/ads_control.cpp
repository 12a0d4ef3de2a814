/*
 * Drives the menu's gem video button by asking AdManager once a second whether a video is ready. A
 * click either plays the video or opens the confirm page, depending on a stored preference, and
 * both ways end in ShowRewardedVideo. The payment is left to AdManager.
 */
#include "engine/scene/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "game/data/game_preferences.h"
#include "game/services/ad_manager.h"

namespace zq::services {
namespace {

constexpr float kDimAlpha = 0.2f;
constexpr float kSecondsBetweenChecks = 1;

/// The menu's button for the gem video. It is dim while no video is ready, and until the player
/// has once said yes it asks before playing one.
class AdsControl final : public Component {
public:
    static void Describe(Fields<AdsControl>& fields) {
        fields.Add("rewardCanvasGroup", &AdsControl::rewardCanvasGroup).Required();
        fields.Add("adConfirmPage", &AdsControl::adConfirmPage).Required();
        fields.Add("rewardGemCountText", &AdsControl::rewardGemCountText).Required();
        fields.Action("OnRewardAdButtonClick", &AdsControl::OnRewardAdButtonClick);
        fields.Action("OnAdConfirmYesButtonClick", &AdsControl::OnAdConfirmYesButtonClick);
        fields.Action("OnAdConfirmNoButtonClick", &AdsControl::HideAdConfirmPage);
    }

    void Start() override {
        // The first check is made at once, since the repeating one starts a second later and the
        // button would show its old state until then.
        CheckCanShowRewardedAd();
        InvokeRepeating(kSecondsBetweenChecks, kSecondsBetweenChecks,
                        &AdsControl::CheckCanShowRewardedAd);
    }

private:
    void CheckCanShowRewardedAd() {
        const AdManager& ads = *AdManager::instance();
        rewardCanvasGroup->alpha = ads.IsAdReady() ? 1 : kDimAlpha;
        // A dim button takes no clicks either, so the look and the behaviour change together.
        rewardCanvasGroup->takesPointer = ads.IsAdReady();
        const int gems = ads.RewardGemCount;
        // A count of 50 shows as "X50", and 0 leaves the label blank.
        rewardGemCountText->SetText(gems == 0 ? "" : fmt::format("X{}", gems));
    }

    void OnRewardAdButtonClick() {
        if (data::GamePreferences::GetDidShowAdConfirm()) return ShowRewardedVideo();
        adConfirmPage->SetActive(true);
    }

    void OnAdConfirmYesButtonClick() {
        ShowRewardedVideo();
        HideAdConfirmPage();
    }

    // Also the action of the No button, which stores nothing, so the next click asks again.
    void HideAdConfirmPage() { adConfirmPage->SetActive(false); }

    void ShowRewardedVideo() {
        // Stored at each play, but it only changes something the first time, when the answer came
        // from the confirm page.
        data::GamePreferences::SetDidShowAdConfirm(true);
        AdManager::instance()->ShowRewardedVideo();
    }

    Ref<ui::CanvasGroup> rewardCanvasGroup;
    Ref<SceneObject> adConfirmPage;
    Ref<ui::Label> rewardGemCountText;
};

REGISTER_COMPONENT(AdsControl)

}  // namespace
}  // namespace zq::services
