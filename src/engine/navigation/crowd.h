#pragma once

#include <algorithm>
#include <optional>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/app.h"

namespace zq::navigation {

/// Moves all agents of one App, in the order in which they were enabled. Every `Vector2` here is x
/// and z in the room master's frame, so that both phones do the very same arithmetic. This is the
/// engine's side of the navigation components; the game does not use it.
class Crowd final : public System {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Navigation;

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    void Add(NavMeshSurface& added);
    void Remove(NavMeshSurface& removed);

    void SetMirrored(bool isMirrored) { mirrored = isMirrored; }
    Vector3 Sample(Vector3 point) const;

    void FixedStep() override;

private:
    struct Route {
        Vector2 destination;
        Place goal;      ///< The walkable place nearest to the destination.
        Vector2 corner;  ///< What the agent heads for while the goal is out of sight.
        int stepsToNextSearch = 0;
    };
    struct Walker {
        NavMeshAgent* agent;
        std::optional<Route> route;
        bool isPlaced = false;
        Place place;
        Vector3 shownAt;  ///< Where the object stood after the last step, in this phone's frame.
        Vector2 stride;   ///< The move that it would make if it were alone.
        Vector2 push;     ///< What its neighbours add to that.
    };
    /// What the search for neighbours reads of a walker, packed together.
    struct Body {
        float lowEdge;  ///< Along z.
        int walker;
        Vector2 point;
        float radius, bottom, top;
        bool isWalking;
    };
    struct Disc {
        NavMeshObstacle* obstacle;
        Vector2 center;
        float radius;
        /// The most distance that agents keep from it: no more than lets them through every gap
        /// beside it, so that none is ever caught in a corner.
        float berth;
        Vector2 wallward;  ///< Toward the edge of the surface, when it stands against one.

        float RimFor(const NavMeshAgent& agent) const {
            return radius + std::min(agent.radius, berth);
        }
    };

    Vector2 ToMaster(Vector3 point) const;
    Vector3 FromMaster(Vector2 point, float y) const;
    const NavMesh* MeshOf(const Walker& walker) const;
    Place Locate(const Walker& walker, Vector2 point) const;
    void ForgetPlaces();
    void FollowObstacles();
    void Survey(Disc& disc) const;

    void FollowObject(Walker& walker) const;
    Vector2 Waypoint(Walker& walker) const;
    Vector2 Stride(Walker& walker) const;
    Vector2 RoundObstacles(const Walker& walker, Vector2 heading, float distance) const;
    void PushApart();
    void Part(const Body& one, const Body& other);
    void GiveWay(const Body& own, const Body& other, Vector2 away, float overlap);
    Vector2 OutOfObstacles(const Walker& walker, Vector2 point) const;
    void Move(Walker& walker) const;
    void Turn(const Walker& walker) const;

    bool mirrored = false;
    bool areDiscsSurveyed = false;
    NavMeshSurface* surface = nullptr;
    std::optional<NavMesh> mesh;
    std::vector<Walker> walkers;
    std::vector<Body> bodies;
    std::vector<Disc> discs;
};

}  // namespace zq::navigation
