/*
 * Loads and shows three advertisements through two services: a placement video that pays gems, an
 * interstitial, and a rewarded video for cards. AdManager pays gems in two steps, first the
 * video's result and then the back-end's answer, and only the second changes the balance. The
 * interstitial and the card video have to be requested ahead, and showing them does nothing until
 * they are loaded. RewardVideoManager requests its next video whenever one closes.
 */
#include "game/services/ad_manager.h"

#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/framework/backend_request.h"
#include "game/framework/loading_manager.h"
#include "game/services/facebook_manager.h"

namespace zq::services {
namespace {

using outside::AdUnits;
using outside::PlacementAds;

constexpr const char* kRewardedAdPlacementId = "MyRewardedVideo";
// With 3, a player who has finished 0, 1 or 2 battles gets no interstitial, and one who has
// finished 3 does.
constexpr int kBattlesWithoutInterstitial = 3;
constexpr int kRewardTimeoutMs = 2000;
constexpr float kSecondsBeforeFirstCardVideo = 3;

// The handler keeps the bare pointer, so the name must outlive it, as a string literal does.
auto Noting(const char* handler) {
    return [handler] { Log::Info("{} event received", handler); };
}

auto NotingMessage(const char* handler) {
    return [handler](const std::string& message) {
        Log::Info("{} event received with message: {}", handler, message);
    };
}

}  // namespace

REGISTER_COMPONENT(AdManager)
REGISTER_COMPONENT(RewardVideoManager)

void AdManager::Describe(Fields<AdManager>& fields) {
    fields.Add("gameId", &AdManager::gameId).Required();
    fields.Add("testMode", &AdManager::testMode);
    fields.Add("interstitialUnitId", &AdManager::interstitialUnitId).Required();
}

void AdManager::Start() {
    GetDevice<PlacementAds>().Initialize(gameId, testMode);
    GetDevice<AdUnits>().Initialize();
}

bool AdManager::IsAdReady() const {
    return GetDevice<PlacementAds>().IsReady(kRewardedAdPlacementId);
}

void AdManager::ShowRewardedVideo() {
    if (!IsAdReady()) return;
    // Logged when the video is asked for, whereas LogFinishWatchAd waits for the gems, so the two
    // counts differ by the videos that did not pay.
    FacebookManager::LogWatchAd();
    GetDevice<PlacementAds>().Show(
        kRewardedAdPlacementId,
        WhileAlive(*this, [this](outside::AdResult result) { AdFinished(result); }));
}

void AdManager::AdFinished(outside::AdResult result) {
    // A video that ends with any other result sends no request and so pays nothing.
    if (result != outside::AdResult::Finished) return;
    // Paid once, however long the answer takes.
    framework::BackendRequest::Event("AdRewardGem")
        .Timeout(kRewardTimeoutMs)
        .UntilAnswered()
        .Send(*this, [this](const framework::BackendAnswer& answer) {
            // On errors the gems and the count of remaining videos both stay as they were.
            if (answer.HasErrors()) return;
            ReduceAdRewardRemaining();
            data::ApplicationModel::instance()->AddGem(RewardGemCount);
            // The menu may have closed before the answer came; the gems are added all the same.
            if (auto* menu = FindInstance<framework::MainMenu>()) menu->ShowGains();
            FacebookManager::LogFinishWatchAd();
        });
}

void AdManager::RequestInterstitialAd() {
    if (data::GamePreferences::GetFinishGameTimes() < kBattlesWithoutInterstitial) return;
    if (data::UserInfoData::isTester()) return;
    // This replaces the interstitial held before. Its handlers are set before Load, so that none
    // of its events can be missed.
    interstitial = GetDevice<AdUnits>().Make(AdUnits::Format::Interstitial, interstitialUnitId);
    interstitial->loaded = Noting("HandleAdLoaded");
    interstitial->failedToLoad = NotingMessage("HandleFailedToReceiveAd");
    interstitial->opening = Noting("HandleAdOpened");
    interstitial->leavingApplication = Noting("HandleAdLeavingApplication");
    // Ends the span that ShowInterstitialAd opened, during which IsIntertitialAdShowed answers
    // true.
    interstitial->closed = WhileAlive(*this, [this] {
        Noting("HandleAdClosed")();
        isIntertitialAdShowed = false;
    });
    interstitial->Load();
}

void AdManager::ShowInterstitialAd() {
    // There is no interstitial if none was requested, as for a new player or a tester, and it may
    // still be loading; the caller is not told in either case.
    if (!interstitial || !interstitial->IsLoaded()) return;
    isIntertitialAdShowed = true;
    interstitial->Show();
}

void RewardVideoManager::Describe(Fields<RewardVideoManager>& fields) {
    fields.Add("unitId", &RewardVideoManager::unitId).Required();
}

void RewardVideoManager::Start() {
    GetDevice<AdUnits>().Initialize();
    Invoke(kSecondsBeforeFirstCardVideo, &RewardVideoManager::RequestRewardedAd);
}

void RewardVideoManager::RequestRewardedAd() {
    rewardedAd = GetDevice<AdUnits>().Make(AdUnits::Format::Rewarded, unitId);
    rewardedAd->loaded = WhileAlive(*this, [this] { ready.Raise(); });
    // A failure is only logged and starts no new request.
    rewardedAd->failedToLoad = NotingMessage("HandleRewardedAdFailedToLoad");
    rewardedAd->failedToShow = NotingMessage("HandleRewardedAdFailedToShow");
    rewardedAd->Load();
}

bool RewardVideoManager::ShowRewardCardVideo(std::function<void()> onUserEarnedReward,
                                             std::function<void()> onClosedUnpaid) {
    if (!IsRewardCardReady()) return false;
    // Both handlers share this flag, which tells the closing whether the reward was earned. It
    // lives on the heap because the handlers run after this method has returned, and the reward
    // may even come after the manager has gone.
    auto paid = std::make_shared<bool>(false);
    rewardedAd->earnedReward = [paid, earned = std::move(onUserEarnedReward)] {
        *paid = true;
        earned();
    };
    // The network tells of the closing last, however the video ended.
    rewardedAd->closed = WhileAlive(*this, [this, paid, unpaid = std::move(onClosedUnpaid)] {
        Log::Info("HandleRewardedAdClosed:");
        RequestRewardedAd();
        // The second handler is optional, so it is tested before it is called.
        if (!*paid && unpaid) unpaid();
    });
    rewardedAd->Show();
    return true;
}

}  // namespace zq::services
