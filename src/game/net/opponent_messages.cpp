/*
 * Turns battle structures into payloads of numbered values and back. Each Encode fixes the key and
 * type of every value, and its decoder looks for just those, so the two must change together. A
 * missing key or another type makes a decoder give up on the whole message; only DecodeFixes keeps
 * what it read before the break. Profiles, clocks and battle records are also held to ranges that
 * a match can have. No state is kept between calls.
 */
#include "game/net/opponent_messages.h"

#include "game/data/application_model.h"

namespace zq::net {
namespace {

using online::Payload;

constexpr int kLongestList = 32;
constexpr std::size_t kLongestName = 48;
constexpr float kLongestMatchSeconds = 3600;
constexpr int kHighestLevel = 100;
constexpr int kMostMedals = 100'000'000;
constexpr std::size_t kLongestTextBytes = 256;

// Caps the work that a message can ask for. A negative length passes, and loops over it run zero
// times; DecodeSeat, which needs a true count, refuses it itself.
std::optional<int> ListLength(const Payload& payload) {
    const int* length = payload.Find<int>(1);
    if (!length || *length > kLongestList) return {};
    return *length;
}

// Takes a pointer so that the result of Find can be passed straight in: a list item that is absent
// fails like a malformed one.
std::optional<match::FixPositionData> DecodeFix(const Payload* payload) {
    if (!payload) return {};
    const auto* name = payload->Find<std::string>(1);
    const auto* shift = payload->Find<Vector3>(2);
    const auto* time = payload->Find<float>(3);
    if (!name || name->size() > kLongestName || !shift || !time) return {};
    return match::FixPositionData{*name, *shift, *time};
}

bool IsPlausible(const OpponentProfilePayload& profile) {
    const data::OpponentData& player = profile.player;
    // Levels start at 1 here, whereas the recorded seats and cards below may also have 0.
    const auto isLevel = [](int level) { return level >= 1 && level <= kHighestLevel; };
    return isLevel(player.level) && isLevel(player.generalLevel) && profile.warZone >= 1 &&
           player.medal >= -kMostMedals && player.medal <= kMostMedals &&
           player.name.size() <= kLongestTextBytes &&
           player.countryCode.size() <= kLongestTextBytes &&
           data::ApplicationModel::Instance()->GetGeneralCard(player.generalName);
}

std::optional<data::RecordedCard> DecodeRecordedCard(const Payload* payload) {
    if (!payload) return {};
    const auto* name = payload->Find<std::string>(1);
    const auto* level = payload->Find<int>(2);
    if (!name || name->size() > kLongestName || !level || *level < 0 || *level > kHighestLevel)
        return {};
    return data::RecordedCard{*name, *level};
}

std::optional<data::SeatRecord> DecodeSeat(const Payload* payload) {
    if (!payload) return {};
    const auto* name = payload->Find<std::string>(1);
    const auto* level = payload->Find<int>(2);
    const auto* medal = payload->Find<int>(3);
    const auto* general = payload->Find<std::string>(4);
    const auto* generalLevel = payload->Find<int>(5);
    const auto* tester = payload->Find<int>(6);
    const auto* deck = payload->Find<Payload>(7);
    // Covers a missing value as well, so the condition below needs no null check of its own for
    // the two levels.
    const auto isLevel = [](const int* value) {
        return value && *value >= 0 && *value <= kHighestLevel;
    };
    // The order within the condition matters: each pointer is tested before it is read.
    if (!name || name->size() > kLongestTextBytes || !isLevel(level) || !medal ||
        *medal < -kMostMedals || *medal > kMostMedals || !general ||
        general->size() > kLongestName || !isLevel(generalLevel) || !tester || !deck)
        return {};
    // Only a 1 marks a tester; another number counts as no tester and does not spoil the seat.
    data::SeatRecord seat{.name = *name,
                          .level = *level,
                          .medal = *medal,
                          .generalName = *general,
                          .generalLevel = *generalLevel,
                          .isTester = *tester == 1};
    const std::optional<int> cards = ListLength(*deck);
    // A deck of 0 cards is accepted, a negative count is not.
    if (!cards || *cards < 0) return {};
    for (int i = 0; i < *cards; ++i) {
        // Items follow the length: a deck of three has 3 under key 1 and its cards under 2, 3 and
        // 4.
        std::optional card = DecodeRecordedCard(deck->Find<Payload>(kFirstListKey + i));
        if (!card) return {};
        seat.deck.push_back(std::move(*card));
    }
    return seat;
}

}  // namespace

Payload Encode(const match::DeployArmyPayload& deploy) {
    Payload payload;
    payload.Set(1, deploy.cardName).Set(2, deploy.level);
    payload.Set(3, deploy.position).Set(4, deploy.timeAfterStart);
    return payload;
}

Payload Encode(std::span<const match::FixPositionData> fixes) {
    Payload payload;
    // The cast is needed because ListLength looks for an int, and a size of another type would not
    // be found.
    payload.Set(1, int(fixes.size()));
    int key = kFirstListKey;
    for (const match::FixPositionData& fix : fixes) {
        Payload item;
        item.Set(1, fix.armyName).Set(2, fix.shiftPosition).Set(3, fix.timeAfterStart);
        payload.Set(key++, std::move(item));
    }
    return payload;
}

// The number of towers is fixed by the type, so no length is sent and the values start at key 1,
// unlike in a list.
Payload Encode(const match::TowerHealths& healths) {
    Payload payload;
    int key = 1;
    for (const float health : healths) payload.Set(key++, health);
    return payload;
}

Payload Encode(const std::vector<std::string>& names) {
    Payload payload;
    payload.Set(1, int(names.size()));
    int key = kFirstListKey;
    for (const std::string& name : names) payload.Set(key++, name);
    return payload;
}

Payload Encode(const OpponentProfilePayload& profile) {
    const data::OpponentData& player = profile.player;
    Payload payload;
    payload.Set(1, player.name).Set(2, player.level).Set(3, player.medal);
    payload.Set(4, player.generalName).Set(5, player.generalLevel).Set(6, player.countryCode);
    // The flag travels as an int, which is what DecodeProfile reads and compares with 1.
    payload.Set(7, profile.warZone).Set(8, int(player.isTester));
    return payload;
}

std::optional<match::DeployArmyPayload> DecodeDeploy(const Payload& payload) {
    const auto* name = payload.Find<std::string>(1);
    const auto* level = payload.Find<int>(2);
    const auto* position = payload.Find<Vector3>(3);
    const auto* time = payload.Find<float>(4);
    if (!name || !level || !position || !time) return {};
    return match::DeployArmyPayload{*name, *level, *position, *time};
}

// Reads in the order in which Encode wrote; one missing value drops them all, so no caller sees a
// mix of sent and unset healths.
std::optional<match::TowerHealths> DecodeTowerHealths(const Payload& payload) {
    match::TowerHealths healths;
    int key = 1;
    for (float& health : healths) {
        const float* sent = payload.Find<float>(key++);
        if (!sent) return {};
        health = *sent;
    }
    return healths;
}

std::optional<std::vector<std::string>> DecodeNames(const Payload& payload) {
    const std::optional<int> length = ListLength(payload);
    if (!length) return {};
    std::vector<std::string> names;
    // Only as many items as the length says are read; whatever lies under higher keys is ignored.
    for (int i = 0; i < *length; ++i) {
        const auto* name = payload.Find<std::string>(kFirstListKey + i);
        if (!name || name->size() > kLongestName) return {};
        names.push_back(*name);
    }
    return names;
}

// Appends to `fixes` without clearing it. If the second of three items is broken, the first stays
// in the vector and the result is false; a bad length leaves the vector as it was.
bool DecodeFixes(const Payload& payload, std::vector<match::FixPositionData>& fixes) {
    const std::optional<int> length = ListLength(payload);
    if (!length) return false;
    for (int i = 0; i < *length; ++i) {
        std::optional fix = DecodeFix(payload.Find<Payload>(kFirstListKey + i));
        if (!fix) return false;
        fixes.push_back(std::move(*fix));
    }
    return true;
}

std::optional<Decimal> DecodeClock(const Payload& payload, int key) {
    const float* seconds = payload.Find<float>(key);
    // Written as a negated range so that NaN fails too, since each comparison with it is false. 0
    // and 3600 pass, 3600.5 does not.
    if (!seconds || !(*seconds >= 0 && *seconds <= kLongestMatchSeconds)) return {};
    return Decimal(*seconds);
}

std::optional<OpponentProfilePayload> DecodeProfile(const Payload& payload) {
    // Copies a value only when it is there with the right type, and reports whether it was, so
    // that the reads can be chained.
    const auto read = [&]<class T>(int key, T& value) {
        const T* sent = payload.Find<T>(key);
        if (sent) value = *sent;
        return sent != nullptr;
    };
    OpponentProfilePayload profile;
    data::OpponentData& player = profile.player;
    int tester = 0;
    // The chain stops at the first value that fails and later fields keep their defaults, which is
    // why the profile is used only if it is whole.
    const bool isWhole = read(1, player.name) && read(2, player.level) && read(3, player.medal) &&
                         read(4, player.generalName) && read(5, player.generalLevel) &&
                         read(6, player.countryCode) && read(7, profile.warZone) && read(8, tester);
    player.isTester = tester == 1;
    // Completeness is tested first, so IsPlausible judges only values that were really sent.
    if (!isWhole || !IsPlausible(profile)) return {};
    return profile;
}

std::optional<data::BattleRecords> DecodeRecords(const Payload& payload) {
    const auto* seed = payload.Find<std::int64_t>(1);
    // The seed travels as 64 bits because the upper half of the unsigned 32-bit range does not fit
    // a signed int. 4294967295 passes; 4294967296 is refused here, as the cast below would turn it
    // into 0.
    if (!seed || *seed < 0 || *seed > std::int64_t{UINT32_MAX}) return {};
    data::BattleRecords records{.seed = std::uint32_t(*seed)};
    for (std::size_t seat = 0; seat < records.seats.size(); ++seat) {
        // Key 1 holds the seed, so seat 0 is under key 2 and seat 1 under key 3. One bad seat
        // voids the whole record.
        std::optional record = DecodeSeat(payload.Find<Payload>(int(seat) + 2));
        if (!record) return {};
        records.seats[seat] = std::move(*record);
    }
    return records;
}

}  // namespace zq::net
