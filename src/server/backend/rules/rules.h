#pragma once

#include <span>
#include <string>
#include <vector>

#include "server/backend/model/economy.h"
#include "server/backend/model/message.h"
#include "server/backend/model/store.h"
#include "server/rooms/battle_book.h"
#include "server/settings.h"
#include "server/util/dice.h"
#include "server/util/json.h"

namespace zq::server {

inline constexpr int64_t kMinuteMs = 60'000;
inline constexpr int64_t kHourMs = 60 * kMinuteMs;
inline constexpr int64_t kDayMs = 24 * kHourMs;

/// Thrown by a rule for a request that is wrong. It is answered with errors.
struct Rejection {
    int status;
    const char* subject;
    const char* problem;
};

inline Rejection Invalid(const char* attribute) {
    return {status::kBadRequest, attribute, "invalid"};
}

/// Thrown by a rule for a sound request that the player cannot have now. It is answered with
/// `isSuccess` false.
struct Refusal {
    const char* reason;
};

/// One request in the hands of a rule. The rule changes `player` in place; that is saved when the
/// rule returns, and forgotten when it throws.
struct Call {
    std::string Text(const char* attribute) const { return attributes.at(attribute); }
    int Int(const char* attribute) const { return attributes.at(attribute); }
    /// The card that an attribute names.
    const CardKind& Card(const char* attribute) const;

    /// These refuse the request when the player has too few.
    void SpendCoins(int price);
    void SpendGems(int price);

    const Economy& economy;
    const Settings& settings;
    Store& store;
    Dice& dice;
    /// Unix milliseconds.
    const int64_t now;
    Json attributes;
    DeviceRecord device;
    Player player;
    /// The battles that the rooms saw. None in a game played alone, whose results are believed.
    BattleBook* battles = nullptr;
};

/// What a request must carry. It is checked before the rule runs.
struct Attribute {
    enum Type { kText, kInt, kFlag };

    const char* name;
    Type type = kText;
    /// The range of a number, or of a text's length in bytes.
    int least = 0;
    int most = 64;
    bool isOptional = false;
};

struct Route {
    std::string path;
    Response (*handle)(Call&);
    std::vector<Attribute> attributes;
};

inline std::string EventPath(const char* key) { return std::string(path::kEvent) + key; }

std::span<const Route> AccountRoutes();
std::span<const Route> ProfileRoutes();
std::span<const Route> BattleRoutes();
std::span<const Route> BoxRoutes();
std::span<const Route> ShopRoutes();

/// The answer {"scriptData": data}.
Response ScriptData(const Json& data = Json::object());

/// Fills in the call's device and player, making both if the device is new.
void EnterDevice(Call& call, const std::string& deviceId, const std::string& country);

/// Resets the player's daily counts on the first request of a UTC day.
void StartDay(Call& call);

/// The text of a card's record, for the given level and copies.
void AppendCardRecord(std::string& text, const Economy& economy, const CardKind& card,
                      OwnedCard owned);
Json CardRecord(const Economy& economy, const CardKind& card, OwnedCard owned);

/// The record of a slot's box, or of no box.
Json SlotRecord(const Call& call, size_t slot);
Json EmptyBoxRecord();

/// A list in a seat's record is its length under key 1 and its items from this key on.
inline constexpr int kFirstListKey = 2;
/// The player as a room hands their seat of a battle to both phones: an argument of the room
/// protocol, in the layout that docs/protocol.md gives.
Json BattleSeatRecord(const Settings& settings, const Player& player);
/// The player's battle under way against the built-in opponent as the judge replays it: the
/// arguments of a room's hand-out of the seats' records, with the player as seat 0 and no one's
/// record for the opponent's seat.
std::string AloneBattleRecords(const Settings& settings, const Player& player);

}  // namespace zq::server
