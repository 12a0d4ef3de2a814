#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/online/backend_service.h"

namespace zq::data {
class ApplicationModel;
}

namespace zq::framework {

using online::BackendAnswer;

/// One request to the back-end, formed and sent in one expression:
///
///     BackendRequest::Event("UpgradeCard")
///         .Set("cardName", name)
///         .Timeout(2000)
///         .Send(*this, &UpgradePage::OnAnswer);
///
/// docs/protocol.md lists the events with their attributes and answers.
class BackendRequest {
public:
    using Callback = online::BackendService::Callback;

    static BackendRequest Event(std::string key);
    static BackendRequest DeviceLogin();
    static BackendRequest SetAccountUserName(std::string_view userName);
    /// The two links switch this phone to the player who already holds the identity, if any.
    static BackendRequest GameServicesLogin(std::string_view authCode, std::string_view redirectUri,
                                            std::string_view displayName);
    static BackendRequest SocialNetworkLogin(std::string_view accessToken);
    /// `systemId` is "GY" for the game services or "FB" for the social network.
    static BackendRequest SocialUnlink(std::string_view systemId);
    /// The script data has "isNew", "productId" and the "gems" credited.
    static BackendRequest PurchaseValidation(std::string_view signature,
                                             std::string_view signedData);

    BackendRequest& Set(std::string_view attribute, std::string_view text);
    BackendRequest& Set(std::string_view attribute, int number);
    /// Without an answer in this time, the callback gets one with errors. An order that the player
    /// pays for is not given up then: its answer comes when it comes, and meanwhile the order is
    /// late (`IsAnyOrderLate`).
    BackendRequest& Timeout(int milliseconds);
    /// Sends the request again, with the same id, until the back-end answers it; for a report that
    /// the back-end must hear once.
    BackendRequest& UntilAnswered();

    /// Whether an order that the player has paid for waits for its answer past its time-out.
    static bool IsAnyOrderLate();

    /// `done` runs once, in a later frame, unless `owner` is gone by then. An answer that must
    /// reach the player model whatever the scene does needs an owner that outlives scenes. While
    /// the model catches up with the back-end (`BackendCatchUp`), a request that spends is answered
    /// with errors without being sent.
    void Send(const Tracked& owner, Callback done) const;
    template <class Owner, class Class>
    void Send(Owner& owner, void (Class::*method)(const BackendAnswer&)) const {
        Class* receiver = &owner;
        Send(owner,
             [receiver, method](const BackendAnswer& answer) { (receiver->*method)(answer); });
    }
    /// For a request whose answer nobody reads.
    void Send() const;

private:
    using Kind = online::BackendCall::Kind;

    explicit BackendRequest(Kind kind) : call{kind} {}
    /// A request that spends waits while the player's data catches up with the back-end and fails
    /// while another order is late, and one whose outcome is unknown starts the catch-up.
    void Dispatch(Callback done) const;
    void SendAfterCatchUp(Callback done) const;
    void WaitForCatchUp(data::ApplicationModel& model, Callback done) const;

    online::BackendCall call;
};

}  // namespace zq::framework
