#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "server/backend/model/economy.h"
#include "server/backend/model/message.h"
#include "server/backend/model/store.h"
#include "server/rooms/battle_book.h"
#include "server/rooms/seat_records.h"
#include "server/settings.h"
#include "server/util/dice.h"

namespace zq::server {

struct Call;
struct Route;

/// The judge of every player's progress. It turns requests into answers by the rules in
/// backend/rules/, and keeps nothing about a player between two requests outside its store. It
/// knows no network and no thread; one thread uses it at a time.
class Backend {
public:
    /// Unix milliseconds.
    using Clock = std::function<int64_t()>;

    /// A back-end on the system's clock whose draws nobody can foresee.
    Backend(Economy economy, Settings settings, std::unique_ptr<Store> store);
    Backend(Economy economy, Settings settings, std::unique_ptr<Store> store, Clock clock,
            uint64_t seed);

    /// Never throws. A request that is not answered with 200 has changed nothing.
    Response Handle(const Request& request);

    /// A request that is better answered later: a win of a room battle waits for the other
    /// player's result, or for the judge.
    struct Wait {
        int64_t milliseconds = 0;
        /// Whether it need wait no longer.
        std::function<bool()> isOver;
    };
    /// Registers a result as it arrives, before it is handled. Only the worker's thread calls it.
    std::optional<Wait> WaitFor(const Request& request);

    /// Handles the requests in order, each all or nothing, and waits for the disk once for all.
    /// The sessions that they end are told only by `TellEndedSessions`.
    std::vector<Response> HandleAll(std::span<const Request> requests);
    /// Tells `sessionEnded` of the sessions that the requests handled since the last call have
    /// ended. Called once their answers are on their way, it also ends what those answers open
    /// with a token that a later request of theirs ended.
    void TellEndedSessions();

    /// Changes the player of a device outside the rules, making the player if the device is new.
    /// No request leads here: it sets the stage for tests and tools.
    void EditPlayer(const std::string& deviceId, const std::function<void(Player&)>& edit);

    /// Hands back the stakes of the room battles that were under way when the server stopped: a
    /// new book of battles knows none of them, and would pay neither of their results. A battle
    /// whose win was paid to the other player is over, and keeps its stake. Returns how many it
    /// handed back.
    int HandBackRoomStakes();

    Economy economy;
    Settings settings;
    /// Told the hash of each live session that a login has ended, once that is on disk, so that
    /// what was opened with its token can close.
    std::function<void(const std::string& tokenHash)> sessionEnded;
    /// The battles that the rooms saw, by which results are paid. Without it, as in a game played
    /// alone, the result that a phone reports is paid once for each stake.
    std::shared_ptr<BattleBook> battles;
    /// Told each player as stored once a request of theirs is on disk, for the rooms to hand a
    /// battle's seats to both phones. None in a game played alone.
    std::shared_ptr<SeatRecords> seatRecords;

private:
    Response Answer(const Request& request);
    Response Dispatch(const Request& request, int64_t now);
    Response HandleKept(const Route& route, Call& call, const std::string& requestId);
    void NoteSeats();

    std::unique_ptr<Store> store;
    Clock clock;
    Dice dice;
    std::vector<std::string> endedSessions;
    /// The players whose records go to `seatRecords` once the requests are on disk.
    std::vector<std::pair<std::string, std::string>> toNote;
};

}  // namespace zq::server
