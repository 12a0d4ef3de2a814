#pragma once

#include "engine/outside/ads.h"

namespace zq::sandbox {

/// Both networks show the same placeholder: a short countdown that can finish, be skipped or fail.
class SandboxPlacementAds final : public outside::PlacementAds {
public:
    void Initialize(const std::string&, bool) override { isInitialized = true; }
    bool IsReady(const std::string&) const override { return isInitialized && !isShowing; }
    void Show(const std::string& placement, std::function<void(outside::AdResult)> ended) override;

private:
    bool isInitialized = false;
    bool isShowing = false;
};

class SandboxAdUnits final : public outside::AdUnits {
public:
    void Initialize() override {}
    std::shared_ptr<outside::Ad> Make(Format format, const std::string& unitId) override;

    /// Without any, loading fails.
    bool hasAds = true;
};

}  // namespace zq::sandbox
