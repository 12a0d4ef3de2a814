#pragma once

#include <optional>

#include "engine/render/drawable.h"
#include "engine/render/stamps.h"

namespace zq::render {

/// How a stamp is turned.
enum class Facing {
    Camera,    ///< Toward the camera, at a random angle.
    Upright,   ///< Toward the camera, with its top up.
    Ground,    ///< Lying flat, under whatever stands there.
    Movement,  ///< With its top along the way it flies.
};
ENUM_NAMES(Facing, "camera", "upright", "ground", "movement")

/// One kind of particle in an effect. A `Vector2` here is a range, from which each particle draws.
struct Emitter {
    static void Describe(Fields<Emitter>& fields);

    Stamp stamp = Stamp::Glow;
    Facing facing = Facing::Camera;
    int count = 0;    ///< Thrown at once.
    float rate = 0;   ///< Thrown each second for as long as the effect plays.
    float delay = 0;  ///< Before the first.
    Vector2 life{0.5f, 0.5f};

    Vector3 at;
    Vector3 area;  ///< The radii of the ball or disc in which they start.
    Vector3 direction = kUp;
    Vector2 spread{0, 180};  ///< Degrees off `direction`; 90 alone is a flat ring.
    Vector2 speed;
    float drag = 0;        ///< The rate at which speed is lost, per second.
    float gravity = 0;     ///< A negative one lifts.
    bool follows = false;  ///< They move with the object, and leave no trail.

    Vector2 size{0.3f, 0.3f};
    float stretch = 1;          ///< Length over width.
    float spin = 0;             ///< The most degrees a second, either way.
    std::vector<float> grow;    ///< Factors of the size, spread evenly over its life.
    std::vector<Color> colors;  ///< Likewise.
    float glow = 0;  ///< From 0, which covers what is behind, to 1, which only adds light.
};

/// An effect made of small stamps: an explosion, smoke, a muzzle flash. Each particle's path
/// follows from its age, so nothing is computed unless the effect is drawn.
class ParticleSystem final : public Drawable {
public:
    enum class WhenDone { Stay, Hide, Destroy };

    static void Describe(Fields<ParticleSystem>& fields);

    /// From the beginning; particles that are still in the air fly on.
    void Play();
    /// Throws no more, and lets those in the air end.
    void Stop();
    /// Stops and removes all particles.
    void Clear();
    bool IsPlaying() const;

    void Draw(View& view) override;

    Color tint;
    float duration = 0;  ///< How long emitters with a rate go on, unless it loops.
    bool loop = false;
    bool playOnShow = true;
    /// Models that stand before it hide it. From above that is seldom worth what it costs.
    bool occluded = false;
    /// Takes the place of every emitter's `life`, as for a jet that must reach its target.
    std::optional<float> startLifetime;

private:
    struct Particle {
        int emitter;
        std::uint32_t seed;
        Micros birth;
        float life;
        Pose origin;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Finish();
    float LongestLife() const;
    void Emit(const Pose& pose);
    void Draw(const Particle& particle, const Pose& pose, View& view) const;

    std::vector<Emitter> emitters;
    WhenDone whenDone = WhenDone::Stay;

    Micros startedAt = 0;
    Micros stopsAt = -1;
    Micros endsAt = -1;
    Micros emittedUntil = -1;  ///< Births up to here are in `particles`.
    std::optional<Vector3> lastPosition;
    std::uint32_t born = 0;
    std::vector<Particle> particles;
    Task finishing;
};
ENUM_NAMES(ParticleSystem::WhenDone, "stay", "hide", "destroy")

}  // namespace zq::render
