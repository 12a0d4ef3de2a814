#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/backend/model/player.h"

namespace zq::server {

/// A phone that has logged in. It has one session at a time.
struct DeviceRecord {
    std::string idHash;
    std::string tokenHash;
    int64_t tokenExpiresAt = 0;
    int64_t player = 0;
};

struct Standing {
    int64_t player = 0;
    std::string name;
    int level = 0;
    int medals = 0;
};

/// How many of each player's latest answers to requests with an id are kept. A phone has no more
/// than a few requests under way, and sends a request again within seconds.
inline constexpr int kAnswersKept = 16;

/// Where all player state lives. One thread uses it at a time, inside a transaction. Every
/// operation throws when the storage fails.
class Store {
public:
    virtual ~Store() = default;

    /// Transactions nest. What the outermost one changed is on disk when its `Commit` returns.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    /// Ends the innermost transaction, also one whose `Commit` threw.
    virtual void Rollback() noexcept = 0;

    /// Fills in `player.key`.
    virtual void AddPlayer(Player& player) = 0;
    virtual Player LoadPlayer(int64_t key) = 0;
    virtual void SavePlayer(const Player& player) = 0;
    /// The key of the player whom phones know by this id.
    virtual std::optional<int64_t> FindPlayer(const std::string& userId) = 0;
    /// The players whose stake is still open in a battle whose id starts with this text.
    virtual std::vector<int64_t> PlayersStakedIn(const std::string& battlePrefix) = 0;

    virtual std::optional<DeviceRecord> FindDevice(const std::string& idHash) = 0;
    virtual std::optional<DeviceRecord> FindSession(const std::string& tokenHash) = 0;
    /// Throws when the device, or its token, is already known: no other device is replaced.
    virtual void AddDevice(const DeviceRecord& device) = 0;
    /// Changes the device of this `idHash`, which must be known.
    virtual void SaveDevice(const DeviceRecord& device) = 0;

    /// The player to whom an outside identity belongs.
    virtual std::optional<int64_t> FindIdentity(const std::string& system,
                                                const std::string& hash) = 0;
    /// Takes the place of the identity that the player had in this system.
    virtual void LinkIdentity(int64_t player, const std::string& system,
                              const std::string& hash) = 0;
    virtual void UnlinkIdentity(int64_t player, const std::string& system) = 0;

    /// The answer that a request of the player's with this id was given, while it is kept.
    virtual std::optional<std::string> FindAnswer(int64_t player, const std::string& requestId) = 0;
    /// Keeps the player's latest answers, `kAnswersKept` of them.
    virtual void KeepAnswer(int64_t player, const std::string& requestId,
                            const std::string& answer) = 0;

    /// False when the order is already known.
    virtual bool AddOrder(const std::string& orderId, int64_t player) = 0;

    /// The players with the most medals, best first. An empty `country` is the whole world.
    virtual std::vector<Standing> Leaders(const std::string& country, int count) = 0;
    virtual int PlayersAbove(const std::string& country, int medals) = 0;
};

/// The database's name in a data folder or a profile.
inline constexpr const char* kDatabaseFile = "players.db";

/// Opens the SQLite database at `path`, making it only if there is no such file. Throws when the
/// file is damaged, in use, or from a newer version of the game.
std::unique_ptr<Store> OpenStore(const std::string& path);

/// The same store on a database that lives only as long as the object.
std::unique_ptr<Store> OpenStoreInMemory();

}  // namespace zq::server
