/*
 * Builds tiny scenes from text and checks the layout, drawing and switching helpers against exact
 * sizes, scales, points and states. Most cases need no more than a spawn and one frame, one press
 * or one action.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/model_renderer.h"
#include "engine/render/stamp_renderers.h"
#include "engine/ui/rect.h"
#include "game/framework/draw_circle.h"
#include "tests/support/driver.h"

namespace zq::framework {
namespace {

TEST(AutoAdjustHeight, FitsEachKindOfContainer) {
    const std::string children =
        "children: {A: {Rect: 50}, B: {Rect: 30}, C: {Rect: 20}, D: {Rect: 99, active: false}}";
    // D is inactive and never counts. The plain kind adds 50 + 30 + 20 + 5 = 105. The grid puts
    // three children into two rows, and spacing follows the last row too: 2 × (40 + 10) + 2 × 3 =
    // 106. The column does likewise for its children: 100 + 3 × 10 + 6 = 136. Without children
    // only the padding is left, 6.
    const std::pair<std::string, float> cases[] = {
        {"AutoAdjustHeight: {extendHeight: 5}, " + children, 105},
        {"AutoAdjustHeightGridLayout: {}, Grid: {columns: 2, cell: 40, spacing: 10, padding: 3}, " +
             children,
         106},
        {"AutoAdjustHeightVerticalLayout: {}, Column: {spacing: 10, padding: 3}, " + children, 136},
        {"AutoAdjustHeightVerticalLayout: {}, Column: {spacing: 10, padding: 3}", 6},
    };
    for (const auto& [yaml, height] : cases) {
        test::TestApp phone(test::ContentOf("List: {Rect: 500, " + yaml + "}"));
        const auto* rect = phone.Spawn("List").GetComponent<ui::Rect>();
        phone.RunFrame();
        EXPECT_EQ(rect->GetSize(), (Vector2{500, height})) << yaml;
    }
}

TEST(ButtonPressEffect, ShrinksUnderTheFingerUnlessItsButtonIsDisabled) {
    for (const bool enabled : {true, false}) {
        // Doubled braces are literal braces to fmt; the single pair takes the flag.
        test::TestApp phone(test::ContentOf(fmt::format(
            "Go: {{Canvas: 0, scale: 2, Button: {{enabled: {}}}, ButtonPressEffect: {{}}}}",
            enabled)));
        const SceneObject& button = phone.Spawn("Go");
        test::Driver player(phone);
        player.Press({100, 100});
        // The effect works on the object's own scale: 2 × 0.9 = 1.8. Release must restore exactly
        // 2.
        EXPECT_FLOAT_EQ(button.LocalScale().x, enabled ? 1.8f : 2);
        player.Release();
        EXPECT_EQ(button.LocalScale().x, 2);
    }
}

TEST(DrawCircle, ClosesItsEllipseAndFollowsItsValues) {
    test::TestApp phone(test::ContentOf(
        "Ring: {LineRenderer: {}, DrawCircle: {segments: 4, horizRadius: 2, vertRadius: 1}}"));
    const SceneObject& ring = phone.Spawn("Ring");
    // A reference, so the check after the next frame sees the redrawn points.
    const auto& points = ring.GetComponent<render::LineRenderer>()->points;
    // Four segments need five points, because the last repeats the first to close the line.
    EXPECT_EQ(points, (std::vector<Vector3>{{0, 1}, {2, 0}, {0, -1}, {-2, 0}, {0, 1}}));

    // The new axis is picked up by the next frame; the second point turns from {2, 0, 0} to {0, 0,
    // 2}.
    ring.GetComponent<DrawCircle>()->_axis = DrawCircle::Axis::Y;
    phone.RunFrame();
    EXPECT_EQ(points[1], (Vector3{0, 0, 2}));
}

TEST(SceneTools, TheSecondListWinsAndOnlyActiveCollidersAreTurnedOff) {
    test::TestApp phone(test::ContentOf(R"(
        Scene:
          ResetGameScene: {inactiveGameObjects: [Shown], activeGameObjects: [Shown]}
          GameObjectStateManager: {enableGameObjects: [Hidden], disableGameObjects: [Hidden]}
          TurnOffAllColliderInChildGameObjects: {}
          children: {Shown: {BoxCollider: {}}, Hidden: {BoxCollider: {}}})"));
    const SceneObject& scene = phone.Spawn("Scene");
    // The lists have been applied by now, so Hidden is already inactive and its collider keeps its
    // state.
    Action::Find(scene, "TurnOff")();
    EXPECT_TRUE(scene.Child(0).ActiveSelf());
    EXPECT_FALSE(scene.Child(1).ActiveSelf());
    EXPECT_FALSE(scene.Child(0).GetComponent<physics::Collider>()->Enabled());
    EXPECT_TRUE(scene.Child(1).GetComponent<physics::Collider>()->Enabled());
}

TEST(BatchChangeMaterial, SwapsEachOfTwoLooksOnceAndOnlyOnWhatIsShown) {
    // The first replacement is also the second thing to look for. The root must stop at StarLock
    // and not go on to GemLock.
    test::TestApp phone(test::GameContentWith(R"(
        TestHoard:
          BatchChangeMaterial:
            {material1: Keyhole, material1_replace: StarLock,
             material2: StarLock, material2_replace: GemLock}
          ModelRenderer: Keyhole
          children:
            Second: {ModelRenderer: StarLock}
            Other: {ModelRenderer: Studs}
            Hidden: {ModelRenderer: Keyhole, active: false})"));
    const SceneObject& hoard = phone.Spawn("TestHoard");
    Action::Find(hoard, "ChangeMaterial")();

    std::vector<std::string> models;
    // The true includes inactive children; without it, Hidden could not be seen to have kept its
    // model.
    for (const auto* renderer : hoard.GetComponentsInChildren<render::ModelRenderer>(true)) {
        models.push_back(renderer->GetModel()->name);
    }
    EXPECT_EQ(models, (std::vector<std::string>{"StarLock", "GemLock", "Studs", "Keyhole"}));
}

}  // namespace
}  // namespace zq::framework
