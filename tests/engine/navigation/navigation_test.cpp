/*
 * Sends agents over one walled field with three square holes and checks where they end up, how
 * long they take and what they avoid. Field loads the templates and spawns the ground; Put places
 * an object, and Send also gives an agent its goal. Time then passes through RunFor or RunUntil.
 * Agents move at 2 units a second, so the limits in seconds also bound the length of a route.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/template.h"
#include "tests/support/test_app.h"

namespace zq::navigation {
namespace {

// The middle hole reaches to z = 1.5 and the outer ones begin at 3.35, so the ways past them are
// the two lanes in between. Only 0.15 is left between an outer hole and the wall.
constexpr const char* kTemplates = R"(
Ground:
  NavMeshSurface:
    outline: [[-11, -1], [-11, 1], [-7, 6.5], [7, 6.5], [11, 1], [11, -1], [7, -6.5], [-7, -6.5]]
    holes: [{size: 3}, {center: [0, 4.85], size: 3}, {center: [0, -4.85], size: 3}]
Walker: {NavMeshAgent: {speed: 2}}
Flyer: {NavMeshAgent: {speed: 2, flies: true}}
Tower: {NavMeshObstacle: 1}
)";

struct Field : test::TestApp {
    Field() : TestApp(test::ContentOf(kTemplates)) { Spawn("Ground"); }

    SceneObject& Put(std::string_view name, Vector3 position) {
        SceneObject& object = Spawn(name);
        object.SetPosition(position);
        return object;
    }
    NavMeshAgent& Send(std::string_view name, Vector3 from, Vector3 to) {
        NavMeshAgent& agent = *Put(name, from).GetComponent<NavMeshAgent>();
        agent.SetDestination(to);
        return agent;
    }
};

TEST(Navigation, AnAgentWalksStraightAtItsSpeedUntilStopped) {
    Field field;
    NavMeshAgent& agent = field.Send("Walker", {-8, 0.5f, 2.4f}, {2, 0, 2.4f});

    // Two seconds at speed 2 cover 4 units, from x = -8 to -4. The height of 0.5 is the agent's
    // own and stays, though the goal lies at 0.
    field.RunFor(2);
    agent.Stop();
    field.RunFor(1);
    EXPECT_LT(Distance(agent.Position(), {-4, 0.5f, 2.4f}), 1e-3f);
    EXPECT_LT(Distance(agent.Object().Forward(), {1, 0, 0}), 1e-3f);

    // Resume needs no new destination: the remaining 6 units take 3 of these 4 seconds.
    agent.Resume();
    field.RunFor(4);
    EXPECT_LT(Distance(agent.Position(), {2, 0.5f, 2.4f}), 1e-3f);
}

TEST(Navigation, AgentsTakeAShortWayRoundHolesAndObstacles) {
    // The step of 0.25 is exact in binary, so the sweep does reach 5.5.
    for (float z = -5.5f; z <= 5.5f; z += 0.25f) {
        SCOPED_TRACE(z);
        Field field;
        const Vector3 tower = field.Put("Tower", {-4, 0, 3.5f}).Position();
        // The wall is just 1.1 from this tower's centre, less than the 1.2 an agent must keep, so
        // there is no passing behind it.
        const Vector3 againstTheWall = field.Put("Tower", {-4, 0, -5.4f}).Position();
        const Vector3 goal{6, 0, z};
        const NavMeshAgent& agent = field.Send("Walker", {-7, 0, z}, goal);

        EXPECT_TRUE(field.RunUntil(
            [&] {
                // The condition also serves as a check along the way: outside the middle hole and
                // clear of both towers. A straight walk of 13 units takes 6.5 s, so the limit of
                // 8.5 s allows a detour of 4 units.
                const Vector3 at = agent.Position();
                EXPECT_FALSE(std::abs(at.x) < 1.5f && std::abs(at.z) < 1.5f);
                EXPECT_GT(std::min(Distance(at, tower), Distance(at, againstTheWall)), 1.2f);
                return Distance(at, goal) < 0.01f;
            },
            8.5f));
    }
}

TEST(Navigation, NoAgentIsCaughtBetweenObstaclesOrBehindOneAtTheFieldsEnd) {
    for (const float radius : {0.3f, 0.8f}) {
        for (float z = -1; z <= 1; z += 0.25f) {
            SCOPED_TRACE(z);
            Field field;
            // The last two centres are 2.1 apart and an obstacle is 1 in radius, so a gap of 0.1
            // invites an agent that can't fit. The first tower stands close to where the agent
            // starts, at the narrow end of the field.
            for (const Vector3 place : {Vector3{-9, 0, 0}, {-5, 0, 1.05f}, {-5, 0, -1.05f}}) {
                field.Put("Tower", place);
            }
            const Vector3 goal{-2.2f, 0, z / 2};
            NavMeshAgent& agent = field.Send("Walker", {-10.6f, 0, z}, goal);
            // Set before any frame runs, so the whole route is walked with this radius.
            agent.radius = radius;

            EXPECT_TRUE(
                field.RunUntil([&] { return Distance(agent.Position(), goal) < 0.01f; }, 7));
        }
    }
}

TEST(Navigation, FlyersCrossEverything) {
    Field field;
    field.Put("Tower", {-3, 0, 0});
    field.Put("Walker", {-4.5f, 0, 0});
    const NavMeshAgent& flyer = field.Send("Flyer", {-6, 2, 0}, {6, 0, 0});

    field.RunFor(3);

    // After 6 units the flyer is over the middle hole, having passed the tower and the walker in a
    // straight line at its own height.
    EXPECT_LT(Distance(flyer.Position(), {0, 2, 0}), 1e-3f);
}

TEST(Navigation, AnAgentWalksUpToAnObstacleThatIsItsGoal) {
    Field field;
    const Vector3 tower = field.Put("Tower", {7, 0, 0}).Position();
    const NavMeshAgent& agent = field.Send("Walker", {3, 0, 1}, tower);

    field.RunFor(4);

    // The goal is the tower's centre, which can't be reached, so the agent halts at its rim.
    EXPECT_NEAR(Distance(agent.Position(), tower), 1, 0.01f);
}

TEST(Navigation, PointsOffTheSurfaceGoToTheNearestOnIt) {
    Field field;
    // A point on the surface comes back unchanged, height included. The others land about 0.25
    // inside the edge: 1.5 + 0.25 beside the hole, and 11 - 0.25 at the end of the field.
    EXPECT_EQ(SamplePosition({-5, 1, 2}), (Vector3{-5, 1, 2}));
    EXPECT_LT(Distance(SamplePosition({-1, 0, 0.2f}), {-1.75f, 0, 0.2f}), 0.13f);
    EXPECT_LT(Distance(SamplePosition({60, 0, 0}), {10.75f, 0, 0}), 0.13f);
}

TEST(Navigation, AgentsOnOneSpotPartAndWalkersPassThoseThatStand) {
    Field field;
    std::vector<SceneObject*> standing;
    for (int i = 0; i < 5; ++i) standing.push_back(&field.Put("Walker", {5, 0, 0}));
    field.RunFor(3);
    // Taken once the five have parted, so that it can show that the walker doesn't push the first
    // of them aside.
    const Vector3 before = standing[0]->Position();
    for (int i = 1; i < 5; ++i) EXPECT_GT(Distance(before, standing[i]->Position()), 0.55f);

    const NavMeshAgent& walker = field.Send("Walker", {3, 0, 0}, {8, 0, 0});
    field.RunFor(4);

    EXPECT_LT(Distance(walker.Position(), {8, 0, 0}), 0.01f);
    EXPECT_LT(Distance(standing[0]->Position(), before), 0.01f);
}

TEST(Navigation, TheOtherPhoneSeesTheExactMirror) {
    const auto play = [](bool mirrored) {
        // Applied to the places going in and again to the results coming out, so both plays are
        // compared as one player sees them.
        const auto seen = [&](Vector3 v) { return mirrored ? v.Mirrored() : v; };
        Field field;
        SetMirrored(mirrored);
        Random random(7);
        // Whole numbers, so that there are ties to break.
        const auto anywhere = [&] {
            return seen({float(random.Range(-10, 11)), 0, float(random.Range(-6, 7))});
        };
        for (int i = 0; i < 4; ++i) field.Put("Tower", anywhere());
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 80; ++i) {
            const Vector3 from = anywhere();
            agents.push_back(&field.Send("Walker", from, anywhere()));
            // The starting direction has to be mirrored too, since the final Forward is compared.
            agents.back()->Object().SetRotation(Rotation::Yaw(mirrored ? -90 : 90));
        }
        field.RunFor(10);

        std::vector<Vector3> result;
        for (const NavMeshAgent* agent : agents) {
            result.push_back(seen(agent->Position()));
            result.push_back(seen(agent->Object().Forward()));
        }
        return result;
    };

    // Exact equality, without tolerance: the slightest difference in rounding or in breaking a tie
    // fails.
    EXPECT_TRUE(play(false) == play(true));
}

}  // namespace
}  // namespace zq::navigation
