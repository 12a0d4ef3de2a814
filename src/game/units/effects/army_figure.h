#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "game/units/player_side.h"

namespace zq::render {
class ModelRenderer;
}

namespace zq::units {

/// Gives all models at and below the object the colour of the side.
void PaintForSide(SceneObject& object, PlayerSide side);

/// What a figure shows of its army.
struct ArmyLook {
    bool isStopped = false;  ///< By a stun or a hold, while the match goes on.
    bool isShielded = false;
    bool isPoweredUp = false;
    float radius = 0;
};

/// The army as its figure sees it. It is asked anew every frame.
class IShownArmy {
public:
    virtual ArmyLook GetLook() const = 0;

protected:
    ~IShownArmy() = default;
};

/// How an army's state shows on its model: the flash of a hit, the head that swings to its target,
/// the shield's bubble, the sparks of a stun. It only reads the army, and no rule reads it.
class ArmyFigure final : public Component {
public:
    static void Describe(Fields<ArmyFigure>& fields);

    /// The army has started.
    void Attach(const IShownArmy& owner);
    void Flash() { flashSeconds = kFlashSeconds; }

    /// Swings `part` round to face the point, or with none back to rest.
    void Turn(SceneObject& part, std::optional<Vector3> point);
    /// Ends the swing at once, so that a shot leaves the barrel the right way.
    void FinishTurn() { Swing(1); }

private:
    static constexpr float kFlashSeconds = 0.1f;

    /// An effect that is worn for as long as some state lasts, made when it is first needed.
    struct Aura {
        static void Describe(Fields<Aura>& fields);

        const Template* effect = nullptr;
        Ref<SceneObject> object;
        bool isShown = false;
    };

    void Update(float seconds) override;
    void Swing(float part);
    void Wear(Aura& aura, bool isShown, float radius);
    void SetTint(Color newTint, float flash);

    Ref<SceneObject> body;
    Aura shieldAura;
    Aura powerUpAura;
    Aura stunAura;

    const IShownArmy* army = nullptr;
    std::vector<Ref<render::ModelRenderer>> myRenderers;
    Color tint;
    float flashSeconds = 0;
    Ref<SceneObject> head;
    std::optional<Vector3> aimPoint;
    bool isTurning = false;
};

}  // namespace zq::units
