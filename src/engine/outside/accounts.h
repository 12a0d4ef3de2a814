#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/platform.h"
#include "engine/json/json.h"

namespace zq::outside {

/// Something that a player did, as it is reported.
struct AppEvent {
    std::string name;
    std::optional<float> valueToSum = {};
    Json::Object parameters = {};
};

class Analytics : public Device {
public:
    /// `done` gets an empty text when all is available, and otherwise the status.
    virtual void CheckDependencies(std::function<void(const std::string& status)> done) = 0;
    virtual void LogEvent(const AppEvent& event) = 0;
};

struct SignIn {
    bool isSignedIn = false;
    /// The auth code or access token that proves the identity to the back-end. Never log it.
    std::string credential;
    std::string displayName;
    std::string error;
};
using SignInCallback = std::function<void(const SignIn&)>;

/// A social network, which takes app events and signs its members in.
class SocialNetwork : public Device {
public:
    static constexpr const char* kContentViewEvent = "content_view";
    static constexpr const char* kSearchEvent = "search";

    virtual bool IsInitialized() const = 0;
    /// `done` runs whether or not it worked.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogEvent(const AppEvent& event) = 0;
    virtual void LogPurchase(float amount) = 0;
    virtual void LogIn(const std::vector<std::string>& readPermissions, SignInCallback done) = 0;

    /// False when the network's own pages cover the game, and true when they have gone.
    Event<bool> gameShown;
};

/// The account that the phone's system keeps for games.
class GameServices : public Device {
public:
    /// Asks for a server auth code with the given OAuth scope.
    virtual void Authenticate(const std::string& scope, SignInCallback done) = 0;
    virtual void SignOut() = 0;
};

}  // namespace zq::outside
