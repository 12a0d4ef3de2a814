/*
 * Throws particles and draws them as stamps. A particle keeps only its seed, birth, life and
 * origin; its place, size and colour are worked out anew from its age on each draw. Play, Stop and
 * Clear merely set times and the pending Finish. Draw does the rest: it lets Emit catch up on
 * births since the last draw, removes the expired and then draws emitter by emitter.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <limits>

#include "engine/render/noise.h"
#include "engine/render/view.h"
#include "engine/scene/register.h"

namespace zq::render {
namespace {

constexpr Micros kNever = std::numeric_limits<Micros>::max();
/// Clear of all that is painted on the ground.
constexpr float kGroundHeight = 0.05f;

float Within(Noise& noise, Vector2 range) { return noise.Between(range.x, range.y); }

// Keys are spread evenly over progress 0 to 1, and a single key holds throughout. With 3 keys,
// progress 0.75 gives place 1.5, halfway between the second and the third. Capping the index keeps
// `index + 1` inside the list at progress 1.
template <class T>
T Sample(const std::vector<T>& keys, float progress, T otherwise) {
    if (keys.size() < 2) return keys.empty() ? otherwise : keys.front();
    const float place = progress * float(keys.size() - 1);
    const std::size_t index = std::min(std::size_t(place), keys.size() - 2);
    return Lerp(keys[index], keys[index + 1], place - float(index));
}

// Draws from the enclosing cube until a point falls inside the ball, which spreads points evenly.
// The number of draws varies, but the same seed repeats it.
Vector3 PointInBall(Noise& noise) {
    for (;;) {
        const Vector3 point{noise.Within(1), noise.Within(1), noise.Within(1)};
        if (point.SquaredLength() <= 1) return point;
    }
}

Vector3 Heading(const Emitter& emitter, Noise& noise) {
    // Drawing the cosine rather than the angle spreads headings evenly over the sphere instead of
    // crowding them at the poles. A spread of 90 to 90 gives 0, a flat ring.
    const float along = noise.Between(CosDegrees(emitter.spread.y), CosDegrees(emitter.spread.x));
    const float off = std::sqrt(std::max(0.f, 1 - along * along)), around = noise.Within(180);
    const Vector3 axis = emitter.direction.Normalized();
    // The cross product with up vanishes for a vertical axis, so a steep one uses x instead.
    const Vector3 side = Cross(axis, std::abs(axis.y) < 0.9f ? kUp : Vector3{1, 0, 0}).Normalized();
    return axis * along +
           (side * CosDegrees(around) + Cross(axis, side) * SinDegrees(around)) * off;
}

}  // namespace

REGISTER_COMPONENT(ParticleSystem)

void Emitter::Describe(Fields<Emitter>& fields) {
    fields.Add("stamp", &Emitter::stamp);
    fields.Add("facing", &Emitter::facing);
    fields.Add("count", &Emitter::count);
    fields.Add("rate", &Emitter::rate);
    fields.Add("delay", &Emitter::delay);
    fields.Add("life", &Emitter::life);
    fields.Add("at", &Emitter::at);
    fields.Add("area", &Emitter::area);
    fields.Add("direction", &Emitter::direction);
    fields.Add("spread", &Emitter::spread);
    fields.Add("speed", &Emitter::speed);
    fields.Add("drag", &Emitter::drag);
    fields.Add("gravity", &Emitter::gravity);
    fields.Add("follows", &Emitter::follows);
    fields.Add("size", &Emitter::size);
    fields.Add("stretch", &Emitter::stretch);
    fields.Add("spin", &Emitter::spin);
    fields.Add("grow", &Emitter::grow);
    fields.Add("colors", &Emitter::colors);
    fields.Add("glow", &Emitter::glow);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& fields) {
    fields.Add("emitters", &ParticleSystem::emitters).Required();
    fields.Add("tint", &ParticleSystem::tint);
    fields.Add("duration", &ParticleSystem::duration);
    fields.Add("loop", &ParticleSystem::loop);
    fields.Add("playOnShow", &ParticleSystem::playOnShow);
    fields.Add("occluded", &ParticleSystem::occluded);
    fields.Add("whenDone", &ParticleSystem::whenDone);
    fields.Action("Play", &ParticleSystem::Play);
    fields.Action("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    if (playOnShow) Play();
}

void ParticleSystem::OnDisable() {
    Clear();
    Drawable::OnDisable();
}

void ParticleSystem::Play() {
    startedAt = Time::Now();
    // One microsecond early, so that a birth at the very start still counts as new.
    emittedUntil = startedAt - 1;
    // Otherwise the first births would be strung out from where the object was in an earlier play.
    lastPosition.reset();
    stopsAt = loop ? kNever : startedAt + ToMicros(duration);
    endsAt = loop ? kNever : stopsAt + ToMicros(LongestLife());
    // A finish left from an earlier play would cut this one short.
    finishing.Stop();
    if (!loop && whenDone != WhenDone::Stay)
        finishing = Invoke(ToSeconds(endsAt - startedAt), &ParticleSystem::Finish);
}

void ParticleSystem::Stop() {
    // Already stopped, ended or cleared: going on would put off a pending finish.
    if (stopsAt <= Time::Now()) return;
    stopsAt = Time::Now();
    // IsPlaying is false from here on, though particles may still be in the air. Draw goes on
    // until they are gone.
    endsAt = stopsAt;
    finishing.Stop();
    if (whenDone != WhenDone::Stay) finishing = Invoke(LongestLife(), &ParticleSystem::Finish);
}

void ParticleSystem::Clear() {
    stopsAt = endsAt = -1;
    particles.clear();
    finishing.Stop();
}

bool ParticleSystem::IsPlaying() const { return Time::Now() < endsAt; }

void ParticleSystem::Finish() {
    if (whenDone == WhenDone::Destroy) return Destroy(Object());
    Object().SetActive(false);
}

// The longest time from the start of play until a burst has died out. The delay counts because a
// burst may come after `duration`: with duration 0, delay 0.5 and life 0.3 the effect ends at 0.8.
float ParticleSystem::LongestLife() const {
    float longest = 0;
    for (const Emitter& emitter : emitters)
        longest = std::max(longest, emitter.delay + startLifetime.value_or(emitter.life.y));
    return longest;
}

// Adds the births after `emittedUntil` and up to now. Now must be later than `emittedUntil`, which
// Draw checks, or the share used for the trail would divide by zero.
void ParticleSystem::Emit(const Pose& pose) {
    const Micros now = Time::Now();
    for (int index = 0; index < int(emitters.size()) && stopsAt >= 0; ++index) {
        const Emitter& emitter = emitters[index];
        const auto add = [&](Micros birth) {
            Noise noise(std::uint32_t(Object().Id()), ++born);
            Pose origin = pose;
            // A trail is even, however far its source moved since the last frame.
            if (lastPosition)
                origin.position =
                    Lerp(*lastPosition, pose.position,
                         Clamp01(float(birth - emittedUntil) / float(now - emittedUntil)));
            particles.push_back({index, noise.Bits(), birth,
                                 startLifetime.value_or(Within(noise, emitter.life)), origin});
        };
        const Micros first = startedAt + ToMicros(emitter.delay);
        // True in just one call per play, the one whose span contains the burst.
        if (first > emittedUntil && first <= now) {
            for (int i = 0; i < emitter.count; ++i) add(first);
        }
        if (emitter.rate <= 0) continue;
        const Micros period = std::max<Micros>(1, ToMicros(1 / emitter.rate));
        // Births too old to be alive are skipped, so an effect that was long out of sight does not
        // fill the list with dead particles.
        const Micros from = std::max({first, emittedUntil + 1, now - ToMicros(LongestLife())});
        // Rounds up to the emitter's own beat, so the frame rate does not shift births. With first
        // 0, period 50000 and from 120000 the next is 150000.
        const Micros next = first + (from - first + period - 1) / period * period;
        for (Micros birth = next; birth <= std::min(now, stopsAt); birth += period) add(birth);
    }
    // Set after the loop, since all emitters measure from the same moment.
    emittedUntil = now;
    lastPosition = pose.position;
}

void ParticleSystem::Draw(View& view) {
    const Micros now = Time::Now();
    if (particles.empty() && emittedUntil >= endsAt) return;
    const Pose pose = DrawnPose();
    // Drawing again at the same moment adds nothing.
    if (now > emittedUntil) Emit(pose);
    // Must come before drawing: what remains has a life above its age, so progress stays below 1
    // and a life of 0 is never divided by.
    std::erase_if(particles,
                  [&](const Particle& each) { return ToSeconds(now - each.birth) >= each.life; });
    // Emitters lie over one another in the order in which they are written.
    for (int index = 0; index < int(emitters.size()); ++index) {
        for (const Particle& particle : particles) {
            if (particle.emitter == index)
                Draw(particle, emitters[index].follows ? pose : particle.origin, view);
        }
    }
}

void ParticleSystem::Draw(const Particle& particle, const Pose& pose, View& view) const {
    const Emitter& emitter = emitters[particle.emitter];
    const float age = ToSeconds(Time::Now() - particle.birth), progress = age / particle.life;
    // Starting again from the seed gives the particle the same start, heading and size in each
    // frame. Adding or moving a draw changes the values of those after it.
    Noise noise(particle.seed);
    const Vector3 start = emitter.at + Scale(emitter.area, PointInBall(noise));
    const Vector3 velocity = Heading(emitter, noise) * Within(noise, emitter.speed);
    // Speed decays exponentially and `flown` is its integral, in seconds of undragged flight. With
    // drag 2 at age 0.5, `slowed` is about 0.37 and `flown` about 0.32. Without drag the formula
    // would divide by zero.
    const float slowed = std::exp(-emitter.drag * age);
    const float flown = emitter.drag > 0 ? (1 - slowed) / emitter.drag : age;
    const float fallSpeed = emitter.gravity * age * pose.scale.y;
    Vector3 center = pose.ToOuter(start + velocity * flown) - kUp * (fallSpeed * age / 2);
    // What falls comes to rest just above the ground, or at its origin's height if that is lower.
    if (emitter.gravity > 0)
        center.y = std::max(center.y, std::min(pose.position.y, kGroundHeight));

    const float half =
        Within(noise, emitter.size) * Sample(emitter.grow, progress, 1.f) * pose.scale.x / 2;
    const Color color = Sample(emitter.colors, progress, Color{}) * tint;
    if (half <= 0 || color.a <= 0) return;

    const Rotation& eye = view.lens.rotation;
    Vector3 right = eye.right, up = eye.up;
    if (emitter.facing == Facing::Movement) {
        // The velocity at this age, of which `up` becomes the part seen across the view.
        const Vector3 way = pose.rotation * velocity * slowed - kUp * fallSpeed;
        right = Cross(way, eye.forward).Normalized();
        up = Cross(eye.forward, right);
    } else if (emitter.facing != Facing::Upright) {
        if (emitter.facing == Facing::Ground) {
            right = {1, 0, 0};
            up = {0, 0, 1};
            center.y = kGroundHeight;
        }
        // Puffs are painted as lit from above, so they only tilt.
        const float reach = emitter.stamp == Stamp::Puff ? 35 : 180;
        const float angle = noise.Within(reach) + noise.Within(emitter.spin) * age;
        const float sine = SinDegrees(angle), cosine = CosDegrees(angle);
        // The pair holds both results before either is assigned; `up` needs the unturned `right`.
        std::tie(right, up) = std::pair(right * cosine + up * sine, up * cosine - right * sine);
    }
    Quads& quads = occluded || emitter.facing == Facing::Ground ? view.among : view.above;
    quads.Add(emitter.stamp, center, right * half, up * (half * emitter.stretch), color,
              emitter.glow);
}

}  // namespace zq::render
