/*
 * Registers the sandbox services with the platform. Outbox and EventFile come first because the
 * services lean on them: analytics and the social network write their events through EventFile,
 * and callbacks are posted to the Outbox. The store receives the secret by move.
 */
#include "platform/sandbox/sandbox.h"

#include "engine/core/profile_files.h"
#include "platform/sandbox/sandbox_accounts.h"
#include "platform/sandbox/sandbox_ads.h"
#include "platform/sandbox/sandbox_store.h"

namespace zq::sandbox {

void AddSandboxServices(Platform& platform, std::string storeSecret) {
    platform.Add<Outbox>();
    platform.Add<EventFile>(platform.Get<ProfileFiles>(), platform.Get<Clock>());
    platform.Add<outside::Analytics, SandboxAnalytics>();
    platform.Add<outside::SocialNetwork, SandboxSocialNetwork>();
    platform.Add<outside::GameServices, SandboxGameServices>();
    platform.Add<outside::PlacementAds, SandboxPlacementAds>();
    platform.Add<outside::AdUnits, SandboxAdUnits>();
    platform.Add<outside::Store, SandboxStore>(platform.Get<ProfileFiles>(),
                                               std::move(storeSecret));
}

}  // namespace zq::sandbox
