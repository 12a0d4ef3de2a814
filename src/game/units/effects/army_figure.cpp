/*
 * Draws an army's state on its model. After Attach, Update polls the army's look each frame,
 * swings the head while a turn is pending, switches the auras and picks one tint for the
 * renderers. Flash and Turn only leave a request for Update, whereas FinishTurn acts at once. A
 * separate component drops a new army onto the field.
 */
#include "game/units/effects/army_figure.h"

#include <algorithm>

#include "engine/render/model_renderer.h"
#include "engine/scene/register.h"
#include "game/units/effects/feedback.h"

namespace zq::units {
namespace {

constexpr Color kAttackedColor = Color::Rgb(0x99dffb);
constexpr Color kStunnedColor = Color::Rgb(0x70b8ff);
constexpr float kAttackedFlash = 0.2f;
constexpr float kStunnedFlash = 0.45f;
/// The part of the remaining turn that a head makes in a second.
constexpr float kTurnRate = 14;
/// Auras have radius 1, and stand this far off the army's edge.
constexpr float kAuraMargin = 0.55f;

/// Lets a new army fall the last bit onto the field.
class DropIn final : public Component {
public:
    static void Describe(Fields<DropIn>& fields) {
        fields.Add("height", &DropIn::height);
        fields.Add("landingEffect", &DropIn::landingEffect);
    }

private:
    static constexpr float kFallSeconds = 0.25f;

    // Lifts the model to its full height before the first timed update.
    void Start() override { Update(0); }

    void Update(float seconds) override {
        age += seconds;
        const float fallen = Clamp01(age / kFallSeconds);
        // The square makes the fall speed up: halfway through the time, a height of 1.5 has only
        // come down to 1.125.
        Object().SetLocalPosition(kUp * height * (1 - fallen * fallen));
        if (fallen < 1) return;
        SpawnPooled(landingEffect, Position());
        // Stops further updates, so the landing effect is spawned once.
        SetEnabled(false);
    }

    float height = 1.5f;
    const Template* landingEffect = nullptr;
    float age = 0;
};
REGISTER_COMPONENT(DropIn)

}  // namespace

void PaintForSide(SceneObject& object, PlayerSide side) {
    render::SetTeam(object, side == PlayerSide::player1 ? render::kOwnTeam : render::kOpponentTeam);
}

REGISTER_COMPONENT(ArmyFigure)

void ArmyFigure::Aura::Describe(Fields<Aura>& fields) {
    fields.Add("effect", &Aura::effect).Shorthand();
}

void ArmyFigure::Describe(Fields<ArmyFigure>& fields) {
    fields.Add("body", &ArmyFigure::body).Required();
    fields.Add("shieldAura", &ArmyFigure::shieldAura);
    fields.Add("powerUpAura", &ArmyFigure::powerUpAura);
    fields.Add("stunAura", &ArmyFigure::stunAura);
}

void ArmyFigure::Attach(const IShownArmy& owner) {
    // A bare pointer, read on every update: the owner has to live as long as the figure is
    // updated.
    army = &owner;
    const auto renderers = body->GetComponentsInChildren<render::ModelRenderer>();
    myRenderers.assign(renderers.begin(), renderers.end());
}

void ArmyFigure::Turn(SceneObject& part, std::optional<Vector3> point) {
    // Asking again for the same point does not restart a finished swing, but a change of point
    // does, and so does dropping it.
    isTurning = isTurning || point != aimPoint;
    head = part;
    aimPoint = point;
}

void ArmyFigure::Update(float seconds) {
    if (!army) return;
    // A frame of 0.05 s makes 0.7 of the remaining turn. The cap keeps a long frame from swinging
    // past the goal.
    if (isTurning) Swing(std::min(1.0f, kTurnRate * seconds));

    // A tower has no stun aura: its guards shoot on while it is stopped.
    const ArmyLook look = army->GetLook();
    const bool isStunned = stunAura.effect && look.isStopped;
    Wear(shieldAura, look.isShielded, look.radius);
    Wear(powerUpAura, look.isPoweredUp, look.radius);
    Wear(stunAura, isStunned, look.radius);

    // The flash of a hit goes before the stun's tint, which returns once the flash has run out.
    if (flashSeconds > 0) {
        SetTint(kAttackedColor, kAttackedFlash);
        flashSeconds -= seconds;
    } else if (isStunned) {
        SetTint(kStunnedColor, kStunnedFlash);
    } else {
        SetTint({}, 0);
    }
}

void ArmyFigure::Swing(float part) {
    if (!head) return;
    const Rotation rest = head->Parent()->GetRotation();
    const Rotation goal = aimPoint ? Rotation::Facing(*aimPoint - head->Position()) : rest;
    const Rotation now = head->GetRotation();
    // 0.9995 is the cosine of about 1.8 degrees; closer than that, the head snaps to its goal and
    // the swing ends. A part of 1 ends it at any angle.
    isTurning = part < 1 && Dot(now.forward, goal.forward) < 0.9995f;
    head->SetRotation(isTurning ? Rotation::Blend(now, goal, part) : goal);
}

void ArmyFigure::Wear(Aura& aura, bool isShown, float radius) {
    if (aura.isShown == isShown || !aura.effect) return;
    aura.isShown = isShown;
    if (!aura.object) {
        aura.object = Instantiate(*aura.effect, &Object());
        // Sized once, when the aura is made: a radius of 0.5 gives a scale of 1.05.
        const float scale = radius + kAuraMargin;
        aura.object->SetLocalScale({scale, scale, scale});
    }
    aura.object->SetActive(isShown);
}

void ArmyFigure::SetTint(Color newTint, float flash) {
    // Spares the renderers when nothing changes. Only the colour is compared, so each colour has
    // to keep one flash strength.
    if (tint == newTint) return;
    tint = newTint;
    for (const Ref<render::ModelRenderer>& renderer : myRenderers) {
        if (!renderer) continue;
        renderer->tint = tint;
        renderer->flash = flash;
    }
}

}  // namespace zq::units
