#include "engine/navigation/crowd.h"

#include <algorithm>
#include <utility>

namespace zq::navigation {
namespace {

constexpr int kStepsBetweenSearches = 12;
/// Within this of its corner an agent searches in every step, so that it turns as soon as it can.
constexpr float kNearCorner = 0.75f;
/// How far from an obstacle's rim an agent begins to go round it.
constexpr float kObstacleForesight = 0.75f;
/// The width of the way that agents' centres keep open through a gap.
constexpr float kNarrowestWay = 0.1f;
/// More than any agent's radius.
constexpr float kWidestBerth = 1.2f;
constexpr int kSurveyDegrees = 15;
/// Units a step at which an agent leaves an obstacle that it finds itself in.
constexpr float kEvictionStep = 0.1f;
/// The part of an overlap of two agents that one step undoes.
constexpr float kStiffness = 0.5f;
/// Units a step at which standing agents that overlap make room.
constexpr float kShuffleStep = 0.03f;
/// As parts of the stride. A push is weaker than the stride, so no crowd holds an agent for good.
constexpr float kStrongestPush = 0.85f;
constexpr float kSidestep = 0.8f;
constexpr float kTiny = 1e-4f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
Vector2 LeftOf(Vector2 v) { return {-v.y, v.x}; }
/// 1 when `v` points to the left of `heading` or along it, else -1.
float SideOf(Vector2 heading, Vector2 v) { return Dot(LeftOf(heading), v) >= 0 ? 1 : -1; }
Vector2 Turned(Vector2 v, float cosine, float sine) { return v * cosine + LeftOf(v) * sine; }
Vector2 AtMost(Vector2 v, float length) { return MoveTowards(Vector2{}, v, length); }

/// A direction for parting two things on one spot, different for neighbouring numbers.
Vector2 AnyDirection(int number) {
    const float degrees = 137.5f * float(number);
    return {CosDegrees(degrees), SinDegrees(degrees)};
}

}  // namespace

void Crowd::Add(NavMeshAgent& agent) {
    walkers.push_back({&agent});
    bodies.reserve(walkers.capacity());
}

void Crowd::Remove(NavMeshAgent& agent) {
    std::erase_if(walkers, [&](const Walker& walker) { return walker.agent == &agent; });
}

void Crowd::Add(NavMeshObstacle& obstacle) { discs.push_back({&obstacle}); }

void Crowd::Remove(NavMeshObstacle& obstacle) {
    std::erase_if(discs, [&](const Disc& disc) { return disc.obstacle == &obstacle; });
    areDiscsSurveyed = false;
}

void Crowd::Add(NavMeshSurface& added) {
    surface = &added;
    ForgetPlaces();
    mesh.emplace(added);
}

void Crowd::Remove(NavMeshSurface& removed) {
    if (surface != &removed) return;
    surface = nullptr;
    ForgetPlaces();
    mesh.reset();
}

void Crowd::ForgetPlaces() {
    for (Walker& walker : walkers) walker = {walker.agent};
    areDiscsSurveyed = false;
}

void Crowd::FollowObstacles() {
    for (Disc& disc : discs) {
        const Vector2 center = ToMaster(disc.obstacle->Position());
        if (center != disc.center || disc.obstacle->radius != disc.radius) areDiscsSurveyed = false;
        disc.center = center;
        disc.radius = disc.obstacle->radius;
    }
    if (std::exchange(areDiscsSurveyed, true)) return;
    for (Disc& disc : discs) Survey(disc);
}

void Crowd::Survey(Disc& disc) const {
    disc.berth = kWidestBerth;
    disc.wallward = {};
    for (int degrees = 0; mesh && degrees < 360; degrees += kSurveyDegrees) {
        const Vector2 way{CosDegrees(float(degrees)), SinDegrees(float(degrees))};
        const Vector2 probe = disc.center + way * (disc.radius + kWidestBerth);
        const Vector2 edge = mesh->Nearest(probe).point;
        if ((edge - probe).Length() < kTiny) continue;
        const float room = (edge - disc.center).Length() - disc.radius - kNarrowestWay;
        disc.berth = std::min(disc.berth, room);
        if (room < 0) disc.wallward += way;
    }
    // With no way past it on that side, there is none to keep open.
    if (disc.berth < 0) disc.berth = kWidestBerth;

    for (const Disc& other : discs) {
        if (&other == &disc) continue;
        const float gap = (other.center - disc.center).Length() - other.radius - disc.radius;
        disc.berth = std::min(disc.berth, std::max((gap - kNarrowestWay) / 2, -disc.radius / 2));
    }
}

Vector3 Crowd::Sample(Vector3 point) const {
    return mesh ? FromMaster(mesh->Nearest(ToMaster(point)).point, point.y) : point;
}

Vector2 Crowd::ToMaster(Vector3 point) const {
    if (mirrored) point = point.Mirrored();
    // Adding zero turns -0 into 0, the one value that the phones may hold differently.
    return {point.x + 0.0f, point.z + 0.0f};
}

Vector3 Crowd::FromMaster(Vector2 point, float y) const {
    const Vector3 inMasterFrame{point.x, y, point.y};
    return mirrored ? inMasterFrame.Mirrored() : inMasterFrame;
}

const NavMesh* Crowd::MeshOf(const Walker& walker) const {
    return mesh && !walker.agent->flies ? &*mesh : nullptr;
}

Place Crowd::Locate(const Walker& walker, Vector2 point) const {
    const NavMesh* ground = MeshOf(walker);
    return ground ? ground->Nearest(point) : Place{point};
}

// All decide from where all stood before the step, and only then do they move.
void Crowd::FixedStep() {
    if (walkers.empty()) return;
    FollowObstacles();
    for (Walker& walker : walkers) {
        FollowObject(walker);
        walker.stride = Stride(walker);
    }
    PushApart();
    for (Walker& walker : walkers) {
        Move(walker);
        Turn(walker);
    }
}

void Crowd::FollowObject(Walker& walker) const {
    const Vector3 position = walker.agent->Position();
    if (walker.isPlaced && position == walker.shownAt) return;
    walker.place = Locate(walker, ToMaster(position));
    walker.shownAt = position;
    walker.isPlaced = true;
    walker.route.reset();
}

Vector2 Crowd::Waypoint(Walker& walker) const {
    const Vector2 destination = ToMaster(walker.agent->destination);
    if (!walker.route || (walker.route->destination - destination).Length() > 1) {
        walker.route = Route{destination, Locate(walker, destination)};
    } else if (walker.route->destination != destination) {
        walker.route->destination = destination;
        walker.route->goal = Locate(walker, destination);
    }

    Route& route = *walker.route;
    const NavMesh* ground = MeshOf(walker);
    if (!ground || ground->Sees(walker.place, route.goal.point)) {
        route.stepsToNextSearch = 0;
        return route.goal.point;
    }
    const bool nearCorner = (route.corner - walker.place.point).Length() < kNearCorner;
    if (--route.stepsToNextSearch <= 0 || nearCorner) {
        route.corner = ground->NextCorner(walker.place, route.goal);
        route.stepsToNextSearch = kStepsBetweenSearches;
    }
    return route.corner;
}

Vector2 Crowd::Stride(Walker& walker) const {
    const NavMeshAgent& agent = *walker.agent;
    if (agent.isStopped || !agent.hasDestination) return {};

    const Vector2 way = Waypoint(walker) - walker.place.point;
    const float distance = way.Length();
    if (distance < kTiny) return {};
    const Vector2 heading =
        agent.flies ? way / distance : RoundObstacles(walker, way / distance, distance);
    return heading * std::min(distance, agent.speed * Time::kFixedSeconds);
}

// Heads along a tangent of the nearest obstacle in the way.
Vector2 Crowd::RoundObstacles(const Walker& walker, Vector2 heading, float distance) const {
    const Disc* nearest = nullptr;
    float nearestGap = kObstacleForesight;
    for (const Disc& disc : discs) {
        const Vector2 offset = disc.center - walker.place.point;
        const float rim = disc.RimFor(*walker.agent);
        const float ahead = Dot(offset, heading);
        if (ahead <= 0 || std::abs(Dot(offset, LeftOf(heading))) >= rim) continue;
        const float gap = offset.Length() - rim;
        if (gap >= nearestGap || gap > distance) continue;
        if ((walker.route->goal.point - disc.center).Length() < rim) continue;
        nearest = &disc;
        nearestGap = gap;
    }
    if (!nearest) return heading;

    const Vector2 offset = nearest->center - walker.place.point;
    const float rim = nearest->RimFor(*walker.agent);
    float side = -SideOf(heading, offset);
    // The shorter way round is no way where the obstacle stands against a wall.
    const Vector2 exit = heading * distance - offset;
    const bool meetsWall = Dot(LeftOf(offset), nearest->wallward) * side > 0 &&
                           Dot(LeftOf(exit), nearest->wallward) * side > 0;
    if (meetsWall) side = -side;
    const float sine = std::min(1.0f, rim / offset.Length());
    return Turned(offset / offset.Length(), std::sqrt(1 - sine * sine), side * sine);
}

// The field is crossed along x, so fronts spread along z, and a sweep along z meets few pairs.
void Crowd::PushApart() {
    bodies.clear();
    for (Walker& walker : walkers) {
        const NavMeshAgent& agent = *walker.agent;
        const Vector2 point = walker.place.point;
        bodies.push_back({point.y - agent.radius, int(bodies.size()), point, agent.radius,
                          walker.shownAt.y, walker.shownAt.y + agent.height,
                          walker.stride != Vector2{}});
        walker.push = {};
    }
    std::ranges::sort(bodies, [](const Body& a, const Body& b) {
        return a.lowEdge != b.lowEdge ? a.lowEdge < b.lowEdge : a.walker < b.walker;
    });

    for (auto own = bodies.begin(); own != bodies.end(); ++own) {
        const float highEdge = own->point.y + own->radius;
        for (auto other = own + 1; other != bodies.end() && other->lowEdge < highEdge; ++other) {
            const float reach = own->radius + other->radius;
            if ((own->point - other->point).SquaredLength() >= reach * reach) continue;
            if (other->bottom < own->top && own->bottom < other->top) Part(*own, *other);
        }
    }
}

void Crowd::Part(const Body& one, const Body& other) {
    const Vector2 offset = one.point - other.point;
    const float distance = offset.Length();
    const Vector2 away = distance > kTiny ? offset / distance : AnyDirection(one.walker);
    const float overlap = one.radius + other.radius - distance;
    GiveWay(one, other, away, overlap);
    GiveWay(other, one, -away, overlap);
}

// The smaller gives way more, and one that walks into another steps aside. One that stands makes no
// room for one that walks.
void Crowd::GiveWay(const Body& own, const Body& other, Vector2 away, float overlap) {
    if (other.isWalking && !own.isWalking) return;
    Walker& walker = walkers[own.walker];
    const float share =
        own.isWalking == other.isWalking ? other.radius / (own.radius + other.radius) : 1;
    walker.push += away * (overlap * share * kStiffness);
    if (Dot(walker.stride, away) >= 0) return;

    const float approach = -Dot(walker.stride - walkers[other.walker].stride, away);
    if (approach <= 0) return;
    walker.push += LeftOf(away) * (SideOf(away, walker.stride) * approach * share * kSidestep);
}

Vector2 Crowd::OutOfObstacles(const Walker& walker, Vector2 point) const {
    for (const Disc& disc : discs) {
        const Vector2 offset = point - disc.center;
        float rim = disc.RimFor(*walker.agent);
        if (offset.SquaredLength() >= rim * rim) continue;
        if (walker.route && (walker.route->goal.point - disc.center).Length() < rim) {
            rim = std::min(rim, disc.radius);
        }
        const float distance = offset.Length();
        if (distance >= rim) continue;
        // From the very centre it leaves toward the middle of the field, alike for both sides.
        const Vector2 away =
            distance > kTiny ? offset / distance : Vector2{disc.center.x > 0 ? -1.0f : 1.0f, 0};
        point += away * std::min(rim - distance, kEvictionStep + walker.stride.Length());
    }
    return point;
}

void Crowd::Move(Walker& walker) const {
    const NavMeshAgent& agent = *walker.agent;
    const bool isWalking = walker.stride != Vector2{};
    const float strongestPush = isWalking ? walker.stride.Length() * kStrongestPush : kShuffleStep;
    Vector2 move = walker.stride + AtMost(walker.push, strongestPush);
    if (isWalking && walker.push != Vector2{}) {
        move = AtMost(move, agent.speed * Time::kFixedSeconds);
    }
    Vector2 target = walker.place.point + move;
    if (!agent.flies) target = OutOfObstacles(walker, target);
    if (target != walker.place.point) {
        const NavMesh* ground = MeshOf(walker);
        walker.place = ground ? ground->Slide(walker.place, target) : Place{target};
    }

    const Vector3 position = FromMaster(walker.place.point, walker.shownAt.y);
    if (position == walker.shownAt) return;
    agent.Object().SetPosition(position);
    walker.shownAt = agent.Position();
}

void Crowd::Turn(const Walker& walker) const {
    const NavMeshAgent& agent = *walker.agent;
    if (walker.stride == Vector2{} || agent.angularSpeed <= 0) return;

    const Vector2 facing = ToMaster(agent.Object().Forward());
    Vector2 wanted = walker.stride / walker.stride.Length();
    if ((facing - wanted).SquaredLength() < kTiny * kTiny) return;
    const float degrees = std::min(agent.angularSpeed * Time::kFixedSeconds, 180.0f);
    const float cosine = CosDegrees(degrees);
    if (Dot(facing, wanted) < cosine) {
        wanted = Turned(facing, cosine, SideOf(facing, wanted) * SinDegrees(degrees));
    }
    agent.Object().SetRotation(Rotation::Facing(FromMaster(wanted, 0)));
}

}  // namespace zq::navigation
