#include "game/net/opponent_messages.h"

namespace zq::net {
namespace {

using online::Payload;

constexpr int kLongestList = 32;
constexpr std::size_t kLongestName = 48;
constexpr float kLongestMatchSeconds = 3600;

std::optional<int> ListLength(const Payload& payload) {
    const int* length = payload.Find<int>(1);
    if (!length || *length > kLongestList) return {};
    return *length;
}

std::optional<match::FixPositionData> DecodeFix(const Payload* payload) {
    if (!payload) return {};
    const auto* name = payload->Find<std::string>(1);
    const auto* shift = payload->Find<Vector3>(2);
    const auto* time = payload->Find<float>(3);
    if (!name || name->size() > kLongestName || !shift || !time) return {};
    return match::FixPositionData{*name, *shift, *time};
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
    payload.Set(1, int(fixes.size()));
    int key = kFirstListKey;
    for (const match::FixPositionData& fix : fixes) {
        Payload item;
        item.Set(1, fix.armyName).Set(2, fix.shiftPosition).Set(3, fix.timeAfterStart);
        payload.Set(key++, std::move(item));
    }
    return payload;
}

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

std::optional<match::DeployArmyPayload> DecodeDeploy(const Payload& payload) {
    const auto* name = payload.Find<std::string>(1);
    const auto* level = payload.Find<int>(2);
    const auto* position = payload.Find<Vector3>(3);
    const auto* time = payload.Find<float>(4);
    if (!name || !level || !position || !time) return {};
    return match::DeployArmyPayload{*name, *level, *position, *time};
}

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
    for (int i = 0; i < *length; ++i) {
        const auto* name = payload.Find<std::string>(kFirstListKey + i);
        if (!name || name->size() > kLongestName) return {};
        names.push_back(*name);
    }
    return names;
}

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
    if (!seconds || !(*seconds >= 0 && *seconds <= kLongestMatchSeconds)) return {};
    return Decimal(*seconds);
}

}  // namespace zq::net
