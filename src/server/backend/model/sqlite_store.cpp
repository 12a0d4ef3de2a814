#include <SQLiteCpp/SQLiteCpp.h>
#include <SQLiteCpp/VariadicBind.h>
#include <fmt/core.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "server/backend/model/store.h"
#include "server/util/json.h"
#include "server/util/log.h"
#include "server/util/secrets.h"

namespace zq::server {

void to_json(Json& json, const OwnedCard& card) { json = {card.level, card.copies}; }
void from_json(const Json& json, OwnedCard& card) { card = {json.at(0), json.at(1)}; }
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SlotBox, kind, warZone, opensAt, isFirst)
// The fields that no query looks at are kept as one JSON text. A new one needs a migration that
// gives the stored players a value for it.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Player, accountName, isFirstLogin, progress, coins, gems, cards,
                                   deck, stake, battle, stakedAt, isStakeSettled, boxesWon, slots,
                                   nextFreeBoxTime, day, gemVideosWatched, dailyCardsBought, adSet,
                                   adCopiesTaken, stages)

namespace {

/// Entry n takes the schema from version n to n + 1. Released entries never change.
constexpr std::array kMigrations = {R"(
    CREATE TABLE players (
        key INTEGER PRIMARY KEY, user_id TEXT NOT NULL UNIQUE, country TEXT NOT NULL,
        medals INTEGER NOT NULL, level INTEGER NOT NULL, name TEXT NOT NULL, state TEXT NOT NULL);
    CREATE INDEX world_ranking ON players (medals DESC);
    CREATE INDEX country_ranking ON players (country, medals DESC);
    CREATE TABLE medal_counts (
        country TEXT, width INTEGER, band INTEGER, players INTEGER NOT NULL,
        PRIMARY KEY (country, width, band)) WITHOUT ROWID;
    CREATE TABLE devices (
        id_hash TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE,
        token_expires_at INTEGER NOT NULL, player INTEGER NOT NULL) WITHOUT ROWID;
    CREATE TABLE identities (
        system TEXT, hash TEXT, player INTEGER NOT NULL,
        PRIMARY KEY (system, hash), UNIQUE (player, system)) WITHOUT ROWID;
    CREATE TABLE orders (order_id TEXT PRIMARY KEY, player INTEGER NOT NULL) WITHOUT ROWID;
)",
                                    R"(
    CREATE TABLE answers (
        turn INTEGER PRIMARY KEY, player INTEGER NOT NULL, request_id TEXT NOT NULL,
        answer TEXT NOT NULL, UNIQUE (player, request_id));
    CREATE INDEX answers_by_turn ON answers (player, turn);
)",
                                    R"(
    UPDATE players SET state = json_set(state, '$.battle', '', '$.stakedAt', 0);
)",
                                    R"(
    UPDATE players SET state = json_set(state, '$.isStakeSettled', json('false'));
)"};

/// `medal_counts` holds how many players have each medal count, and how many are in each band of
/// this width, so a rank is two short sums however many players there are.
constexpr int kBandWidth = 64;

/// The rows of a running statement. Letting go of them frees the statement for its next use.
struct ResetStatement {
    void operator()(SQLite::Statement* statement) const { statement->tryReset(); }
};
using Rows = std::unique_ptr<SQLite::Statement, ResetStatement>;

void Migrate(SQLite::Database& database, size_t from) {
    for (size_t version = from; version < kMigrations.size(); ++version) {
        SQLite::Transaction transaction(database);
        database.exec(kMigrations[version]);
        database.exec(fmt::format("PRAGMA user_version = {}", version + 1));
        transaction.commit();
    }
}

/// The file only gets its name once it is whole, so a file without a schema is always damage.
void CreateDatabaseFile(const std::string& path) {
    namespace fs = std::filesystem;
    if (fs::exists(path + "-wal")) throw std::runtime_error("it is missing, but its log is there");
    const std::string draft = path + ".new";
    fs::remove(draft);
    {
        SQLite::Database database(draft, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
        database.exec("PRAGMA journal_mode = MEMORY");
        Migrate(database, 0);
    }
    fs::rename(draft, path);
    SyncFolderOf(path);
}

/// What a write-ahead log holds. SQLite believes its frames up to the first one whose checksum
/// fails, and forgets the rest, which is right for a write that a crash cut short and wrong for
/// damage in the middle: the writes after it would be lost without a word.
struct LogReading {
    /// A frame that ends a transaction comes after a broken one, or frames come after a broken
    /// header, which makes SQLite forget them all.
    bool isDamaged = false;
    /// None when the header is broken.
    int64_t brokenFrame = -1;
};

uint32_t Word(const std::string& bytes, size_t at, bool isBigEndian) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (isBigEndian ? i : 3 - i)]);
        word = word << 8 | byte;
    }
    return word;
}

