/*
 * Tracks contact with buildings through trigger events, for others to poll through
 * IsColliderWithBuilding. Both handlers go through Note, which sets the flag on entering and
 * clears it on leaving.
 */
#include "engine/physics/collider.h"
#include "engine/scene/register.h"

namespace zq::units {
namespace {

/// Knows whether its collider is touching a building.
class BuildingArmyCollision final : public Component, public physics::ITriggerListener {
public:
    bool IsColliderWithBuilding() const { return isColliderWithBuilding; }

private:
    void OnTriggerEnter(physics::Collider& other) override { Note(other, true, "TriggerEnter:"); }
    void OnTriggerExit(physics::Collider& other) override { Note(other, false, "OnTriggerExit:"); }

    void Note(const physics::Collider& other, bool touches, std::string_view heading) {
        // The tag is read from the collider's object; contacts with anything else leave the flag
        // alone and are not logged.
        if (other.Object().Tag() != "Building") return;
        isColliderWithBuilding = touches;
        Log::Info("{}{}", heading, other.Name());
    }

    bool isColliderWithBuilding = false;
};
REGISTER_COMPONENT(BuildingArmyCollision)

}  // namespace
}  // namespace zq::units
