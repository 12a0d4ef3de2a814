#pragma once

#include "engine/outside/accounts.h"
#include "platform/sandbox/sheet.h"

namespace zq {
class ProfileFiles;
}

namespace zq::sandbox {

/// Where app events go: one JSON object a line in the profile, and nowhere else. When the file is
/// full, its older half is dropped.
class EventFile final : public Device {
public:
    static constexpr const char* kFile = "events.jsonl";
    static constexpr std::size_t kMostBytes = 256 * 1024;

    EventFile(ProfileFiles& files, const Clock& clock) : files(files), clock(clock) {}

    void Write(std::string_view service, const outside::AppEvent& event);

private:
    ProfileFiles& files;
    const Clock& clock;
};

class SandboxAnalytics final : public outside::Analytics {
public:
    void CheckDependencies(std::function<void(const std::string&)> done) override;
    void LogEvent(const outside::AppEvent& event) override;
};

/// Neither sign-in has any accounts. Each derives the identity from a name and a passphrase, so the
/// same two give the same identity on any machine, and the name alone gives nothing.
class SandboxSocialNetwork final : public outside::SocialNetwork {
public:
    bool IsInitialized() const override { return isInitialized; }
    void Initialize(std::function<void()> done) override;
    void ActivateApp() override { LogEvent({"activate_app"}); }
    void LogEvent(const outside::AppEvent& event) override;
    void LogPurchase(float amount) override { LogEvent({"purchase", amount}); }
    void LogIn(const std::vector<std::string>& readPermissions,
               outside::SignInCallback done) override;

private:
    bool isInitialized = false;
};

class SandboxGameServices final : public outside::GameServices {
public:
    void Authenticate(const std::string& scope, outside::SignInCallback done) override;
    /// No session is kept: every sign-in asks again.
    void SignOut() override {}
};

}  // namespace zq::sandbox
