/*
 * Derives a box's state from one stored time and the back-end's clock, and looks after the slots
 * that hold the boxes. `startUnlockTime` is used as the moment at which the box is ready, in Unix
 * milliseconds, with 0 for a box whose unlocking has not begun. The state is worked out at each
 * call, so no timer has to update it. In the slots, a box without a name counts as no box.
 */
#include "game/data/treasure_box.h"

#include <algorithm>
#include <limits>

#include "engine/json/json.h"
#include "engine/online/backend_service.h"
#include "engine/scene/register.h"
#include "game/data/treasure_box_manager.h"

namespace zq::data {
namespace {

// Types above this one have no waiting time and are open at once.
constexpr int kLastTimedType = 3;
constexpr int kMillisecondsPerMinute = 60'000;
constexpr int kMinutesPerGem = 10;

}  // namespace

REGISTER_COMPONENT(TreasureBoxManager)

double TreasureBox::GetNowMilliseconds() { return double(online::BackendUnix()) / 1000; }

TreasureBox::Status TreasureBox::GetStatus() const {
    if (type > kLastTimedType) return Status::Open;
    // Must come before the remaining time is asked: a 0 lies far in the past and would pass for a
    // box that is ready.
    if (startUnlockTime == 0) return Status::Unlock;
    return GetRemainingMinute() > 0 ? Status::Unlocking : Status::Open;
}

int TreasureBox::GetRemainingMinute() const {
    const double left = double(startUnlockTime) - GetNowMilliseconds();
    // Clamping comes before the cast, because converting a double beyond the range of int is
    // undefined. A time in the past gives 0. The division drops the rest, so 90,000 ms are 1
    // minute and 59,999 ms are 0, which `GetStatus` takes as open.
    return int(std::clamp<double>(left, 0, std::numeric_limits<int>::max())) /
           kMillisecondsPerMinute;
}

int TreasureBox::GemCountToUnlock() const {
    // A box not yet started costs its full time: 3 hours are 180 minutes, or 18 gems.
    const int minutes = startUnlockTime == 0 ? unlockHours * 60 : GetRemainingMinute();
    // Rounds up, so a started ten minutes costs a whole gem: 41 minutes give 50 / 10 = 5, 40 give
    // 4 and 0 give 0.
    return (minutes + kMinutesPerGem - 1) / kMinutesPerGem;
}

void TreasureBox::ReadJson(const Json& json) {
    json.Read("name", name);
    json.Read("typeName", typeName);
    json.Read("unlockHours", unlockHours);
    json.Read("coin", coin);
    json.Read("gem", gem);
    json.Read("type", type);
    json.Read("warZone", warZone);
    json.Read("startUnlockTime", startUnlockTime);
    json.Read("cards", cards);
}

TreasureBox* TreasureBoxManager::FindTreasureBox(std::string_view name) {
    for (auto& slot : treasureBoxs) {
        // An empty name finds nothing, even if a slot holds a nameless box. The pointer leads into
        // the slot itself, so it must not be used after that slot is reset.
        if (slot && !name.empty() && slot->name == name) return &*slot;
    }
    return nullptr;
}

void TreasureBoxManager::AddTreasureBox(const std::optional<TreasureBox>& box) {
    if (!box) return;
    for (std::size_t index = 0; index < treasureBoxs.size(); ++index) {
        auto& slot = treasureBoxs[index];
        // Takes the first slot that is empty or holds a nameless box, which is overwritten. When
        // every slot has a named box, the loop ends and nothing is stored.
        if (slot && !slot->name.empty()) continue;
        if (slot) Log::Info("Name isNullOrEmpty:{}:{}@@@", index, slot->name);
        slot = box;
        return;
    }
}

// The box is taken by value because callers pass the very entry that goes.
void TreasureBoxManager::RemoveTreasureBox(TreasureBox box) {
    for (auto& slot : treasureBoxs) {
        if (slot && slot->name == box.name) slot.reset();
    }
}

bool TreasureBoxManager::HasTreasureBoxUnlocking() const {
    return std::ranges::any_of(treasureBoxs, [](const auto& slot) {
        return slot && !slot->name.empty() && slot->GetRemainingMinute() > 0;
    });
}

}  // namespace zq::data
