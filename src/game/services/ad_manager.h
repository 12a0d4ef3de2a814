#pragma once

#include "engine/core/event.h"
#include "engine/outside/ads.h"
#include "engine/scene/component.h"

namespace zq::services {

/// Owns two of the game's advertisements: the video that pays gems, and the interstitial that a
/// seasoned player sees on leaving a battle.
class AdManager final : public Component, public Persistent<AdManager> {
public:
    static void Describe(Fields<AdManager>& fields);

    bool IsAdReady() const;
    /// The gems are credited when the back-end has granted them.
    void ShowRewardedVideo();
    void ReduceAdRewardRemaining() { --AdRewardRemaining; }

    /// For the start of a battle, so that it is there by the end.
    void RequestInterstitialAd();
    void ShowInterstitialAd();
    bool IsIntertitialAdShowed() const { return isIntertitialAdShowed; }

    int AdRewardRemaining = 2;  ///< Gem videos left today; only the back-end enforces it.
    int RewardGemCount = 0;

    void Start() override;

private:
    void AdFinished(outside::AdResult result);

    std::string gameId;
    bool testMode = false;
    std::string interstitialUnitId;
    std::shared_ptr<outside::Ad> interstitial;
    bool isIntertitialAdShowed = false;
};

/// Keeps a video loaded for the shop's advertisement cards, for as long as the menu is open.
class RewardVideoManager final : public Component, public Single<RewardVideoManager> {
public:
    static void Describe(Fields<RewardVideoManager>& fields);

    bool IsRewardCardReady() const { return rewardedAd && rewardedAd->IsLoaded(); }
    /// False when none is loaded. The first handler may run after the menu has gone; the second
    /// runs when the video closes without having paid, while the menu is there.
    bool ShowRewardCardVideo(std::function<void()> onUserEarnedReward,
                             std::function<void()> onClosedUnpaid = {});

    void Start() override;

    /// A video has loaded, so that one may be shown again.
    Event<> ready;

private:
    void RequestRewardedAd();

    std::string unitId;
    std::shared_ptr<outside::Ad> rewardedAd;
};

}  // namespace zq::services
