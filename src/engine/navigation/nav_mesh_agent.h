#pragma once

#include "engine/scene/component.h"

namespace zq::navigation {

/// Walks its object to a destination: round the holes of the surface, round obstacles and past
/// other agents. It moves in every fixed step, after the components, at full speed from the first
/// step on, and never changes the object's y. Where there is no surface all ground is open.
///
/// Whatever else moves the object simply moves the agent.
class NavMeshAgent final : public Component {
public:
    static void Describe(Fields<NavMeshAgent>& fields);

    /// For a point off the surface it walks to the nearest one on it. Does not resume the agent.
    void SetDestination(Vector3 point);
    /// Keeps the destination. A stopped agent holds its ground against those that walk.
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    /// Puts the object on the point of the surface nearest to `point`.
    void Warp(Vector3 point);

    float speed = 1;           ///< Units a second.
    float angularSpeed = 540;  ///< Degrees a second at which it turns into its way; 0 never turns.
    float radius = 0.3f;
    float height = 1;    ///< Agents pass over one another when their heights do not overlap.
    bool flies = false;  ///< Ignores the surface and the obstacles.

private:
    friend class Crowd;

    void OnEnable() override;
    void OnDisable() override;

    Vector3 destination;
    bool hasDestination = false;
    bool isStopped = false;
};

/// A round thing that walking agents go round for as long as it is active, such as a building. An
/// agent whose destination lies inside walks up to it instead, until its centre is at the rim.
class NavMeshObstacle final : public Component {
public:
    static void Describe(Fields<NavMeshObstacle>& fields);

    float radius = 1;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Says whether this phone's world is the room master's turned by half a turn. Path-finding is not
/// symmetric, so both phones do it in the master's frame. Call it before the first agent is made.
void SetMirrored(bool mirrored);

/// The point of the active surface nearest to `point`, with its y; without a surface, `point`.
Vector3 SamplePosition(Vector3 point);

}  // namespace zq::navigation
