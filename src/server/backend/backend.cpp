/*
 * Turns each request into an answer: it finds the route, checks the attributes and runs the
 * route's handler, and except at device login it loads the player first and saves any change
 * after. Transactions nest: HandleAll opens one for the batch, Answer one for each request, and
 * HandleKept one around a handler whose request has an id, so a refusal undoes only its own part.
 * What others must hear is collected in `endedSessions` and `toNote` and passed on after the
 * outermost transaction. WaitFor stands apart from this path and is asked before a request is
 * handled.
 */
#include "server/backend/backend.h"

#include <fmt/core.h>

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
    // Runs on an exception too, which is how a thrown Rejection or Refusal undoes a handler's
    // writes. If Commit itself throws, `committed` is still false and the rollback follows.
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

// A refusal is an ordinary answer with a reason in it, unlike a Rejection, which becomes an error
// with a status of its own.
Response RefusalAnswer(const Refusal& refusal) {
    return ScriptData({{"isSuccess", false}, {"failReason", refusal.reason}});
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
            // The length is counted in bytes, not characters: "é" in UTF-8 counts as two. Both
            // bounds are inclusive.
            const auto bytes = std::ssize(value.get_ref<const std::string&>());
            return bytes >= attribute.least && bytes <= attribute.most;
    }
    return false;
}

/// Takes the request id out of the attributes, if there is one.
std::optional<std::string> TakeRequestId(Json& attributes) {
    const auto id = attributes.find(kRequestId);
    if (id == attributes.end()) return std::nullopt;
    if (!Fits(*id, {.name = kRequestId, .least = 1})) throw Invalid(kRequestId);
    std::string text = *id;
    attributes.erase(id);
    return text;
}

struct Attributes {
    Json values;
    std::optional<std::string> requestId;
};

Attributes ReadAttributes(const Route& route, const std::string& body) {
    // An empty body counts as an object without attributes, so a route that requires none accepts
    // it.
    std::optional<Json> attributes = body.empty() ? Json::object() : ParseObject(body);
    if (!attributes) throw Rejection{status::kBadRequest, "body", "not a JSON object"};
    // Has to come before the count below, or the request id would be taken for an unknown key.
    std::optional<std::string> requestId = TakeRequestId(*attributes);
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
    // Each attribute found was counted once, so a surplus means a key that the route does not
    // name. With two attributes found in a body of three keys, 2 differs from 3 and the request is
    // rejected.
    if (known != attributes->size()) throw Rejection{status::kBadRequest, "body", "unknown key"};
    return {std::move(*attributes), std::move(requestId)};
}

/// Every answer is one JSON object, and tells the phone the back-end's time.
void StampTime(Response& response, int64_t now) {
    if (!response.body.starts_with('{')) return;
    const bool isEmpty = response.body == "{}";
    // Inserted right after the opening brace, so the body need not be parsed again. {"a":1} gets
    // the time and a comma before "a"; {} gets the time alone, as a trailing comma would not be
    // valid JSON.
    response.body.insert(1, fmt::format(R"("{}":{}{})", kServerTime, now, isEmpty ? "" : ","));
}

