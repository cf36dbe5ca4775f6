/*
 * Checks that a particle burst is repeatable from its seed, moves and fades as the formulas say,
 * loops and stops, and survives absurd settings. Systems come from Make or from templates. Time
 * passes either through Simulate on one system or through the frame loop, and the particles are
 * then compared with another system, an earlier state or computed values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/render/ParticleSystem.h"
#include "support/SceneFixtures.h"

using namespace engine;

namespace {

class ParticlesTest : public testsupport::SceneTest {
protected:
    ParticleSystem* Make(const std::string& name, int seed, Vec3 at = {}) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();  // plays on enable with the default seed
        // The fields from here on are set after that first burst, so a test has to call Play()
        // again to get one made with these values.
        ps->seed = seed;
        ps->count = 40;
        ps->lifetime = 1;
        ps->startSpeedMin = 2;
        ps->startSpeedMax = 4;
        ps->coneAngle = 20;
        ps->direction = 90;
        ps->gravityModifier = 1;
        return ps;
    }
};

TEST_F(ParticlesTest, SameSeedSameBurstOtherSeedOtherBurstAndPlayRepeatsIt) {
    auto* a = Make("A", 7);
    auto* b = Make("B", 7);
    auto* c = Make("C", 8);
    a->Play();
    b->Play();
    c->Play();
    ASSERT_EQ(a->particleCount(), 40);
    // Compares floats exactly, as equal seeds must give equal bits, both fresh and after ten
    // frames. Unequal counts return early, which keeps the index valid for y.
    auto same = [](const ParticleSystem* x, const ParticleSystem* y) {
        if (x->particleCount() != y->particleCount()) return false;
        for (int i = 0; i < x->particleCount(); ++i) {
            const auto &p = x->particles()[i], &q = y->particles()[i];
            if (p.velocity != q.velocity || p.size != q.size || p.position != q.position) return false;
        }
        return true;
    };
    EXPECT_TRUE(same(a, b));
    EXPECT_FALSE(same(a, c));
    // Kept before the frames run: gravity changes the velocities, and the second Play has to bring
    // these back.
    auto first = a->particles();
    RunFrames(10);
    EXPECT_TRUE(same(a, b));
    a->Play();
    ASSERT_EQ(a->particleCount(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(a->particles()[i].velocity, first[i].velocity);
}

TEST_F(ParticlesTest, BurstFollowsItsConeSpeedsGravityAndFadesOut) {
    auto* ps = Make("Fx", 3, {1, 2, 0});
    ps->gameObject().transform().SetRotation(-90);  // the cone turns with the object: now along +x
    ps->startColor = {1, 0.5f, 0, 1};
    ps->endColor = {1, 0.5f, 0, 0};
    ps->Play();
    auto start = ps->particles();
    for (const auto& p : start) {
        EXPECT_EQ(p.position, (Vec2{1, 2}));
        float speed = p.velocity.Length();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
        float angle = std::atan2(p.velocity.y, p.velocity.x) * kRad2Deg;
        EXPECT_LE(std::fabs(angle), 20 + 1e-3f);
    }
    // Half a life: exact constant-gravity motion, half faded.
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 40);
    for (int i = 0; i < 40; ++i) {
        const auto& p = ps->particles()[i];
        // Half of g times t squared, with t = 0.5, is 0.125 g. Stepwise integration that only
        // approximates this would miss the tolerance.
        Vec2 expect =
            start[i].position + start[i].velocity * 0.5f + Vec2{0, -ParticleSystem::kGravity * 0.125f};
        EXPECT_NEAR(p.position.x, expect.x, 1e-4f);
        EXPECT_NEAR(p.position.y, expect.y, 1e-4f);
        Color c = ps->ColorOf(p);
        // Alpha runs from 1 to 0, so it is 0.5 halfway; green is 0.5 at both ends and must not
        // change.
        EXPECT_NEAR(c.a, 0.5f, 1e-4f);
        EXPECT_NEAR(c.g, 0.5f, 1e-4f);
    }
    EXPECT_TRUE(ps->isPlaying());
    // Through the frame loop on scaled time: at 1 s every particle has died and the burst is over.
    RunSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticlesTest, PlayOnAwakeLoopsStopAndBounds) {
    WriteTemplate("models/Fx", R"({"name": "Fx", "active": false, "components": [
        {"type": "ParticleSystem", "count": 5, "lifetime": 0.5, "loop": true, "duration": 0.2, "seed": 4}]})");
    WriteTemplate("models/Quiet", R"({"name": "Quiet", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "count": 5}]})");
    Object* fx = Build("models/Fx");
    Object* quiet = Build("models/Quiet");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(quiet, nullptr);
    auto* loop = fx->GetComponent<ParticleSystem>();
    EXPECT_EQ(loop->particleCount(), 0);  // inactive: not played yet
    fx->SetActive(true);
    EXPECT_EQ(loop->particleCount(), 5);
    EXPECT_EQ(quiet->GetComponent<ParticleSystem>()->particleCount(), 0);

    // A burst every 0.2 s, each living 0.5 s: 3 bursts alive at 0.45 s.
    RunSeconds(0.45);
    EXPECT_EQ(loop->particleCount(), 15);
    loop->Stop();
    // The last burst started at 0.4 s and dies at 0.9 s. This run ends at 1.05 s, so nothing is
    // left unless Stop failed to prevent new bursts.
    RunSeconds(0.6);
    EXPECT_EQ(loop->particleCount(), 0);
    EXPECT_FALSE(loop->isPlaying());

    // Hostile numbers: no crash, no runaway.
    loop->count = 1 << 30;
    // Comparisons with NaN are false, so a plain "age >= lifetime" test would keep such particles
    // for ever; the count of 0 after one Simulate rules that out.
    loop->lifetime = NAN;
    loop->startSpeedMax = INFINITY;
    loop->Play();
    EXPECT_LE(loop->particleCount(), ParticleSystem::kMaxParticles);
    loop->Simulate(0.1f);
    EXPECT_EQ(loop->particleCount(), 0);
    loop->Simulate(NAN);
    loop->Emit(-5);
    EXPECT_EQ(loop->particleCount(), 0);
}

}  // namespace
