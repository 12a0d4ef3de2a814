#include "game/framework/backend_request.h"

#include <algorithm>
#include <span>

#include "engine/core/log.h"
#include "game/data/application_model.h"
#include "game/framework/backend_catch_up.h"

namespace zq::framework {
namespace {

/// The events that the player pays for, and unlocking, which the slots' state decides. A reward for
/// an advertisement is not held back: the player has watched it by then.
constexpr std::string_view kSpendingEvents[] = {
    "OpenTreasureBox", "OpenFreeTreasureBox", "BuyTreasureBox",         "UnlockTreasureBox",
    "UpgradeCard",     "UpgradeUser",         "BuyEveryDayCardWithGem", "BuyCoinUseGem",
};

/// The events that only read, whose loss leaves the player's data as it was.
constexpr std::string_view kReadingEvents[] = {
    "GetUserData", "ArmyPrefabProperty", "GetMedalRanking", "GetEveryDayCards", "GetWatchAdCards",
};

bool IsEventIn(const online::BackendCall& call, std::span<const std::string_view> events) {
    return call.kind == online::BackendCall::Kind::Event &&
           std::ranges::find(events, call.eventKey) != events.end();
}

bool Spends(const online::BackendCall& call) { return IsEventIn(call, kSpendingEvents); }

constexpr float kSecondsBetweenCatchUpLooks = 0.1f;

}  // namespace

BackendRequest BackendRequest::Event(std::string key) {
    BackendRequest request(Kind::Event);
    request.call.eventKey = std::move(key);
    return request;
}

BackendRequest BackendRequest::DeviceLogin() { return BackendRequest(Kind::DeviceLogin); }

BackendRequest BackendRequest::SetAccountUserName(std::string_view userName) {
    return BackendRequest(Kind::SetAccountUserName).Set("userName", userName);
}

BackendRequest BackendRequest::GameServicesLogin(std::string_view authCode,
                                                 std::string_view redirectUri,
                                                 std::string_view displayName) {
    BackendRequest request(Kind::GameServicesLogin);
    request.Set("authCode", authCode)
        .Set("redirectUri", redirectUri)
        .Set("displayName", displayName);
    request.call.attributes.Set("switchIfPossible", true).Set("errorOnSwitch", false);
    return request;
}

BackendRequest BackendRequest::SocialNetworkLogin(std::string_view accessToken) {
    BackendRequest request(Kind::SocialNetworkLogin);
    request.Set("accessToken", accessToken);
    request.call.attributes.Set("doNotLinkToCurrentPlayer", false).Set("switchIfPossible", true);
    return request;
}

BackendRequest BackendRequest::SocialUnlink(std::string_view systemId) {
    return BackendRequest(Kind::SocialUnlink).Set("systemId", systemId);
}

BackendRequest BackendRequest::PurchaseValidation(std::string_view signature,
                                                  std::string_view signedData) {
    return BackendRequest(Kind::PurchaseValidation)
        .Set("signature", signature)
        .Set("signedData", signedData);
}

BackendRequest& BackendRequest::Set(std::string_view attribute, std::string_view text) {
    call.attributes.Set(attribute, text);
    return *this;
}

BackendRequest& BackendRequest::Set(std::string_view attribute, int number) {
    call.attributes.Set(attribute, number);
    return *this;
}

BackendRequest& BackendRequest::Timeout(int milliseconds) {
    call.timeoutMs = milliseconds;
    return *this;
}

BackendRequest& BackendRequest::UntilAnswered() {
    call.isKeptUntilAnswered = true;
    return *this;
}

bool BackendRequest::IsAnyOrderLate() {
    const data::ApplicationModel* model = data::ApplicationModel::instance();
    return model && model->lateOrders > 0;
}

void BackendRequest::Send(const Tracked& owner, Callback done) const {
    Dispatch(WhileAlive(owner, std::move(done)));
}

void BackendRequest::Send() const {
    Dispatch([](const BackendAnswer&) {});
}

// Counted as late meanwhile, so that the page says so and the player spends nothing else.
void BackendRequest::SendAfterCatchUp(Callback done) const {
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    ++model.lateOrders;
    WaitForCatchUp(model, std::move(done));
}

void BackendRequest::WaitForCatchUp(data::ApplicationModel& model, Callback done) const {
    model.Invoke(kSecondsBetweenCatchUpLooks, [request = *this, &model, done]() {
        if (BackendCatchUp::IsUnderWay()) return request.WaitForCatchUp(model, done);
        --model.lateOrders;
        request.Dispatch(done);
    });
}

void BackendRequest::Dispatch(Callback done) const {
    // What the fetch brings changes nothing of what the back-end judges, so the order goes after
    // it.
    if (Spends(call) && BackendCatchUp::IsUnderWay() && !IsAnyOrderLate()) {
        Log::Info("{} waits until the player's data has been fetched again", call.eventKey);
        return SendAfterCatchUp(std::move(done));
    }
    if (Spends(call) && IsAnyOrderLate()) {
        // Refused without being sent, and in a later frame, as an answer would come.
        Log::Info("{} is not sent while an order is late", call.eventKey);
        const BackendAnswer refusal{
            .errors = Json::Object{{"connection", "another order waits for its answer"}}};
        data::ApplicationModel::instance()->Invoke(
            0, [refusal, done = std::move(done)] { done(refusal); });
        return;
    }
    // A purchase is credited on its answer, and a fetch of the player's data that went out before
    // it would take the gems back when its own answer came later.
    if (call.kind == Kind::PurchaseValidation && BackendCatchUp::IsUnderWay())
        BackendCatchUp::Start();
    online::BackendCall sent = call;
    // The back-end carries out an order once however often it hears it, so a time-out leaves the
    // order standing, and its answer tells what it did when it comes. A model made anew meanwhile
    // counts afresh.
    auto lateIn = std::make_shared<Ref<data::ApplicationModel>>();
    if (Spends(call)) {
        sent.isKeptUntilAnswered = true;
        sent.whenLate = [lateIn, key = call.eventKey] {
            Log::Info("{} waits for its answer past its time-out", key);
            data::ApplicationModel* model = data::ApplicationModel::instance();
            if (!model) return;
            *lateIn = *model;
            ++model->lateOrders;
        };
    }
    // What the back-end does once is paid for by its answer, so a fetch of the player's data waits
    // for the answer; see `BackendCatchUp`.
    Ref<data::ApplicationModel> awaitedIn;
    data::ApplicationModel* model = data::ApplicationModel::instance();
    if (sent.isKeptUntilAnswered && model) {
        awaitedIn = *model;
        ++model->awaitedAnswers;
    }
    // A read that is lost changed nothing, and a fetch sent after this request holds what it did.
    std::optional<std::uint64_t> sentAs;
    if (!IsEventIn(call, kReadingEvents)) sentAs = model ? ++model->requestsSent : 0;
    GetDevice<online::BackendService>().Send(
        std::move(sent),
        [done = std::move(done), lateIn, awaitedIn, sentAs](const BackendAnswer& answer) {
            if (*lateIn) --(*lateIn)->lateOrders;
            if (awaitedIn) --awaitedIn->awaitedAnswers;
            if (answer.isOutcomeUnknown && sentAs) BackendCatchUp::Start(sentAs);
            done(answer);
        });
}

}  // namespace zq::framework
