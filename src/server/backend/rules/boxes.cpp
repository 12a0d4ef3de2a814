// Treasure boxes: their timers, their prices and what is in them.

#include <algorithm>

#include "server/backend/rules/rules.h"

namespace zq::server {
namespace {

/// A phone judges timers by its own clock, which is forgiven for being this far ahead.
constexpr int64_t kClockSlackMs = 10'000;
constexpr int kMinutesPerGem = 10;
constexpr int kMostGemsOffered = 10'000;
/// Copies come in stacks of one card, each a tap on the opening page.
constexpr int kSmallestStack = 3;
constexpr ByRarity<int> kMostStacks = {4, 3, 2};
/// What a card needs for its first upgrade.
constexpr int kFirstUpgradeCopies = 2;

struct Stack {
    const CardKind* card;
    int copies;
};

std::string SlotName(size_t slot) { return "treasureBox" + std::to_string(slot + 1); }

size_t NamedSlot(const Call& call) {
    for (size_t slot = 0; slot < call.player.slots.size(); ++slot) {
        if (call.Text("treasureBoxName") == SlotName(slot)) return slot;
    }
    throw Invalid("treasureBoxName");
}

/// A box whose kind has since left the economy counts as the first kind that can be won.
const BoxKind& KindOf(const Economy& economy, const SlotBox& box) {
    const BoxKind* kind = economy.FindBox(box.kind);
    return kind ? *kind : *economy.FindBox(economy.wonBoxes.front());
}

/// Whole minutes, as a phone counts them: in its last minute a timer has run out.
int64_t MinutesUntil(int64_t instant, int64_t now) {
    return std::max<int64_t>(0, (instant - now) / kMinuteMs);
}

int GemsToOpen(const BoxKind& kind, const SlotBox& box, int64_t now) {
    const int64_t minutes =
        box.opensAt == 0 ? kind.unlockHours * 60 : MinutesUntil(box.opensAt, now);
    return static_cast<int>((minutes + kMinutesPerGem - 1) / kMinutesPerGem);
}

ByRarity<int> DrawRarities(Call& call, const BoxKind& kind) {
    const Economy& economy = call.economy;
    ByRarity<int> copies = {0, kind.rare, kind.epic};
    for (int left = kind.cards - kind.rare - kind.epic; left > 0; --left) {
        const int luck = call.dice.Between(1, 1000);
        if (luck <= economy.epicPerThousand) {
            ++copies[kEpic];
        } else {
            ++copies[luck <= economy.epicPerThousand + economy.rarePerThousand ? kRare : kCommon];
        }
    }
    return copies;
}

/// Commons first, so that the best card is revealed last.
std::vector<Stack> DrawStacks(Call& call, const BoxKind& kind) {
    const ByRarity<int> copies = DrawRarities(call, kind);
    std::vector<Stack> stacks;
    for (const Rarity rarity : kRarities) {
        std::vector<const CardKind*> pool = call.economy.CardsOf(rarity);
        int left = copies[rarity];
        for (int count = std::clamp(left / kSmallestStack, 1, kMostStacks[rarity]); left > 0;
             --count) {
            const int even = left / count;
            const int size =
                count == 1 ? left : call.dice.Between(even - even / 3, even + even / 3);
            stacks.push_back({call.dice.Pick(pool), size});
            std::erase(pool, stacks.back().card);
            left -= size;
        }
    }
    return stacks;
}

/// The tutorial has the player upgrade the first card of the collection, which lists commons by
/// cost. So the first box holds an upgrade for each of the cheapest commons that the player has.
std::vector<Stack> FirstStacks(Call& call, const BoxKind& kind) {
    std::vector<const CardKind*> owned = call.economy.CardsOf(kCommon);
    std::erase_if(owned, [&](const CardKind* card) {
        return !card->isArmy || call.player.Card(card->name).level == 0;
    });
    std::ranges::stable_sort(owned, {}, &CardKind::cost);
    owned.resize(std::min<size_t>(owned.size(), kind.cards / kFirstUpgradeCopies));
    if (owned.empty()) return DrawStacks(call, kind);

    std::vector<Stack> stacks;
    for (const CardKind* card : owned) stacks.push_back({card, kFirstUpgradeCopies});
    stacks.front().copies += kind.cards - kFirstUpgradeCopies * static_cast<int>(stacks.size());
    return stacks;
}

Json BoxRecord(const std::string& name, const BoxKind& kind, const SlotBox& box) {
    Json record;
    record["name"] = name;
    record["typeName"] = kind.name;
    record["type"] = kind.type;
    record["unlockHours"] = kind.unlockHours;
    record["warZone"] = box.warZone;
    record["startUnlockTime"] = box.opensAt;
    return record;
}

/// Takes the price, and gives the player what is in the box.
Response Open(Call& call, const std::string& name, const BoxKind& kind, const SlotBox& box,
              int price) {
    call.SpendGems(price);
    Player& player = call.player;
    Json record = BoxRecord(name, kind, box);
    for (const auto& [card, copies] :
         box.isFirst ? FirstStacks(call, kind) : DrawStacks(call, kind)) {
        player.AddCopies(card->name, copies);
        record["cards"].push_back(
            CardRecord(call.economy, *card, {player.Card(card->name).level, copies}));
    }
    const int coins = call.dice.Between(kind.coins.least, kind.coins.most);
    const int gems = call.dice.Between(kind.gems.least, kind.gems.most);
    player.AddCoins(coins);
    player.AddGems(gems);
    record["coin"] = coins;
    record["gem"] = gems;
    return ScriptData({{"isSuccess", true},
                       {"openUseGem", price},
                       {"nextFreeBoxTime", player.nextFreeBoxTime},
                       {"treasureBox", std::move(record)}});
}

Response OpenWithoutSlot(Call& call, const BoxKind& kind) {
    return Open(call, "", kind, {.warZone = call.economy.WarZone(call.player.medals)}, kind.price);
}

/// Asking again for a running timer gives the same instant, so a double tap does no harm.
Response UnlockTreasureBox(Call& call) {
    SlotBox& box = call.player.slots[NamedSlot(call)];
    if (box.kind.empty())
        throw Rejection{status::kConflict, "treasureBoxName", "the slot is empty"};
    if (box.opensAt == 0) {
        for (const SlotBox& other : call.player.slots) {
            if (MinutesUntil(other.opensAt, call.now + kClockSlackMs) > 0) {
                throw Rejection{status::kConflict, "treasureBoxName", "another box is unlocking"};
            }
        }
        box.opensAt = call.now + KindOf(call.economy, box).unlockHours * kHourMs;
    }
    return ScriptData({{"startUnlockTime", box.opensAt}});
}

Response OpenTreasureBox(Call& call) {
    const size_t slot = NamedSlot(call);
    const SlotBox box = std::exchange(call.player.slots[slot], {});
    if (box.kind.empty()) throw Refusal{"the slot is empty"};
    const BoxKind& kind = KindOf(call.economy, box);
    const int offered = call.Int("openUseGem");
    if (offered < GemsToOpen(kind, box, call.now + kClockSlackMs))
        throw Refusal{"the price is higher"};
    return Open(call, SlotName(slot), kind, box,
                std::min(offered, GemsToOpen(kind, box, call.now)));
}

Response OpenFreeTreasureBox(Call& call) {
    if (MinutesUntil(call.player.nextFreeBoxTime, call.now + kClockSlackMs) > 0) {
        throw Refusal{"the free box is not ready"};
    }
    call.player.nextFreeBoxTime = call.now + call.economy.freeBoxHours * kHourMs;
    return OpenWithoutSlot(call, *call.economy.FindBox(Economy::kFreeBox));
}

Response BuyTreasureBox(Call& call) {
    const BoxKind* kind = call.economy.FindBox(call.Text("typeName"));
    if (!kind || kind->price == 0) throw Invalid("typeName");
    return OpenWithoutSlot(call, *kind);
}

}  // namespace

Json EmptyBoxRecord() { return BoxRecord("", {.type = 0}, {}); }

Json SlotRecord(const Call& call, size_t slot) {
    const SlotBox& box = call.player.slots[slot];
    return box.kind.empty() ? EmptyBoxRecord()
                            : BoxRecord(SlotName(slot), KindOf(call.economy, box), box);
}

std::span<const Route> BoxRoutes() {
    static const Route routes[] = {
        {EventPath("UnlockTreasureBox"), UnlockTreasureBox, {{"treasureBoxName"}}},
        {EventPath("OpenTreasureBox"),
         OpenTreasureBox,
         {{"treasureBoxName"}, {"openUseGem", Attribute::kInt, 0, kMostGemsOffered}}},
        {EventPath("OpenFreeTreasureBox"), OpenFreeTreasureBox},
        {EventPath("BuyTreasureBox"), BuyTreasureBox, {{"typeName"}}},
    };
    return routes;
}

}  // namespace zq::server
