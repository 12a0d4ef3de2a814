#pragma once

#include "engine/scene/component.h"
#include "game/data/treasure_box.h"

namespace zq::data {

/// Holds the boxes that wait in the player's slots.
class TreasureBoxManager final : public Component, public Persistent<TreasureBoxManager> {
public:
    void SetTreasureBoxs(TreasureBoxSlots slots) { treasureBoxs = std::move(slots); }
    TreasureBoxSlots& GetTreasureBoxs() { return treasureBoxs; }
    /// The stored box of that slot name, or none.
    TreasureBox* FindTreasureBox(std::string_view name);
    /// Takes the first free entry. When there is none the box is not kept.
    void AddTreasureBox(const std::optional<TreasureBox>& box);
    void RemoveTreasureBox(TreasureBox box);
    /// Whether some box's timer has at least a minute to run.
    bool HasTreasureBoxUnlocking() const;

private:
    TreasureBoxSlots treasureBoxs;
};

}  // namespace zq::data
