#pragma once

#include "game/units/army/army_base.h"

namespace zq::units {

/// One side's armies that the rules can see, towers included, in the order of their creation. They
/// are its object's children, and leave it at the moment they die or are removed.
class ArmyContainer final : public Component {
public:
    static ArmyContainer& Of(PlayerSide side);

    /// Walk by index where the loop may kill or make an army.
    const std::vector<ArmyBase*>& Armies() const { return armies; }
    /// The army whose object has that name, or none.
    ArmyBase* Find(std::string_view name) const;

    /// The living armies that pass the test, in order. The list holds while they die one by one.
    template <class Test>
    ArmyList Select(Test passes) {
        ArmyList found(&listMemory);
        for (ArmyBase* army : armies) {
            if (army->IsAlive() && passes(*army)) found.push_back(army);
        }
        return found;
    }

    void Add(ArmyBase& army);
    void Remove(ArmyBase& army);

private:
    std::vector<ArmyBase*> armies;
    std::pmr::unsynchronized_pool_resource listMemory;
};

}  // namespace zq::units
