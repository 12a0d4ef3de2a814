/*
 * Fires projectiles from their templates and checks their delay, flight, damage, reuse and
 * landing, and that spent effects return to their pool. Several expectations are exact counts of
 * fixed steps of 0.04 s, so a change in when a bullet or an effect ticks shows up in them.
 */
#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "game/units/effects/feedback.h"
#include "game/units/projectiles/bullet.h"
#include "tests/game/units/field.h"

namespace zq::test {
namespace {

using namespace units;

BulletBase& Launch(std::string_view name, Vector3 from) {
    return BulletBase::Spawn(*GetContent().Find<Template>(name), from);
}

TEST(Bullet, WaitsOutItsDelayAndArrivesTheStepAfterItCameClose) {
    Field field;
    const auto target = field.Dummy(player2, {2, 0, 0});
    const auto shooter = field.Place("Tank", player1, {});
    auto& tank = static_cast<MoveAttackArmy&>(*shooter);
    tank.attackTarget = target;

    BulletBase& bullet = Launch("FastRound", {});
    // At this speed a step covers 5 * 0.04 = 0.2 units. Nine steps after the wait cover at most
    // 1.8 of the 2 units, so the hit comes from being near and not from reaching the point.
    bullet.speed = 5;
    bullet.SetTargetPosition({2, 0, 0}, {&tank, tank.Life()}, Decimal(2, 1));
    field.Step(4);
    EXPECT_EQ(bullet.Position().x, 0);
    EXPECT_EQ(field.RunUntil([&] { return Lost(target) > 0; }), 9);

    // A second hit by the same round must add no damage.
    bullet.HitTarget();
    EXPECT_EQ(Lost(target), tank.damage);
}

TEST(Bullet, ReusedWithinAStepFliesAtItsOwnSpeed) {
    Field field;
    BulletBase& first = Launch("SlowRound", {});
    first.SetTargetPosition({9, 0, 0});
    first.HitTarget();
    BulletBase& second = Launch("SlowRound", {});
    // The hit gives the round back to the pool. Unless the next launch gets that same object, the
    // speed check below says nothing about reuse.
    ASSERT_EQ(&second, &first);
    second.SetTargetPosition({9, 0, 0});

    field.Step();
    EXPECT_FLOAT_EQ(second.Position().x, second.speed * 0.04f);
}

TEST(Projectiles, EveryKindLandsNearOrFarAtAnyFrameRate) {
    // From a height, the near points are beyond the reach of a shell's arc.
    const Vector3 targets[] = {{0, 0, 0}, {0.3f, 0, 0}, {7, 0.5f, -2}};
    Field field;
    for (const Template* source : GetContent().All<Template>()) {
        if (!Inspect(*source).GetComponent<BulletBase>()) continue;
        for (const Vector3 target : targets) {
            // One period is shorter than a fixed step and the other spans more than six, so a shot
            // may move several steps between two frames.
            for (const Micros framePeriod : {10'000, 250'000}) {
                BulletBase& shot = BulletBase::Spawn(*source, {0, 1.7f, 0});
                shot.SetTargetPosition(target);
                field.phone.framePeriod = framePeriod;
                ASSERT_TRUE(field.phone.RunUntil([&] { return !shot.Object().ActiveSelf(); }, 3))
                    << source->name;
                EXPECT_LT(Distance(shot.Position(), target), 1) << source->name;
            }
        }
    }
}

TEST(Projectiles, AGrenadeLeavesTheHandWhenTheAnimationSaysSo) {
    Field field;
    field.Dummy(player2, {3, 0, 0});
    field.Ready("Grenadier", player1, {});
    // Counts the rounds in the whole scene, so nothing else here may shoot; the Dummy has no
    // action.
    const auto inFlight = [] { return SceneRoot().GetComponentsInChildren<BulletBase>().size(); };
    field.Step();
    EXPECT_EQ(inFlight(), 1u) << "only the unseen round";
    field.Step(4);
    EXPECT_EQ(inFlight(), 2u);
}

TEST(EffectControl, APooledEffectComesBackAndAnyOtherGoes) {
    Field field;
    const Template* flash = GetContent().Find<Template>("CannonFlash");
    const Ref pooled = SpawnPooled(flash, {});
    const Ref loose = field.phone.Spawn("CannonFlash");
    // The Ref to the loose effect turns empty once its object is destroyed, while the pooled one
    // is only inactive. The equal step count at the end shows that a reused effect starts its time
    // afresh.
    const int steps = field.RunUntil([&] { return !pooled->ActiveSelf(); });
    EXPECT_FALSE(loose);

    EXPECT_EQ(SpawnPooled(flash, {}), pooled.Get());
    EXPECT_EQ(field.RunUntil([&] { return !pooled->ActiveSelf(); }), steps);
}

}  // namespace
}  // namespace zq::test