DeviceRecord Authenticate(Store& store, const std::string& token, int64_t now) {
    // The store is searched by the token's hash, not by the token. A session whose expiry equals
    // `now` has already ended.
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

Response Backend::Handle(const Request& request) {
    // A batch of one, so a single request takes the same path and gets the same guarantees as
    // many.
    Response response = HandleAll({&request, 1}).front();
    TellEndedSessions();
    return response;
}

std::vector<Response> Backend::HandleAll(std::span<const Request> requests) {
    std::vector<Response> responses;
    try {
        Transaction all(*store);
        for (const Request& request : requests) responses.push_back(Answer(request));
        // The answers count only once this has succeeded. If it throws, the whole batch is rolled
        // back, even requests that had committed their inner transactions.
        all.Commit();
    } catch (const std::exception& error) {
        // Every request gets the failure, since none of their changes remain. The two lists are
        // emptied for the same reason: they speak of changes that were undone.
        responses.assign(requests.size(), StorageFailure(error));
        endedSessions.clear();
        toNote.clear();
    }
    NoteSeats();
    return responses;
}

void Backend::TellEndedSessions() {
    // The list is swapped out first, so each hash is told at most once, and is dropped if nobody
    // listens.
    for (const std::string& tokenHash : std::exchange(endedSessions, {})) {
        if (sessionEnded) sessionEnded(tokenHash);
    }
}

void Backend::EditPlayer(const std::string& deviceId, const std::function<void(Player&)>& edit) {
    Transaction transaction(*store);
    // The call is set up by hand because no request is dispatched here. It shares the store, the
    // dice and the battles with ordinary requests.
    Call call{economy, settings, *store, dice, clock()};
    call.battles = battles.get();
    EnterDevice(call, deviceId, settings.defaultCountry);
    edit(call.player);
    store->SavePlayer(call.player);
    transaction.Commit();
    if (seatRecords) {
        toNote.emplace_back(call.player.userId, ToText(BattleSeatRecord(settings, call.player)));
    }
    NoteSeats();
}

void Backend::NoteSeats() {
    const int64_t now = clock();
    // An entry is added only while `seatRecords` is set, which is why it is used here without a
    // check.
    for (auto& [player, record] : std::exchange(toNote, {})) {
        seatRecords->Note(player, std::move(record), now);
    }
}

int Backend::HandBackRoomStakes() {
    Transaction transaction(*store);
    int handedBack = 0;
    for (const int64_t key : store->PlayersStakedIn("r")) {
        Player player = store->LoadPlayer(key);
        if (player.isStakeSettled) continue;
        // The stake is cleared in the same step that pays it back, and both are saved together, so
        // a second run cannot pay it again.
        player.AddMedals(std::exchange(player.stake, Player::kNoStake));
        store->SavePlayer(player);
        ++handedBack;
    }
    transaction.Commit();
    return handedBack;
}

// No value means that the request is to be handled now. That is also the answer to anything
// malformed, expired or unmatched: nothing is refused here, as the usual path gives the proper
// error.
std::optional<Backend::Wait> Backend::WaitFor(const Request& request) {
    static const std::string kWin = EventPath("WinGame");
    static const std::string kLoss = EventPath("LoseGame");
    if (!battles || (request.path != kWin && request.path != kLoss)) return std::nullopt;
    try {
        const std::optional<DeviceRecord> device = store->FindSession(HashSecret(request.token));
        const std::optional<Json> body = ParseObject(request.body);
        if (!device || device->tokenExpiresAt <= clock() || !body) return std::nullopt;
        const auto battle = body->find("battleId");
        const auto towers = [&](const char* key) -> std::optional<int64_t> {
            const auto found = body->find(key);
            return found == body->end() ? std::nullopt : IntegerBetween(*found, 0, 3);
        };
        // Tower counts run from 0 to 3. With 2 destroyed and 1 lost only the win path goes on
        // below; with 1 and 2 only the loss path does; an even 1 and 1 belongs to the win path.
        const std::optional<int64_t> destroyed = towers("destroyTowers");
        const std::optional<int64_t> lost = towers("beDestroyedTowers");
        if (battle == body->end() || !battle->is_string() || !destroyed || !lost)
            return std::nullopt;
        // One that its own route refuses is no claim of the battle.
        if ((*destroyed >= *lost) != (request.path == kWin)) return std::nullopt;
        const std::string battleId = *battle;
        const Player player = store->LoadPlayer(device->player);
        if (player.battle != battleId || player.stake == Player::kNoStake) return std::nullopt;
        // A result that comes too soon is refused at once, and never reaches the judge.
        if (clock() - player.stakedAt < economy.SoonestEnd(int(*destroyed), int(*lost)))
            return std::nullopt;
        const auto log = body->find("battleLog");
        // A log that is missing or is not text is passed on as empty, and does not stop the result
        // from being registered.
        const std::optional<int64_t> wait =
            battles->Arrive(battleId, player.userId, {int(*destroyed), int(*lost)},
                            log != body->end() && log->is_string() ? log->get<std::string>() : "");
        if (!wait) return std::nullopt;
        // Holds a share of the book instead of pointing to this object, so the book lives as long
        // as the wait may ask it.
        return Wait{*wait, [book = battles, battleId, who = player.userId] {
                        return book->IsSettleable(battleId, who);
                    }};
    } catch (const std::exception& error) {
        LogError(std::string("A result could not be registered: ") + error.what());
        return std::nullopt;
    }
}

Response Backend::Answer(const Request& request) {
    const int64_t now = clock();
    Response response;
    // Marks where this request's notes begin. If two notes wait from earlier requests and this one
    // fails in storage, only those from index 2 on are dropped.
    const size_t noted = toNote.size();
    try {
        Transaction transaction(*store);
        response = Dispatch(request, now);
        transaction.Commit();
    } catch (const Rejection& rejection) {
        response = Response::Error(rejection.status, rejection.subject, rejection.problem);
    } catch (const Refusal& refusal) {
        response = RefusalAnswer(refusal);
    } catch (const std::exception& error) {
        response = StorageFailure(error);
        toNote.erase(toNote.begin() + std::ptrdiff_t(noted), toNote.end());
    }
    // Stamped last, so errors and repeated answers carry the present time too.
    StampTime(response, now);
    return response;
}

Response Backend::Dispatch(const Request& request, int64_t now) {
    const Route& route = FindRoute(request.path);
    Call call{economy, settings, *store, dice, now};
    call.battles = battles.get();
    if (route.path == path::kDeviceLogin) {
        call.attributes = ReadAttributes(route, request.body).values;
        // Looked up before the handler runs, because the login may replace the session recorded
        // for the device, and the old token's hash is needed below. One that had already expired
        // is not reported.
        const std::optional<DeviceRecord> before =
            store->FindDevice(HashSecret(call.Text("deviceId")));
        Response response = route.handle(call);
        if (before && before->tokenExpiresAt > call.now) endedSessions.push_back(before->tokenHash);
        return response;
    }
    // Comes before the attributes are read, so a caller without a session learns nothing about
    // what the route expects.
    call.device = Authenticate(*store, request.token, call.now);
    Attributes attributes = ReadAttributes(route, request.body);
    call.attributes = std::move(attributes.values);
    const std::optional<std::string>& requestId = attributes.requestId;
    // A repeated id returns before the player is loaded, so the handler does not run a second
    // time. Ids are looked up per player.
    if (requestId) {
        // The phone, or the network, sends a request again when it has not heard the answer.
        if (auto kept = store->FindAnswer(call.device.player, *requestId)) return {.body = *kept};
    }
    call.player = store->LoadPlayer(call.device.player);
    StartDay(call);
    const Player before = call.player;
    Response response = requestId ? HandleKept(route, call, *requestId) : route.handle(call);
    if (call.player != before) store->SavePlayer(call.player);
    // Noted even if the player did not change, and only queued here, since the transaction may
    // still fail.
    if (seatRecords) {
        toNote.emplace_back(call.player.userId, ToText(BattleSeatRecord(settings, call.player)));
    }
    return response;
}

/// Like the route, but it keeps the answer of a request that changed the player or was refused, for
/// the phone to get again. One that only reads is answered afresh each time.
Response Backend::HandleKept(const Route& route, Call& call, const std::string& requestId) {
    Response response;
    const Player before = call.player;
    bool isKept = true;
    try {
        // Ends before KeepAnswer, so a refusal's writes are undone while its answer is still
        // stored in the surrounding transaction. The answer and the change it reports thus reach
        // the disk together or not at all.
        Transaction attempt(*store);
        response = route.handle(call);
        attempt.Commit();
        isKept = call.player != before;
    } catch (const Refusal& refusal) {
        // The rollback covers the store but not this object in memory. Without the reset Dispatch
        // would see a difference and save a half-changed player.
        call.player = before;
        response = RefusalAnswer(refusal);
    }
    if (isKept) store->KeepAnswer(call.device.player, requestId, response.body);
    return response;
}

}  // namespace zq::server
