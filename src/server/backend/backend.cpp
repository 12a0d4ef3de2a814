#include "server/backend/backend.h"

#include <algorithm>
#include <chrono>

#include "server/backend/rules/rules.h"
#include "server/util/log.h"
#include "server/util/secrets.h"

namespace zq::server {
namespace {

/// Rolls back unless it was committed.
class Transaction {
public:
    explicit Transaction(Store& store) : store(store) { store.Begin(); }
    Transaction(const Transaction&) = delete;
    ~Transaction() {
        if (!committed) store.Rollback();
    }

    void Commit() {
        store.Commit();
        committed = true;
    }

private:
    Store& store;
    bool committed = false;
};

int64_t SystemTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Response StorageFailure(const std::exception& error) {
    LogError(std::string("The back-end's storage failed: ") + error.what());
    return Response::Error(status::kFailed, "storage", "failed");
}

const Route& FindRoute(const std::string& path) {
    for (const auto routes :
         {AccountRoutes(), ProfileRoutes(), BattleRoutes(), BoxRoutes(), ShopRoutes()}) {
        const auto found = std::ranges::find(routes, path, &Route::path);
        if (found != routes.end()) return *found;
    }
    throw Rejection{status::kNotFound, "path", "unknown"};
}

bool Fits(const Json& value, const Attribute& attribute) {
    switch (attribute.type) {
        case Attribute::kFlag:
            return value.is_boolean();
        case Attribute::kInt:
            return IntegerBetween(value, attribute.least, attribute.most).has_value();
        case Attribute::kText:
            if (!value.is_string()) return false;
            const auto bytes = std::ssize(value.get_ref<const std::string&>());
            return bytes >= attribute.least && bytes <= attribute.most;
    }
    return false;
}

Json ReadAttributes(const Route& route, const std::string& body) {
    std::optional<Json> attributes = body.empty() ? Json::object() : ParseObject(body);
    if (!attributes) throw Rejection{status::kBadRequest, "body", "not a JSON object"};
    size_t known = 0;
    for (const Attribute& attribute : route.attributes) {
        const auto value = attributes->find(attribute.name);
        if (value == attributes->end()) {
            if (attribute.isOptional) continue;
            throw Rejection{status::kBadRequest, attribute.name, "missing"};
        }
        if (!Fits(*value, attribute)) throw Invalid(attribute.name);
        ++known;
    }
    if (known != attributes->size()) throw Rejection{status::kBadRequest, "body", "unknown key"};
    return std::move(*attributes);
}

DeviceRecord Authenticate(Store& store, const std::string& token, int64_t now) {
    const std::optional<DeviceRecord> device = store.FindSession(HashSecret(token));
    if (!device || device->tokenExpiresAt <= now) {
        throw Rejection{status::kUnauthorized, "authentication", "not logged in"};
    }
    return *device;
}

}  // namespace

Response Response::Error(int status, std::string_view subject, std::string_view problem) {
    return {status, ToText({{"errors", {{subject, problem}}}})};
}

Backend::Backend(Economy economy, Settings settings, std::unique_ptr<Store> store)
    : Backend(std::move(economy), std::move(settings), std::move(store), SystemTime, RandomSeed()) {
}

Backend::Backend(Economy economy, Settings settings, std::unique_ptr<Store> store, Clock clock,
                 uint64_t seed)
    : economy(std::move(economy)),
      settings(std::move(settings)),
      store(std::move(store)),
      clock(std::move(clock)),
      dice(seed) {}

Response Backend::Handle(const Request& request) { return HandleAll({&request, 1}).front(); }

std::vector<Response> Backend::HandleAll(std::span<const Request> requests) {
    std::vector<Response> responses;
    try {
        Transaction all(*store);
        for (const Request& request : requests) responses.push_back(Answer(request));
        all.Commit();
    } catch (const std::exception& error) {
        responses.assign(requests.size(), StorageFailure(error));
    }
    return responses;
}

void Backend::EditPlayer(const std::string& deviceId, const std::function<void(Player&)>& edit) {
    Transaction transaction(*store);
    Call call{economy, settings, *store, dice, clock()};
    EnterDevice(call, deviceId, settings.defaultCountry);
    edit(call.player);
    store->SavePlayer(call.player);
    transaction.Commit();
}

Response Backend::Answer(const Request& request) {
    try {
        Transaction transaction(*store);
        Response response = Dispatch(request);
        transaction.Commit();
        return response;
    } catch (const Rejection& rejection) {
        return Response::Error(rejection.status, rejection.subject, rejection.problem);
    } catch (const Refusal& refusal) {
        return ScriptData({{"isSuccess", false}, {"failReason", refusal.reason}});
    } catch (const std::exception& error) {
        return StorageFailure(error);
    }
}

Response Backend::Dispatch(const Request& request) {
    const Route& route = FindRoute(request.path);
    Call call{economy, settings, *store, dice, clock()};
    if (route.path == path::kDeviceLogin) {
        call.attributes = ReadAttributes(route, request.body);
        return route.handle(call);
    }
    call.device = Authenticate(*store, request.token, call.now);
    call.attributes = ReadAttributes(route, request.body);
    call.player = store->LoadPlayer(call.device.player);
    StartDay(call);
    const Player before = call.player;
    Response response = route.handle(call);
    if (call.player != before) store->SavePlayer(call.player);
    return response;
}

}  // namespace zq::server
