/*
 * Finds out which colliders overlap and which one a ray meets first. Colliders enter Space as they
 * are enabled and leave it as they are disabled, which is why an Entry can hold a bare pointer. A
 * fixed step runs in three passes: it takes the world shapes, compares the contacts with those of
 * the step before, and then tells the listeners about the changes.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/shape.h"
#include "engine/scene/app.h"
#include "engine/scene/register.h"

namespace zq::physics {
namespace {

/// The live colliders of one App. Only those with a listener look for contacts.
class Space final : public System {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Physics;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    std::optional<RaycastHit> Cast(const Ray& ray) const;
    void FixedStep() override;

private:
    struct Entry {
        Collider* collider;
        bool listens;
        // As of the last step. Without a listener this stays empty.
        std::vector<Ref<Collider>> touching;
    };
    struct Change {
        Ref<Collider> own, other;
        bool entered;
    };

    void FindChanges(std::size_t index);
    static void Tell(const Change& change);

    std::vector<Entry> entries;
    std::vector<Shape> shapes;
    std::vector<Ref<Collider>> touchingNow;
    std::vector<Change> changes;
};

bool IsLive(const Ref<Collider>& collider) { return collider && collider->IsActiveAndEnabled(); }

void Space::Add(Collider& collider) {
    // The listener is looked up once, so one that is added later counts after the collider is next
    // enabled.
    entries.push_back({&collider, collider.GetComponent<ITriggerListener>() != nullptr});
}

void Space::Remove(Collider& collider) {
    // The remembered contacts go too, so a listening collider that returns is told again of what
    // it still touches.
    std::erase_if(entries, [&](const Entry& entry) { return entry.collider == &collider; });
}

std::optional<RaycastHit> Space::Cast(const Ray& ray) const {
    std::optional<RaycastHit> first;
    for (const Entry& entry : entries) {
        if (!entry.collider->blocksRays) continue;
        const std::optional<float> distance = entry.collider->WorldShape().Entry(ray);
        // At equal distances the collider that was enabled first wins.
        if (distance && (!first || *distance < first->distance)) {
            first = {ray.origin + ray.direction * *distance, *distance, entry.collider};
        }
    }
    return first;
}

// Listeners may make and remove colliders, so they hear nothing until all contacts are known.
void Space::FixedStep() {
    if (std::ranges::none_of(entries, &Entry::listens)) return;
    shapes.clear();
    // shapes[i] belongs to entries[i], listening or not, since silent ones can be touched too.
    for (const Entry& entry : entries) shapes.push_back(entry.collider->WorldShape());
    changes.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].listens) FindChanges(i);
    }
    for (const Change& change : changes) App::Current().Run([&] { Tell(change); });
}

void Space::FindChanges(std::size_t index) {
    Entry& own = entries[index];
    touchingNow.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A collider also touches itself here; the comparison of objects below drops that, along
        // with its siblings.
        if (!shapes[index].Touches(shapes[i])) continue;
        Collider& other = *entries[i].collider;
        if (&other.Object() != &own.collider->Object()) touchingNow.push_back(other);
    }
    // Exits are queued before enters. If the last step had {A, B} and this one has {B, C}, the
    // queue gets an exit for A and an enter for C.
    for (const Ref<Collider>& other : own.touching) {
        if (std::ranges::count(touchingNow, other) == 0) {
            changes.push_back({own.collider, other, false});
        }
    }
    for (const Ref<Collider>& other : touchingNow) {
        if (std::ranges::count(own.touching, other) == 0) {
            changes.push_back({own.collider, other, true});
        }
    }
    own.touching = touchingNow;
}

void Space::Tell(const Change& change) {
    // An earlier listener in this step may have disabled or destroyed one of the two.
    if (!IsLive(change.own) || !IsLive(change.other)) return;
    const auto& components = change.own->Object().Components();
    // An index is used because a listener may add components to the object during the loop.
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* listener = dynamic_cast<ITriggerListener*>(components[i].get());
        if (!listener || !components[i]->IsActiveAndEnabled()) continue;
        if (change.entered) {
            listener->OnTriggerEnter(*change.other);
        } else {
            listener->OnTriggerExit(*change.other);
        }
    }
}

}  // namespace

REGISTER_COMPONENT(Collider)
REGISTER_COMPONENT(BoxCollider, Collider)
REGISTER_COMPONENT(SphereCollider, Collider)

void Collider::Describe(Fields<Collider>& fields) {
    fields.Add("center", &Collider::center);
    fields.Add("blocksRays", &Collider::blocksRays);
}

void Collider::OnEnable() { GetSystem<Space>().Add(*this); }
void Collider::OnDisable() { GetSystem<Space>().Remove(*this); }

void BoxCollider::Describe(Fields<BoxCollider>& fields) { fields.Add("size", &BoxCollider::size); }

Shape BoxCollider::WorldShape() const {
    const Pose pose = Object().WorldPose();
    return Shape::Box(pose.ToOuter(center), pose.rotation, Scale(pose.scale, size) / 2);
}

void SphereCollider::Describe(Fields<SphereCollider>& fields) {
    fields.Add("radius", &SphereCollider::radius);
}

Shape SphereCollider::WorldShape() const {
    const Pose pose = Object().WorldPose();
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale {1, 3, 2} gives
    // 1.5.
    const float scale = std::max({pose.scale.x, pose.scale.y, pose.scale.z});
    return Shape::Sphere(pose.ToOuter(center), radius * scale);
}

std::optional<RaycastHit> Raycast(const Ray& ray) { return GetSystem<Space>().Cast(ray); }

}  // namespace zq::physics
