/*
 * Flies a star from a fallen tower to a counter on the canvas. SpawnStar places it over the tower,
 * and it waits there until its animation calls StartMoving. Update then carries it to the counter
 * of the side that lost the tower, and its arrival event adds one to that counter before the star
 * destroys itself.
 */
#include "game/units/bars/star_collector.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/units/bars/world_anchor.h"

namespace zq::units {
namespace {

/// Waits where the tower stood until its animation lets it go, and then flies to its counter.
class MainTowerStar final : public Component {
public:
    static void Describe(Fields<MainTowerStar>& fields) {
        fields.Add("speed", &MainTowerStar::speed);
        fields.Add("minDistance", &MainTowerStar::minDistance);
        fields.Action("StartMoving", &MainTowerStar::StartMoving);
        fields.Needs<ui::Rect>();
    }

    void SetDestination(Vector2 point) { destination = point; }
    void StartMoving() { isStartMoving = true; }

    Event<> OnArriveDestination;

private:
    void Update(float seconds) override {
        if (!isStartMoving) return;
        Vector2& position = GetComponent<ui::Rect>()->at;
        // At the default speed of 1000, a frame of 0.02 s covers up to 20 canvas units.
        position = MoveTowards(position, destination, speed * seconds);
        if ((destination - position).Length() >= minDistance) return;
        // Cleared before the event goes out, so that a further Update could not count the same
        // star twice.
        isStartMoving = false;
        OnArriveDestination.Raise();
        Destroy(Object());
    }

    float speed = 1000;
    float minDistance = 1;
    Vector2 destination;
    bool isStartMoving = false;
};
REGISTER_COMPONENT(MainTowerStar)

}  // namespace

REGISTER_COMPONENT(PlayerStarControll)
REGISTER_COMPONENT(StarCollector)

void PlayerStarControll::Describe(Fields<PlayerStarControll>& fields) {
    fields.Add("starCountText", &PlayerStarControll::starCountText).Required();
    fields.Add("starTransform", &PlayerStarControll::starTransform).Required();
    fields.Add("animator", &PlayerStarControll::animator).Required();
}

void PlayerStarControll::Start() { starCountText->SetNumber(starCount); }

void PlayerStarControll::AddOneStar() {
    starCountText->SetNumber(++starCount);
    animator->SetTrigger("Collect");
}

Vector2 PlayerStarControll::GetStarImagePosition() const {
    const Vector2 pixels = ui::Locate(*starTransform).ScreenBox().Centre();
    // Moves the origin to the middle of the screen, as ProjectToCanvas does, so that a star's
    // start and goal share one system. With 1080 x 1920 pixels and 2 pixels a unit, (940, 1760)
    // becomes (200, 400).
    return (pixels - ui::ScreenSize() / 2) / ui::PixelsPerUnit();
}

void StarCollector::Describe(Fields<StarCollector>& fields) {
    fields.Add("starPrefab", &StarCollector::starPrefab).Required();
    fields.Add("player1StarControll", &StarCollector::player1StarControll).Required();
    fields.Add("player2StarControll", &StarCollector::player2StarControll).Required();
}

void StarCollector::SpawnStar(Vector3 worldPosition, PlayerSide side) {
    const Ref star(Instantiate(*starPrefab, &Object()).GetComponent<MainTowerStar>());
    star->GetComponent<ui::Rect>()->at = ProjectToCanvas(worldPosition);

    const bool isOwnLoss = side == PlayerSide::player1;
    star->OnArriveDestination.Subscribe(
        *this, isOwnLoss ? &StarCollector::Player1AddOneStar : &StarCollector::Player2AddOneStar);
    // The goal is read once, here; a counter that moves later is not followed.
    star->SetDestination(
        (isOwnLoss ? player1StarControll : player2StarControll)->GetStarImagePosition());
}

}  // namespace zq::units
