#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/platform.h"

/// The outside services that a published app leans on. None calls back from within the call that
/// asked, and none knows whether the asker still exists: guard callbacks with `WhileAlive`.
namespace zq::outside {

enum class AdResult { Finished, Skipped, Failed };

/// An advertisement network that keeps a video ready for each named placement.
class PlacementAds : public Device {
public:
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement, std::function<void(AdResult)> ended) = 0;
};

/// One advertisement of an ad unit, which is loaded once and shown once.
class Ad {
public:
    virtual ~Ad() = default;

    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    /// However it ends, `closed` comes last.
    virtual void Show() = 0;

    std::function<void()> loaded, opening, earnedReward, leavingApplication, closed;
    std::function<void(const std::string&message)> failedToLoad, failedToShow;
};

/// An advertisement network from which the app loads each advertisement itself.
class AdUnits : public Device {
public:
    enum class Format { Interstitial, Rewarded };

    virtual void Initialize() = 0;
    virtual std::shared_ptr<Ad> Make(Format format, const std::string& unitId) = 0;
};

}  // namespace zq::outside
