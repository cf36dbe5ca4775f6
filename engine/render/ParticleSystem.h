#pragma once
// Simple particle bursts: Play() emits `count` particles at the object's position, each with a random speed
// in a cone around `direction` (degrees, counter-clockwise from +x, turned with the object), a random size,
// gravity, and a colour that runs from `startColor` to `endColor` over its life (by default it fades out).
// Particles live in world space once emitted and are drawn as discs, or as `sprite` quads when one is set.
// The random numbers come from `seed` alone: each Play() starts the same sequence again, so an effect looks
// the same every time and in every run.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/Fields.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    static constexpr int kMaxParticles = 10000;
    static constexpr float kGravity = 9.81f;

    bool playOnAwake = true;
    int count = 20;  // particles per burst
    // Looping systems emit a burst every `duration` seconds until stopped.
    bool loop = false;
    float duration = 1;
    float lifetime = 1;
    float startSpeedMin = 1, startSpeedMax = 3;
    float startSizeMin = 0.1f, startSizeMax = 0.2f;  // world diameter
    float direction = 90;
    float coneAngle = 30;       // half the cone's opening
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    TexturePtr sprite;
    int seed = 1;
    bool useUnscaledTime = false;

    static void Describe(Fields<ParticleSystem>& f);

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    // Starts again from the seed: clears live particles, emits a burst.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `n` more particles now (continuing the random sequence).
    void Emit(int n);
    // Playing while it loops, or while particles of its bursts live.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorOf(const Particle& p) const;
    // Moves every particle on by `seconds` (Update does this with the frame's time).
    void Simulate(float seconds);

    void Render(const RenderView& view) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }

    std::vector<Particle> particles_;
    std::mt19937 rng_{1};
    bool playing_ = false;
    float sinceBurst_ = 0;
};

}  // namespace engine
