/*
 * Checks trigger events, ray casts, shape overlap and the flight of thrown bodies. The first,
 * second and last spawn objects from shared templates and look at what a listener, a ray or a
 * position shows; overlap is tested on bare shapes without an app.
 */
#include <gmock/gmock.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape.h"
#include "engine/scene/register.h"
#include "tests/support/test_app.h"

namespace zq::physics {
namespace {

// Keeps enters and exits in one list, so their order across colliders can be checked as well.
class Feeler final : public Component, public ITriggerListener {
public:
    void OnTriggerEnter(Collider& other) override { felt.push_back("+" + other.Object().Tag()); }
    void OnTriggerExit(Collider& other) override { felt.push_back("-" + other.Object().Tag()); }

    std::vector<std::string> felt;
};
REGISTER_COMPONENT(Feeler)

constexpr const char* kTemplates = R"(
Floor: {tag: floor, position: [0, -3, 0], BoxCollider: {size: [40, 0, 40]}}
Crate: {tag: crate, position: [3, 0, 0], scale: 2, BoxCollider: {}}
Ball: {tag: ball, position: [6, 0, 0], SphereCollider: {radius: 1}}
Ghost: {position: [3, 4, 0], SphereCollider: {blocksRays: false}}
Probe: {SphereCollider: {radius: 0.25}, Feeler: {}, Rigidbody: {velocity: [5, 0, 0], useGravity: false}}
Shell: {Rigidbody: {velocity: [3, 9.81, 0]}}
)";

TEST(Physics, AListenerHearsOnceOfEachColliderThatItPasses) {
    test::TestApp phone(test::ContentOf(kTemplates));
    phone.Spawn("Ball");
    phone.Spawn("Crate");
    // Stands on the same spot as the first crate, so a disabled collider that was still felt would
    // double the crate's entries.
    phone.Spawn("Crate").GetComponent<Collider>()->SetEnabled(false);
    const Feeler& feeler = *phone.Spawn("Probe").GetComponent<Feeler>();

    phone.RunFor(2);

    // In 2 s the probe goes from x = 0 to 10. With its radius of 0.25 it touches the crate from
    // 1.75 to 4.25 and the ball from 4.75 to 7.25, so it leaves one before it meets the other.
    EXPECT_THAT(feeler.felt, testing::ElementsAre("+crate", "-crate", "+ball", "-ball"));
}

TEST(Physics, ARayHitsTheFirstColliderAheadOfIt) {
    test::TestApp phone(test::ContentOf(kTemplates));
    for (const char* name : {"Floor", "Crate", "Ball", "Ghost"}) phone.Spawn(name);
    // The first ray goes through Ghost, which doesn't block rays. The third is 0.9 off the ball's
    // centre on both axes, about 1.27 in all: inside its bounding box but outside its radius of 1.
    // The last starts within the crate and must not hit it.
    const struct {
        Vector3 from;
        const char* tag;
        float y;
    } cases[] = {{{3, 9, 0}, "crate", 1},
                 {{6, 9, 0}, "ball", 1},
                 {{6.9f, 9, 0.9f}, "floor", -3},
                 {{3, 0, 0}, "floor", -3}};

    for (const auto& [from, tag, y] : cases) {
        const auto hit = Raycast({from, -kUp});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->Object().Tag(), tag);
        EXPECT_EQ(hit->point, from.WithY(y));
    }
    EXPECT_FALSE(Raycast({{3, 9, 0}, kUp}));
}

TEST(Physics, TurnedBoxesTouchOnlyWhereTheirVolumesDo) {
    // The sizes are half extents: the plank reaches 3 along the diagonal, and the cube at (2, 2)
    // is 2.83 out. The cube at (1, -1) lies within the plank's axis-aligned bounds but 1.41 to the
    // side of it.
    const Shape plank = Shape::Box({}, Rotation::Yaw(45), {0.1f, 1, 3});
    const auto cubeAt = [](Vector3 center) { return Shape::Box(center, {}, {0.5f, 0.5f, 0.5f}); };

    EXPECT_TRUE(plank.Touches(cubeAt({2, 0, 2})));
    EXPECT_FALSE(plank.Touches(cubeAt({1, 0, -1})));
    // This centre is 0.35 from the plank's middle line, within 0.1 + 0.3; the next is 0.49 away.
    EXPECT_TRUE(Shape::Sphere({1, 0, 1.5f}, 0.3f).Touches(plank));
    EXPECT_FALSE(Shape::Sphere({1, 0, 1.7f}, 0.3f).Touches(plank));
}

TEST(Physics, AThrownBodyLandsWhereTheParabolaSays) {
    test::TestApp phone(test::ContentOf(kTemplates));
    const SceneObject& shell = phone.Spawn("Shell");

    phone.RunFor(2);

    // Height is 9.81 * 2 - 9.81 * 4 / 2 = 0 after 2 s. Plain Euler steps would miss by 9.81 times
    // the step length, far more than the tolerance at usual steps.
    EXPECT_LT(Distance(shell.Position(), {6, 0, 0}), 1e-3f);
}

}  // namespace
}  // namespace zq::physics