LogReading ReadLog(const std::string& bytes) {
    constexpr size_t kHeader = 32;
    constexpr size_t kFrameHeader = 24;
    LogReading reading;
    if (bytes.size() < kHeader) return reading;
    // The header is on disk before any frame is written, so one that is broken while frames
    // follow it is damage. Zeros are no frames: a file system may leave them after a crash.
    reading.isDamaged = bytes.find_first_not_of('\0', kHeader) != std::string::npos;
    const uint32_t magic = Word(bytes, 0, true);
    if ((magic & ~1u) != 0x377f0682) return reading;
    const bool isBigEndian = (magic & 1) != 0;
    const size_t pageSize = Word(bytes, 8, true);
    const auto sum = [&](size_t from, size_t size, uint32_t(&sums)[2]) {
        for (size_t at = from; at < from + size; at += 8) {
            sums[0] += Word(bytes, at, isBigEndian) + sums[1];
            sums[1] += Word(bytes, at + 4, isBigEndian) + sums[0];
        }
    };
    uint32_t sums[2] = {0, 0};
    sum(0, 24, sums);
    if (sums[0] != Word(bytes, 24, true) || sums[1] != Word(bytes, 28, true)) return reading;
    reading.isDamaged = false;
    const uint32_t salts[2] = {Word(bytes, 16, true), Word(bytes, 20, true)};
    int64_t frame = 0;
    for (size_t at = kHeader; at + kFrameHeader + pageSize <= bytes.size();
         at += kFrameHeader + pageSize, ++frame) {
        const bool isOfThisLog =
            Word(bytes, at + 8, true) == salts[0] && Word(bytes, at + 12, true) == salts[1];
        const bool endsTransaction = Word(bytes, at + 4, true) != 0;
        if (reading.brokenFrame >= 0) {
            // Frames of an earlier turn of the log may be left behind its end, with other salts.
            if (isOfThisLog && endsTransaction) reading.isDamaged = true;
            continue;
        }
        sum(at, 8, sums);
        sum(at + kFrameHeader, pageSize, sums);
        if (!isOfThisLog || sums[0] != Word(bytes, at + 16, true) ||
            sums[1] != Word(bytes, at + 20, true)) {
            reading.brokenFrame = frame;
        }
    }
    return reading;
}

