// The support actions that land soldiers.

#include "engine/scene/register.h"
#include "game/units/support/paratrooper.h"
#include "game/units/support/support_army.h"

namespace zq::units {
namespace {

/// One plane drops a paratrooper over each point.
class Paratroopers : public SupportArmy {
public:
    static void Describe(Fields<Paratroopers>& fields) {
        fields.Add("spawnPoints", &Paratroopers::spawnPoints).Required();
        fields.Add("spawnTroop", &Paratroopers::spawnTroop).Required();
        fields.Add("spawnLevel", &Paratroopers::spawnLevel);
    }

    std::string GetSpawnTroop() const override { return spawnTroop->name; }
    int GetSpawnCount() const override { return int(spawnPoints.size()); }
    int GetSpawnLevel(int atLevel) const override { return atLevel + spawnLevel; }

protected:
    // The points are relative to the marker, and every soldier of the wave gets the level that the
    // caller chose.
    void DropWave(int soldierLevel) {
        for (const Vector3 point : spawnPoints) {
            Paratrooper::Drop(*spawnTroop, ToWorld(point), playerSide, soldierLevel);
        }
    }

private:
    // With the default spawnLevel of 3, a level 2 card lands level 5 soldiers.
    void HitTarget() override { DropWave(GetSpawnLevel(level)); }

    std::vector<Vector3> spawnPoints;
    const Template* spawnTroop = nullptr;
    int spawnLevel = 3;
};
REGISTER_COMPONENT(Paratroopers, SupportArmy)

/// Three planes, one after the other, whose soldiers have the card's own level.
class AirborneDivision final : public Paratroopers {
public:
    static void Describe(Fields<AirborneDivision>& fields) {
        fields.Add("spawnInterval", &AirborneDivision::spawnInterval);
    }

    float GetSpawnInterval() const override { return spawnInterval; }

private:
    static constexpr int kWaves = 3;

    void StartUp() override {
        Paratroopers::StartUp();
        // The base StartUp has already sent the first plane, so the routine counts from wave 1 and
        // sends two more: with an interval of 3 they leave after 3 and 6 seconds.
        StartRoutine(SendLaterWaves());
    }

    Routine SendLaterWaves() {
        for (int wave = 1; wave < kWaves; ++wave) {
            co_await Seconds(spawnInterval);
            SendAirplane();
        }
    }

    // Runs once for each plane that arrives. The last one arrives two intervals after the first,
    // which must stay below the 8 seconds that the marker remains after its first hit; the default
    // gives 6.
    void HitTarget() override { DropWave(level); }

    float spawnInterval = 3;
};
REGISTER_COMPONENT(AirborneDivision, Paratroopers)

}  // namespace
}  // namespace zq::units
