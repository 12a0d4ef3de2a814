#pragma once

#include "game/units/army/army_base.h"

namespace zq::units {

/// The shell of a squad card. It queues its members, one step apart, and removes itself.
class TeamArmy final : public ArmyBase {
public:
    static void Describe(Fields<TeamArmy>& fields);

    int GetArmyCount() const override { return int(spawnPositions.size()); }
    void BecomePreview() override;
    /// The factory calls this as soon as it has placed the shell.
    void SpawnArmy();

    /// The template of the members.
    const Template* smallSolider = nullptr;

private:
    void StartUp() override;

    std::vector<Vector3> spawnPositions;
};

}  // namespace zq::units