/// A log is left behind only by a stop that was not clean. One that is damaged before its end
/// stops the start; any other is copied first, as its end may also have been cut off by hand or by
/// a failing disk, which no reading can tell from a write that a crash cut short.
void CheckLog(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string log = path + "-wal";
    if (!fs::exists(log) || fs::file_size(log) == 0) return;
    std::ifstream file(log, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    const LogReading reading = ReadLog(bytes);
    if (reading.isDamaged) {
        throw std::runtime_error(
            fmt::format("its write-ahead log is damaged {}, before writes that were answered",
                        reading.brokenFrame < 0 ? "in its header"
                                                : fmt::format("at frame {}", reading.brokenFrame)));
    }
    using namespace std::chrono;
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // Two unclean stops within a second leave two logs, and the earlier copy is kept as well.
    std::string copy = fmt::format("{}.{}", log, now);
    for (int later = 2; fs::exists(copy); ++later) copy = fmt::format("{}.{}-{}", log, now, later);
    fs::copy_file(log, copy);
    SyncFolderOf(copy);
    LogInfo(fmt::format("The last stop was not clean: a copy of its write-ahead log is kept as {}",
                        copy));
}

SQLite::Database OpenDatabaseFile(const std::string& path) {
    if (!std::filesystem::exists(path)) CreateDatabaseFile(path);
    // SQLite would take an empty file for a new database, and delete the log beside it.
    if (std::filesystem::file_size(path) == 0) throw std::runtime_error("the file is empty");
    CheckLog(path);
    SQLite::Database database(path, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
    database.exec("PRAGMA locking_mode = EXCLUSIVE");
    const int version = database.execAndGet("PRAGMA user_version").getInt();
    if (version < 1) throw std::runtime_error("it is not a database of this game");
    if (version > std::ssize(kMigrations)) throw std::runtime_error("a newer version wrote it");
    if (database.execAndGet("PRAGMA quick_check(1)").getString() != "ok") {
        throw std::runtime_error("it is damaged");
    }
    database.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
    database.exec("PRAGMA temp_store = MEMORY; PRAGMA cache_size = -32768");
    // Takes the lock now, so that a second process is refused at its start.
    database.exec("BEGIN EXCLUSIVE; COMMIT");
    Migrate(database, version);
    return database;
}

class SqliteStore final : public Store {
public:
    explicit SqliteStore(SQLite::Database database) : database(std::move(database)) {}

    void Begin() override {
        if (depth > 0) RequireTransaction();
        Run(depth == 0 ? "BEGIN" : "SAVEPOINT inner");
        ++depth;
    }

    void Commit() override {
        RequireTransaction();
        Run(depth == 1 ? "COMMIT" : "RELEASE inner");
        --depth;
    }

    void Rollback() noexcept override {
        if (--depth > 0 && database.tryExec("ROLLBACK TO inner; RELEASE inner") == SQLITE_OK)
            return;
        database.tryExec("ROLLBACK");
    }

    void AddPlayer(Player& player) override {
        Run("INSERT INTO players (user_id, country, medals, level, name, state) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            player.userId, player.country, player.medals, player.level, player.name,
            ToText(player));
        player.key = database.getLastInsertRowid();
        Count(player.country, player.medals, 1);
    }

    Player LoadPlayer(int64_t key) override {
        const Rows row = OneRow(
            "SELECT user_id, country, medals, level, name, state FROM players WHERE key = ?", key);
        Player player = Json::parse(row->getColumn(5).getText());
        player.key = key;
        player.userId = row->getColumn(0).getString();
        player.country = row->getColumn(1).getString();
        player.medals = row->getColumn(2);
        player.level = row->getColumn(3);
        player.name = row->getColumn(4).getString();
        return player;
    }

    void SavePlayer(const Player& player) override {
        Rerank(player);
        Run("UPDATE players SET level = ?, name = ?, state = ? WHERE key = ?", player.level,
            player.name, ToText(player), player.key);
    }

    std::optional<int64_t> FindPlayer(const std::string& userId) override {
        Rows rows = Query("SELECT key FROM players WHERE user_id = ?", userId);
        if (!rows->executeStep()) return std::nullopt;
        return rows->getColumn(0).getInt64();
    }

    std::vector<int64_t> PlayersStakedIn(const std::string& battlePrefix) override {
        Rows rows = Query(
            "SELECT key FROM players WHERE json_extract(state, '$.stake') >= 0 "
            "AND substr(json_extract(state, '$.battle'), 1, length(?1)) = ?1",
            battlePrefix);
        std::vector<int64_t> keys;
        while (rows->executeStep()) keys.push_back(rows->getColumn(0).getInt64());
        return keys;
    }

    std::optional<DeviceRecord> FindDevice(const std::string& idHash) override {
        return ReadDevice(Query("SELECT * FROM devices WHERE id_hash = ?", idHash));
    }

    std::optional<DeviceRecord> FindSession(const std::string& tokenHash) override {
        return ReadDevice(Query("SELECT * FROM devices WHERE token_hash = ?", tokenHash));
    }

    void AddDevice(const DeviceRecord& device) override {
        Run("INSERT INTO devices VALUES (?, ?, ?, ?)", device.idHash, device.tokenHash,
            device.tokenExpiresAt, device.player);
    }

    void SaveDevice(const DeviceRecord& device) override {
        const int changed =
            Run("UPDATE devices SET token_hash = ?, token_expires_at = ?, player = ? "
                "WHERE id_hash = ?",
                device.tokenHash, device.tokenExpiresAt, device.player, device.idHash);
        if (changed != 1) throw std::runtime_error("a device is missing from the database");
    }

    std::optional<int64_t> FindIdentity(const std::string& system,
                                        const std::string& hash) override {
        const Rows rows =
            Query("SELECT player FROM identities WHERE system = ? AND hash = ?", system, hash);
        if (!rows->executeStep()) return std::nullopt;
        return rows->getColumn(0).getInt64();
    }

    void LinkIdentity(int64_t player, const std::string& system, const std::string& hash) override {
        UnlinkIdentity(player, system);
        Run("INSERT INTO identities VALUES (?, ?, ?)", system, hash, player);
    }

    void UnlinkIdentity(int64_t player, const std::string& system) override {
        Run("DELETE FROM identities WHERE player = ? AND system = ?", player, system);
    }

    std::optional<std::string> FindAnswer(int64_t player, const std::string& requestId) override {
        const Rows rows = Query("SELECT answer FROM answers WHERE player = ? AND request_id = ?",
                                player, requestId);
        if (!rows->executeStep()) return std::nullopt;
        return rows->getColumn(0).getString();
    }

    void KeepAnswer(int64_t player, const std::string& requestId,
                    const std::string& answer) override {
        Run("INSERT INTO answers (player, request_id, answer) VALUES (?, ?, ?)", player, requestId,
            answer);
        Run("DELETE FROM answers WHERE player = ?1 AND turn < (SELECT turn FROM answers "
            "WHERE player = ?1 ORDER BY turn DESC LIMIT 1 OFFSET ?2)",
            player, kAnswersKept - 1);
    }

    bool AddOrder(const std::string& orderId, int64_t player) override {
        return Run("INSERT OR IGNORE INTO orders VALUES (?, ?)", orderId, player) > 0;
    }

    std::vector<Standing> Leaders(const std::string& country, int count) override {
        const Rows rows =
            country.empty() ? Query(
                                  "SELECT key, name, level, medals FROM players "
                                  "ORDER BY medals DESC, key LIMIT ?",
                                  count)
                            : Query(
                                  "SELECT key, name, level, medals FROM players WHERE country = ? "
                                  "ORDER BY medals DESC, key LIMIT ?",
                                  country, count);
        std::vector<Standing> leaders;
        while (rows->executeStep()) {
            leaders.push_back({rows->getColumn(0).getInt64(), rows->getColumn(1).getString(),
                               rows->getColumn(2), rows->getColumn(3)});
        }
        return leaders;
    }

    int PlayersAbove(const std::string& country, int medals) override {
        const auto sum = [&](int width, int above, int below) {
            return OneRow(
                       "SELECT coalesce(sum(players), 0) FROM medal_counts "
                       "WHERE country = ? AND width = ? AND band > ? AND band < ?",
                       country, width, above, below)
                ->getColumn(0)
                .getInt();
        };
        const int band = medals / kBandWidth;
        return sum(1, medals, (band + 1) * kBandWidth) + sum(kBandWidth, band, INT32_MAX);
    }

private:
    /// `sql` is a literal: its address names the prepared statement.
    template <typename... Values>
    Rows Query(const char* sql, const Values&... values) {
        Rows rows(&statements.try_emplace(sql, database, sql).first->second);
        if constexpr (sizeof...(values) > 0) SQLite::bind(*rows, values...);
        return rows;
    }

    template <typename... Values>
    Rows OneRow(const char* sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        if (!rows->executeStep()) throw std::runtime_error("a row is missing from the database");
        return rows;
    }

    /// Gives the number of rows changed.
    template <typename... Values>
    int Run(const char* sql, const Values&... values) {
        return Query(sql, values...)->exec();
    }

    /// On a full disk SQLite may drop the whole transaction by itself. Whatever came next would
    /// then be committed on its own, although its request is going to be answered with an error.
    void RequireTransaction() const {
        if (sqlite3_get_autocommit(database.getHandle())) {
            throw std::runtime_error("the transaction was lost");
        }
    }

    static std::optional<DeviceRecord> ReadDevice(const Rows& rows) {
        if (!rows->executeStep()) return std::nullopt;
        return DeviceRecord{rows->getColumn(0).getString(), rows->getColumn(1).getString(),
                            rows->getColumn(2).getInt64(), rows->getColumn(3).getInt64()};
    }

    void Rerank(const Player& player) {
        Rows row = OneRow("SELECT country, medals FROM players WHERE key = ?", player.key);
        const std::string country = row->getColumn(0).getString();
        const int medals = row->getColumn(1);
        row.reset();
        if (country == player.country && medals == player.medals) return;
        Count(country, medals, -1);
        Count(player.country, player.medals, 1);
        Run("UPDATE players SET country = ?, medals = ? WHERE key = ?", player.country,
            player.medals, player.key);
    }

    void Count(const std::string& country, int medals, int change) {
        for (const std::string& scope : {std::string(), country}) {
            for (const int width : {1, kBandWidth}) {
                Run("INSERT INTO medal_counts VALUES (?, ?, ?, ?) "
                    "ON CONFLICT DO UPDATE SET players = players + excluded.players",
                    scope, width, medals / width, change);
            }
        }
    }

    SQLite::Database database;
    std::unordered_map<const char*, SQLite::Statement> statements;
    int depth = 0;
};

}  // namespace

std::unique_ptr<Store> OpenStore(const std::string& path) {
    try {
        return std::make_unique<SqliteStore>(OpenDatabaseFile(path));
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("cannot open {}: {}", path, error.what()));
    }
}

std::unique_ptr<Store> OpenStoreInMemory() {
    SQLite::Database database(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
    Migrate(database, 0);
    return std::make_unique<SqliteStore>(std::move(database));
}

}  // namespace zq::server
