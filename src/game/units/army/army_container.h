#pragma once

#include "engine/scene/component.h"
#include "game/units/player_side.h"

namespace zq::units {

class ArmyBase;

/// One side's armies that the rules can see, towers included, in the order of their creation. They
/// are its object's children, and leave it at the moment they die or are removed.
class ArmyContainer final : public Component {
public:
    static ArmyContainer& Of(PlayerSide side);

    /// Walk by index where the loop may kill or make an army.
    const std::vector<ArmyBase*>& Armies() const { return armies; }
    /// The army whose object has that name, or none.
    ArmyBase* Find(std::string_view name) const;

    void Add(ArmyBase& army);
    void Remove(ArmyBase& army);

private:
    friend class ArmyBase;

    std::vector<ArmyBase*> armies;
    std::vector<ArmyBase*> victims;  ///< Of the explosions under way; kept so that none allocates.
};

}  // namespace zq::units
