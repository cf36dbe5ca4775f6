/*
 * Runs bursts of particles through a simple life cycle: Play reseeds and emits, Simulate moves and
 * removes particles and times further bursts, and Render draws what is left. Update drives
 * Simulate with scaled or unscaled frame time. Emit is the one place that adds particles, so the
 * kMaxParticles cap holds through it. Numbers taken from fields are replaced when not finite
 * before they reach the motion code.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    DescribeCommon(f);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake)
        .Add("count", &ParticleSystem::count)
        .Add("loop", &ParticleSystem::loop)
        .Add("duration", &ParticleSystem::duration)
        .Add("lifetime", &ParticleSystem::lifetime)
        .Add("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Add("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Add("startSizeMin", &ParticleSystem::startSizeMin)
        .Add("startSizeMax", &ParticleSystem::startSizeMax)
        .Add("direction", &ParticleSystem::direction)
        .Add("coneAngle", &ParticleSystem::coneAngle)
        .Add("gravityModifier", &ParticleSystem::gravityModifier)
        .Add("startColor", &ParticleSystem::startColor)
        .Add("endColor", &ParticleSystem::endColor)
        .Add("sprite", &ParticleSystem::sprite)
        .Add("seed", &ParticleSystem::seed)
        .Add("useUnscaledTime", &ParticleSystem::useUnscaledTime);
}

// The result lies in [0, 1). The largest value, 16777215 / 16777216, fits a float exactly, so it
// never rounds up to 1.
float ParticleSystem::Random01() {
    // 24 bits from the generator's own output: the same on every standard library, unlike the
    // distributions.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Seeding must come before Emit, which draws from the generator straight away.
    rng_.seed(static_cast<uint32_t>(seed));
    particles_.clear();
    playing_ = true;
    sinceBurst_ = 0;
    Emit(count);
}

void ParticleSystem::Stop(bool clear) {
    // Particles left alive keep moving, because Simulate tests playing_ only after it has moved
    // and removed them.
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int n) {
    // With 9990 particles alive, a request for 20 adds 10. The upper bound cannot go negative,
    // since the count never passes the cap.
    n = std::clamp(n, 0, kMaxParticles - particleCount());
    if (n <= 0) return;
    Vec2 origin = transform().position().xy();
    float baseAngle = Finite(direction, 90) + transform().rotation();
    float cone = std::clamp(Finite(coneAngle, 0), 0.0f, 180.0f);
    float life = std::max(0.0f, Finite(lifetime, 0));
    // Each particle draws three numbers in a fixed order: angle, speed, size. Adding, dropping or
    // reordering draws changes how every seed looks.
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = origin;
        float angle = (baseAngle + Range(-cone, cone)) * kDeg2Rad;
        float speed = Range(Finite(startSpeedMin, 0), Finite(startSpeedMax, 0));
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.size = std::max(0.0f, Range(Finite(startSizeMin, 0), Finite(startSizeMax, 0)));
        p.lifetime = life;
        particles_.push_back(p);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    // A particle with no lifetime counts as fully aged, which avoids dividing by zero and gives it
    // endColor.
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    Color c = Color::Lerp(startColor, endColor, t);
    return {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
}

void ParticleSystem::Simulate(float seconds) {
    // Zero time, as when the game is paused, changes nothing, not even the burst clock.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    Vec2 g{0, -kGravity * Finite(gravityModifier, 0)};
    for (Particle& p : particles_) {
        // Exact for constant gravity, whatever the frame length.
        p.position += p.velocity * seconds + g * (0.5f * seconds * seconds);
        p.velocity += g * seconds;
        p.age += seconds;
    }
    // The negated age test also removes particles whose age is NaN. Removing before emitting frees
    // room under the cap for the next burst.
    std::erase_if(particles_, [](const Particle& p) {
        return !(p.age < p.lifetime) || !std::isfinite(p.position.x) || !std::isfinite(p.position.y);
    });
    if (!playing_) return;
    if (loop) {
        float every = Finite(duration, 0);
        // The floor keeps a zero or negative duration from making the burst loop subtract nothing.
        if (every <= 1e-3f) every = 1e-3f;
        sinceBurst_ += seconds;
        // A long stall emits at most a few bursts, not thousands.
        for (int bursts = 0; sinceBurst_ >= every && bursts < 4; ++bursts) {
            sinceBurst_ -= every;
            Emit(count);
        }
        // With a duration of 1, 2.5 accumulated seconds give two bursts and carry 0.5 over. After
        // 6.5 seconds four bursts leave 2.5, which is dropped here so the backlog does not spill
        // into later frames.
        if (sinceBurst_ >= every) sinceBurst_ = 0;
    } else if (particles_.empty()) {
        // A single burst counts as playing until its last particle is gone, including any added by
        // extra Emit calls.
        playing_ = false;
    }
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Render(const RenderView& view) {
    for (const Particle& p : particles_) {
        Color c = ColorOf(p);
        if (!(c.a > 0) || !(p.size > 0)) continue;
        if (sprite) {
            // Only the particle's position enters the matrix, so sprites ignore the object's own
            // rotation and scale.
            Affine2D toScreen = view.worldToScreen * Affine2D::Translation(p.position);
            DrawTextureQuad(*sprite, toScreen, {p.size, p.size}, c, false, false, view);
            continue;
        }
        Vec2 s = view.worldToScreen.Apply(p.position);
        // Size is a diameter in world units: 0.2 at 60 pixels per unit gives a radius of 6 pixels.
        float r = 0.5f * p.size * view.pixelsPerUnit;
        if (!view.Visible({s.x - r, s.y - r}, {s.x + r, s.y + r})) continue;
        RenderDevice::DrawFilledCircle(s, r, c);
    }
}

}  // namespace engine
