#pragma once

#include "engine/content/fields.h"
#include "engine/scene/template.h"

namespace zq::units {

/// What a vehicle of either kind needs to carry a crew, and to show it in its card's details. The
/// crew always comes out at the vehicle's own level.
template <class Vehicle>
class CrewCarrier : public Vehicle {
public:
    std::string GetSpawnTroop() const override { return spawnTroop->name; }
    int GetSpawnCount() const override { return int(spawnPositions.size()); }
    int GetSpawnLevel(int atLevel) const override { return atLevel + spawnLevel; }

protected:
    template <class Self>
    static void DescribeCrew(Fields<Self>& fields) {
        fields.Add("spawnPositions", &CrewCarrier::spawnPositions).Required();
        fields.Add("spawnTroop", &CrewCarrier::spawnTroop).Required();
        fields.Add("spawnLevel", &CrewCarrier::spawnLevel);
    }

    std::vector<Vector3> spawnPositions;
    const Template* spawnTroop = nullptr;

private:
    int spawnLevel = 3;
};

}  // namespace zq::units
