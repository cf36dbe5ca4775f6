/*
 * Checks the tween system frame by frame: ease curves, timing, loops, delays, time scale, kill and
 * pause, destroyed targets, sequences, rotation, punches and callbacks. The tests make tweens on
 * transforms, components or a plain float, then step the engine with RunFrames at 90 frames per
 * second, so 45 frames are half a second. Tweens advance in a step between Update and LateUpdate,
 * and they read their start value at their first step rather than when made, unless From sets it.
 * Many tests stop one frame before an expected end and then run that last frame, which pins the
 * end to an exact frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The length of one test frame in seconds.
constexpr double kFrame = 1.0 / 90.0;

class TweenTest : public testsupport::EngineTest {
protected:
    // The transform belongs to the new engine object, so the reference lasts as long as that
    // object does.
    Transform& NewTransform(const char* name = "t") { return Object::Create(name)->transform(); }
};

// A float the tests drive through To(): no target, so the value must outlive the tween (it does: test scope).
struct Value {
    float v = 0;
    // The getter and setter keep a pointer to this Value, so it must not move or die while the
    // tween runs.
    TweenHandle To(float end, float duration) {
        return tween::To<float>([this] { return v; }, [this](float x) { v = x; }, end, duration);
    }
};

// ---- eases

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enumeration by number, so it relies on InOutBounce being the last ease and on
    // there being no gaps before it.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1), 1.0f) << i;
        // Times outside 0 to 1 are clamped to the nearer end, and NaN counts as 0.
        EXPECT_EQ(EaseValue(e, -3), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 7), 1.0f) << i;
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f) << i;
    }
}

TEST(EaseTest, MidpointValues) {
    struct Case {
        Ease ease;
        float at, expected;
    };
    // The expected numbers come from the usual closed forms. InOutQuad at 0.25 is 2 * 0.25^2 =
    // 0.125, InExpo at 0.5 is 2^-5 = 0.03125, and OutBack at 0.5 is 1 - 2.70158 * 0.125 + 1.70158
    // * 0.25 = 1.0876975, above 1 because it overshoots.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.at), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.at;
}

TEST(EaseTest, InIsOutMirroredAndInOutIsBothHalves) {
    // Families in enumeration order: In, Out, InOut.
    for (int first = static_cast<int>(Ease::InSine); first <= static_cast<int>(Ease::InBounce); first += 3) {
        // Depends on the three members of a family being neighbours in the enumeration, which is
        // also why the loop steps by three.
        auto in = static_cast<Ease>(first), out = static_cast<Ease>(first + 1),
             inOut = static_cast<Ease>(first + 2);
        // Back and Elastic shape their in-out with constants of its own.
        bool halves = in != Ease::InBack && in != Ease::InElastic;
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // For the quadratic family at 0.3, In gives 0.09 and Out at 0.7 gives 0.91, which add
            // up to 1.
            EXPECT_NEAR(EaseValue(in, t), 1 - EaseValue(out, 1 - t), 1e-4) << first << " at " << t;
            // The first half of an in-out is the In curve at double speed and half height:
            // quadratic at 0.3 gives 0.6^2 / 2 = 0.18. The second half does the same with Out,
            // raised by 0.5.
            if (!halves) continue;
            if (t < 0.5f)
                EXPECT_NEAR(EaseValue(inOut, t), EaseValue(in, 2 * t) / 2, 1e-4) << first << " at " << t;
            else
                EXPECT_NEAR(EaseValue(inOut, t), 0.5f + EaseValue(out, 2 * t - 1) / 2, 1e-4)
                    << first << " at " << t;
        }
    }
}

// ---- timing

TEST_F(TweenTest, EndValueIsExactAtTheFrameTheDurationIsReached) {
    struct Case {
        float duration;
        int frames;
        Ease ease;
    };
    // Frames are the duration times 90, so 0.3 s is 27 frames. OutBack and OutElastic are included
    // because they pass the end value on the way and must still land on it.
    const Case cases[] = {{1.0f, 90, Ease::Linear},
                          {0.5f, 45, Ease::OutBack},
                          {0.3f, 27, Ease::InOutSine},
                          {2.0f, 180, Ease::OutElastic}};
    for (const Case& c : cases) {
        Transform& t = NewTransform();
        // 0.1 and 0.7 have no exact float form, so an end computed as start plus difference could
        // be off in the last bit. The exact comparison below requires the given end value itself.
        t.SetLocalPosition({0.1f, 2, 0});
        int completed = 0;
        TweenHandle h =
            tween::LocalMoveX(t, 0.7f, c.duration).SetEase(c.ease).OnComplete([&] { ++completed; });
        EXPECT_FLOAT_EQ(h.Duration(), c.duration);
        // One frame short of the end, the tween must still be active and not yet at its end value.
        RunFrames(c.frames - 1);
        EXPECT_TRUE(h.IsActive()) << c.duration;
        EXPECT_NE(t.localPosition().x, 0.7f) << c.duration;
        EXPECT_EQ(completed, 0);
        RunFrames(1);
        EXPECT_EQ(t.localPosition().x, 0.7f) << c.duration;  // exact
        EXPECT_EQ(t.localPosition().y, 2.0f);                // the other axes are left alone
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(completed, 1);
        // Further frames must not fire OnComplete again.
        RunFrames(5);
        EXPECT_EQ(completed, 1);
    }
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EasedMidpointThroughFrames) {
    Transform& t = NewTransform();
    tween::LocalMove(t, {4, -8, 0}, 1.0f).SetEase(Ease::InQuad);
    Value linear;
    linear.To(10, 1.0f).SetEase(Ease::Linear);
    Value outCubic;
    outCubic.To(1, 1.0f).SetEase(Ease::OutCubic);
    RunFrames(45);
    // InQuad is 0.25 at half time, so x is 4 * 0.25 = 1 and y is -8 * 0.25 = -2.
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4);
    EXPECT_NEAR(t.localPosition().y, -2.0f, 1e-4);
    EXPECT_NEAR(linear.v, 5.0f, 1e-4);
    EXPECT_NEAR(outCubic.v, 0.875f, 1e-4);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    Value a;
    a.To(1, 1.0f);
    RunFrames(45);
    EXPECT_NEAR(a.v, 0.75f, 1e-4);
    tween::SetDefaultEase(Ease::Linear);
    Value b;
    b.To(1, 1.0f);
    RunFrames(45);
    // Linear gives 0.5 at half time, where the earlier default gave 0.75.
    EXPECT_NEAR(b.v, 0.5f, 1e-4);
}

TEST_F(TweenTest, LoopsRestartYoyoIncremental) {
    struct Case {
        LoopType type;
        int loops;
        float at1_3s;  // 0.3 s into the second loop
        float final;
    };
    // At 0.3 into the second loop, Restart is at 0.3 again, Yoyo is coming back at 1 - 0.3 = 0.7,
    // and Incremental has added a full loop, 1 + 0.3. Yoyo ends at 0 after an even number of loops
    // and at 1 after an odd number.
    const Case cases[] = {
        {LoopType::Restart, 3, 0.3f, 1.0f},
        {LoopType::Yoyo, 3, 0.7f, 1.0f},
        {LoopType::Yoyo, 2, 0.7f, 0.0f},
        {LoopType::Incremental, 3, 1.3f, 3.0f},
    };
    for (const Case& c : cases) {
        Value v;
        int completed = 0, loopsAtEnd = 0;
        TweenHandle h;
        // The callback reads h by reference, so h is declared before the chain and assigned before
        // any frame can complete the tween.
        h = v.To(1, 1.0f).SetEase(Ease::Linear).Loops(c.loops, c.type).OnComplete([&] {
            ++completed;
            // Inside OnComplete the handle still answers with its loop count; after the tween has
            // finished it reads 0.
            loopsAtEnd = h.CompletedLoops();
        });
        EXPECT_FLOAT_EQ(h.Duration(), static_cast<float>(c.loops));
        // With false, Duration and Elapsed refer to a single loop instead of the whole run.
        EXPECT_FLOAT_EQ(h.Duration(false), 1.0f);
        RunFrames(90);
        EXPECT_EQ(h.CompletedLoops(), 1) << static_cast<int>(c.type);
        RunFrames(27);
        EXPECT_NEAR(v.v, c.at1_3s, 1e-4) << static_cast<int>(c.type);
        EXPECT_NEAR(h.Elapsed(false), 0.3f, 1e-4);
        // 90 + 27 = 117 frames have run, so this stops one frame before the end. With three loops
        // that is 270 - 118 = 152 more frames.
        RunFrames(90 * c.loops - 117 - 1);
        EXPECT_TRUE(h.IsActive());
        EXPECT_EQ(h.CompletedLoops(), c.loops - 1);
        EXPECT_EQ(completed, 0);
        RunFrames(1);
        EXPECT_EQ(v.v, c.final) << static_cast<int>(c.type);
        EXPECT_EQ(loopsAtEnd, c.loops);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(h.CompletedLoops(), 0);  // a finished handle reads as empty
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessLoopKeepsGoing) {
    Transform& t = NewTransform();
    t.SetLocalPosition({0, 1, 0});
    TweenHandle h =
        tween::LocalMoveY(t, 0.1f, 1.0f).Relative().SetEase(Ease::Linear).Loops(-1, LoopType::Yoyo);
    EXPECT_TRUE(std::isinf(h.Duration()));
    // Both start outside the reachable range, so the first frame replaces them.
    float low = 10, high = -10;
    for (int i = 0; i < 900; ++i) {
        RunFrames(1);
        low = std::min(low, t.localPosition().y);
        high = std::max(high, t.localPosition().y);
    }
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(h.CompletedLoops(), 10);
    // Relative makes the end 1 + 0.1, so the value should swing between 1 and 1.1 without drifting
    // from loop to loop.
    EXPECT_NEAR(low, 1.0f, 0.005f);
    EXPECT_NEAR(high, 1.1f, 0.005f);
    EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-4);  // ten loops: back at the start
    EXPECT_EQ(tween::ActiveCount(), 1);
}

TEST_F(TweenTest, TimeScaleZeroHoldsAndOneResumes) {
    Transform& t = NewTransform();
    TweenHandle h = tween::MoveX(t, 9, 1.0f).SetEase(Ease::Linear);
    Value ui;
    TweenHandle unscaled = ui.To(1, 1.0f).SetEase(Ease::Linear).UpdateUnscaled();
    RunFrames(45);
    float held = t.position().x;
    EXPECT_NEAR(held, 4.5f, 1e-4);
    Time::SetTimeScale(0);
    // 200 frames are far more than either tween has left, so the scaled one holds because of the
    // time scale and not because its time ran out.
    RunFrames(200);
    EXPECT_EQ(t.position().x, held);
    EXPECT_NEAR(h.Elapsed(), 0.5f, 1e-4);
    // A time scale of 0 is not a pause: the handle still counts as playing.
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(ui.v, 1.0f);  // unscaled time went on
    EXPECT_FALSE(unscaled.IsActive());
    Time::SetTimeScale(1);
    // 45 frames ran before the stop, so these bring the scaled tween to 89 of its 90.
    RunFrames(44);
    EXPECT_TRUE(h.IsActive());
    RunFrames(1);
    EXPECT_EQ(t.position().x, 9.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, HalfTimeScaleTakesTwiceTheFrames) {
    Time::SetTimeScale(0.5f);
    Value v;
    TweenHandle h = v.To(1, 1.0f);
    // At half speed each frame adds 1/180 s, so a one-second tween needs 180 frames.
    RunFrames(179);
    EXPECT_TRUE(h.IsActive());
    RunFrames(1);
    EXPECT_EQ(v.v, 1.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Transform& t = NewTransform();
    int started = 0;
    TweenHandle h =
        tween::LocalMoveX(t, 2, 1.0f).SetEase(Ease::Linear).Delay(0.5f).OnStart([&] { ++started; });
    RunFrames(44);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    // Elapsed leaves out the delay, so it is still 0 one frame before the delay of 45 frames is
    // over.
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.0f);
    t.SetLocalPosition({1, 0, 0});  // moved during the delay: the tween starts from here
    RunFrames(1);
    EXPECT_EQ(started, 1);
    RunFrames(45);
    // Halfway from 1, the position set during the delay, to 2. Starting from the original 0 would
    // give 1.0.
    EXPECT_NEAR(t.localPosition().x, 1.5f, 1e-4);
    RunFrames(44);
    EXPECT_TRUE(h.IsActive());
    RunFrames(1);
    EXPECT_EQ(t.localPosition().x, 2.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, RelativeEndIsTakenFromTheValueAtStart) {
    Transform& t = NewTransform();
    t.SetPosition({1, 1, 0});
    tween::Move(t, {2, -1, 0}, 0.5f).Relative();
    t.SetPosition({3, 3, 0});  // same frame, before the tween step
    RunFrames(45);
    // The offset is added to {3, 3, 0}, the value at the first step. Adding it to the value at
    // creation would have ended at {3, 0, 0}.
    EXPECT_EQ(t.position(), (Vec3{5, 2, 0}));
}

TEST_F(TweenTest, SettingsMadeLaterInTheSameFrameApply) {
    struct Maker : Component {
        TweenHandle made;
        float value = 0;
        void Update() override {
            // Makes a tween whenever none is active and the value is 0. That is true again after
            // the yoyo, but the final checks come in the frame that ends the tween, whose Update
            // has already passed, so no second one exists yet.
            if (made.IsActive() || value != 0) return;
            made = tween::To<float>(
                this, [this] { return value; }, [this](float v) { value = v; }, 1, 1.0f);
        }
    };
    struct Tuner : Component {
        Maker* maker = nullptr;
        bool tuned = false;
        void Update() override {
            // Needs the tween to exist already in the same frame, so this Update must come after
            // the Maker's.
            if (tuned || !maker->made.IsActive()) return;
            tuned = true;
            maker->made.SetEase(Ease::Linear).Delay(0.5f).Loops(2, LoopType::Yoyo);
        }
    };
    // The maker is created before the tuner, and the check after one frame relies on its Update
    // running first.
    auto* maker = Object::Create("maker")->AddComponent<Maker>();
    auto* tuner = Object::Create("tuner")->AddComponent<Tuner>();
    tuner->maker = maker;
    RunFrames(1);  // Maker makes the tween, Tuner tunes it, then the tween step runs it
    ASSERT_TRUE(tuner->tuned);
    ASSERT_TRUE(maker->made.IsActive());
    EXPECT_FLOAT_EQ(maker->made.Duration(), 2.0f);
    EXPECT_EQ(maker->value, 0.0f);  // the delay applies
    // With the first frame this makes 90: 45 for the delay, then half of the first loop, where a
    // linear ease is at 0.5.
    RunFrames(44 + 45);
    EXPECT_NEAR(maker->value, 0.5f, 1e-4);  // linear applies
    // 225 frames in total are 2.5 s: the 0.5 s delay and two loops of one second.
    RunFrames(135);
    EXPECT_EQ(maker->value, 0.0f);  // yoyo of two loops ends at the start
    EXPECT_FALSE(maker->made.IsActive());
}

TEST_F(TweenTest, TweenMadeInUpdateRunsInThatFramesTweenStepAndOneMadeInLateUpdateNextFrame) {
    // Makes one tween before the tween step of a frame and one after it, so their elapsed times
    // show where the step falls.
    struct Both : Component {
        TweenHandle early, late;
        float a = 0, b = 0;
        void Update() override {
            if (!early.IsActive())
                early = tween::To<float>(
                    this, [this] { return a; }, [this](float v) { a = v; }, 1, 1);
        }
        void LateUpdate() override {
            if (!late.IsActive())
                late = tween::To<float>(
                    this, [this] { return b; }, [this](float v) { b = v; }, 1, 1);
        }
    };
    auto* c = Object::Create("both")->AddComponent<Both>();
    RunFrames(1);
    EXPECT_NEAR(c->early.Elapsed(), kFrame, 1e-6);
    // Made after the step, so it is active but has not advanced yet.
    EXPECT_EQ(c->late.Elapsed(), 0.0f);
    EXPECT_TRUE(c->late.IsActive());
    RunFrames(1);
    EXPECT_NEAR(c->late.Elapsed(), kFrame, 1e-6);
}

// ---- kill, pause, play

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    int doneA = 0, doneB = 0;
    TweenHandle ha = tween::LocalMoveX(a, 4, 1.0f).OnComplete([&] { ++doneA; });
    TweenHandle hb = tween::LocalMoveX(b, 4, 1.0f).OnComplete([&] { ++doneB; });
    RunFrames(30);
    float at = a.localPosition().x;
    ha.Kill();
    // With true, the tween jumps to its end value and fires OnComplete inside the call, before
    // another frame runs.
    hb.Kill(true);
    EXPECT_FALSE(ha.IsActive());
    EXPECT_FALSE(hb.IsActive());
    EXPECT_EQ(b.localPosition().x, 4.0f);
    EXPECT_EQ(doneB, 1);
    RunFrames(90);
    // A plain kill leaves the value where it was and calls nothing.
    EXPECT_EQ(a.localPosition().x, at);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    ha.Kill(true);  // already gone: nothing
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillCompletingBeforeTheFirstStepAndOnAnEndlessTween) {
    Value v;
    int started = 0, done = 0;
    TweenHandle h = v.To(3, 1.0f).Delay(2).OnStart([&] { ++started; }).OnComplete([&] { ++done; });
    // No frame has run and the delay is pending, yet completing still fires OnStart and then
    // OnComplete, once each.
    h.Kill(true);
    EXPECT_EQ(v.v, 3.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);

    Value y;
    int doneY = 0;
    TweenHandle endless =
        y.To(1, 1.0f).SetEase(Ease::Linear).Loops(-1, LoopType::Yoyo).OnComplete([&] { ++doneY; });
    RunFrames(90 + 45);  // halfway back in the second loop
    endless.Kill(true);
    EXPECT_EQ(y.v, 0.0f);  // the end of the current (backward) loop
    EXPECT_EQ(doneY, 1);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillCompletingFromItsOwnUpdateFinishesOnce) {
    Value v;
    int done = 0;
    TweenHandle h = v.To(5, 1.0f);
    h.OnUpdate([&] {
         // With OutQuad the value first passes 1 of 5 in frame 10, well inside the 30 frames run
         // here. The tween is then completed from within its own callback, which must not make it
         // finish twice.
         if (v.v > 1) h.Kill(true);
     }).OnComplete([&] { ++done; });
    RunFrames(30);
    EXPECT_EQ(v.v, 5.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillPausePlayByTargetAndById) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    tween::LocalMoveX(a, 5, 1.0f);
    tween::Scale(a, 2.0f, 1.0f);
    TweenHandle hb = tween::LocalMoveX(b, 5, 1.0f).SetEase(Ease::Linear);
    Value v;
    TweenHandle byId = v.To(1, 1.0f).SetId("panel");
    EXPECT_TRUE(tween::IsTweening(&a));
    // Two tweens on a, one on b, and the one with an id.
    EXPECT_EQ(tween::ActiveCount(), 4);
    RunFrames(10);

    // Calls by target or by id return how many tweens they affected.
    EXPECT_EQ(tween::Pause(&b), 1);
    EXPECT_FALSE(hb.IsPlaying());
    float held = b.localPosition().x;
    RunFrames(10);
    EXPECT_EQ(b.localPosition().x, held);
    EXPECT_EQ(tween::Play(&b), 1);
    RunFrames(10);
    EXPECT_GT(b.localPosition().x, held);

    Vec3 scaleAt = a.localScale();
    EXPECT_EQ(tween::Kill(&a), 2);
    EXPECT_FALSE(tween::IsTweening(&a));
    RunFrames(10);
    EXPECT_EQ(a.localScale(), scaleAt);

    EXPECT_EQ(tween::Pause("panel"), 1);
    // Completing works on a paused tween too.
    EXPECT_EQ(tween::Kill("panel", true), 1);
    EXPECT_EQ(v.v, 1.0f);
    EXPECT_EQ(tween::Kill("nothing"), 0);
    // The tween on b is what remains: it has played 30 of its 90 frames, since the pause did not
    // count.
    EXPECT_EQ(tween::ActiveCount(), 1);
    EXPECT_EQ(tween::KillAll(), 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, PausedHandleHoldsUntilPlay) {
    Value v;
    TweenHandle h = v.To(1, 0.5f).Pause();
    RunFrames(100);
    EXPECT_EQ(v.v, 0.0f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    // The full 45 frames are still needed, because time spent paused is not counted.
    RunFrames(45);
    EXPECT_EQ(v.v, 1.0f);
}

// ---- targets

TEST_F(TweenTest, TargetDestroyedMidTweenStopsQuietly) {
    LogCapture log;
    Object* obj = Object::Create("coin");
    Transform& t = obj->transform();
    int done = 0, updates = 0;
    TweenHandle h = tween::LocalMoveY(t, 1, 1.0f).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
    // A second tween on the same transform, so stopping one of them is not enough.
    TweenHandle p = tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 1.0f);
    RunFrames(10);
    EXPECT_EQ(updates, 10);
    DestroyImmediate(obj);  // freed now: touching it would be a use after free
    RunFrames(100);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(done, 0);
    // Still the 10 calls from before, one per frame: no callback ran after the object was gone.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(tween::ActiveCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "tween"), 0);
}

TEST_F(TweenTest, ComponentTargetDestroyedAtEndOfFrame) {
    struct Glow : Component {
        Color color = Color::White();
    };
    auto* g = Object::Create("glow")->AddComponent<Glow>();
    LogCapture log;
    int done = 0;
    // Passing g as the target ties the tween to the component. The lambdas hold a bare pointer to
    // g, so they must not be called once it has been destroyed.
    TweenHandle h = tween::ToAlpha(
                        g, [g] { return g->color; }, [g](Color c) { g->color = c; }, 0, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { ++done; });
    RunFrames(45);
    // ToAlpha changes alpha alone; red is still 1 afterwards.
    EXPECT_NEAR(g->color.a, 0.5f, 1e-4);
    EXPECT_EQ(g->color.r, 1.0f);
    Destroy(g);
    RunFrames(60);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "tween"), 0);
}

TEST_F(TweenTest, SequenceStopsWhenAPartsTargetIsDestroyed) {
    LogCapture log;
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    std::vector<std::string> events;
    Sequence s = tween::NewSequence()
                     .Append(tween::LocalMoveX(a->transform(), 1, 0.5f))
                     .Append(tween::LocalMoveX(b->transform(), 1, 0.5f))
                     .AppendCallback([&] { events.push_back("callback"); })
                     .OnComplete([&] { events.push_back("complete"); });
    // The part on a lasts 45 frames, so it is stopped in the middle and the part on b has not
    // begun.
    RunFrames(20);
    DestroyImmediate(a);  // its part is playing
    RunFrames(100);
    EXPECT_FALSE(s.IsActive());
    // Losing the target ends the sequence as a plain kill would: later callbacks and OnComplete do
    // not run.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(b->transform().localPosition().x, 0.0f);  // the sequence never reached it
    EXPECT_EQ(log.Count(LogLevel::Error, "tween"), 0);  // quietly: nothing tried to reach the dead object
}

// ---- sequences

TEST_F(TweenTest, SequenceAppendJoinInsertAndNestedTiming) {
    std::vector<std::pair<std::string, float>> log;
    // Returns a callback that records its name with the engine time. The log is captured by
    // reference, but the name by value, because the parameter is gone when the callback runs.
    auto mark = [&](std::string what) { return [&log, what] { log.emplace_back(what, Time::time()); }; };
    Value a, b, c, n1, n2;
    // Lasts 0.2 + 0.1 + 0.2 = 0.5 s, with its callback 0.3 s in.
    Sequence nested = tween::NewSequence()
                          .Append(n1.To(1, 0.2f).OnStart(mark("n1 start")))
                          .AppendInterval(0.1f)
                          .AppendCallback(mark("n callback"))
                          .Append(n2.To(1, 0.2f).OnComplete(mark("n2 end")));
    EXPECT_NEAR(nested.Duration(), 0.5f, 1e-6);
    // Join starts together with the part before it, and Insert uses an absolute time. Append goes
    // after everything placed so far, so the nested sequence starts when c ends at 1.5 and not
    // when a ends at 0.5.
    Sequence s = tween::NewSequence()
                     .Append(a.To(1, 0.5f).OnStart(mark("a start")).OnComplete(mark("a end")))
                     .Join(b.To(1, 0.3f).OnStart(mark("b start")).OnComplete(mark("b end")))
                     .Insert(1.0f, c.To(1, 0.5f).OnStart(mark("c start")).OnComplete(mark("c end")))
                     .Append(nested)
                     .InsertCallback(0.75f, mark("insert callback"))
                     .OnComplete(mark("sequence end"));
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-6);  // c ends at 1.5, the nested sequence runs 1.5..2.0
    EXPECT_EQ(tween::ActiveCount(), 1);     // the parts play inside the sequence
    RunSeconds(2.2);
    const std::vector<std::pair<std::string, float>> expected = {
        {"a start", 0.0f},          {"b start", 0.0f}, {"b end", 0.3f},        {"a end", 0.5f},
        {"insert callback", 0.75f}, {"c start", 1.0f}, {"c end", 1.5f},        {"n1 start", 1.5f},
        {"n callback", 1.8f},       {"n2 end", 2.0f},  {"sequence end", 2.0f},
    };
    // Stops here on a missing event, because the loop below indexes both lists together.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        // Each event falls in the frame that reaches its time (1/90 s frames; the first step is at 1/90).
        EXPECT_GE(log[i].second, expected[i].second) << log[i].first;
        // At most one frame late, with 5 percent of a frame and a small margin for rounding in the
        // summed times.
        EXPECT_LE(log[i].second, expected[i].second + 1.05 / 90 + 1e-5) << log[i].first;
    }
    for (float v : {a.v, b.v, c.v, n1.v, n2.v})
        EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(nested.IsActive());
}

TEST_F(TweenTest, SequenceOfMovesOnOneTransformChainsStartValues) {
    Transform& t = NewTransform();
    // The second relative part starts where the first one ends: 0 + 0.2 + 0.5 = 0.7. One loop
    // takes 27 + 18 = 45 frames.
    Sequence s = tween::NewSequence()
                     .Append(tween::LocalMoveY(t, 0.2f, 0.3f).Relative())
                     .Append(tween::LocalMoveY(t, 0.5f, 0.2f).Relative())
                     .Loops(2, LoopType::Restart);
    RunFrames(45);  // first loop done
    EXPECT_NEAR(t.localPosition().y, 0.7f, 1e-5);
    RunFrames(1);  // the restart puts both parts back to their start values
    EXPECT_LT(t.localPosition().y, 0.1f);
    RunFrames(44);
    EXPECT_NEAR(t.localPosition().y, 0.7f, 1e-5);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceYoyoPlaysBackAndCallbacksFireBothWays) {
    Value a, b;
    int calls = 0, done = 0;
    Sequence s = tween::NewSequence()
                     .Append(a.To(1, 0.5f).SetEase(Ease::Linear))
                     .AppendCallback([&] { ++calls; })
                     .Append(b.To(2, 0.5f).SetEase(Ease::Linear))
                     .Loops(2, LoopType::Yoyo)
                     .OnComplete([&] { ++done; });
    RunFrames(90);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 2.0f);
    EXPECT_EQ(calls, 1);
    RunFrames(27);  // back 0.3 s: b is on its way back
    // 0.3 s back from the end leaves b 0.2 s into its 0.5 s, so it stands at 2 * 0.4 = 0.8. The
    // way back has not yet reached the callback at 0.5 s.
    EXPECT_NEAR(b.v, 0.8f, 1e-3);
    EXPECT_EQ(a.v, 1.0f);
    RunFrames(63);
    EXPECT_EQ(a.v, 0.0f);
    EXPECT_EQ(b.v, 0.0f);
    // The callback fires a second time when the sequence crosses its position backwards.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, NestedSequenceWithLoopsReplaysInsideItsParent) {
    Value v;
    int inner = 0;
    Sequence loop = tween::NewSequence()
                        .Append(v.To(1, 0.2f).SetEase(Ease::Linear))
                        .AppendCallback([&] { ++inner; })
                        .Loops(3, LoopType::Restart);
    int ended = 0;
    Sequence outer = tween::NewSequence().AppendInterval(0.1f).Append(loop).OnComplete([&] { ++ended; });
    // The inner loops count in full: 0.1 + 3 * 0.2 = 0.7.
    EXPECT_NEAR(outer.Duration(), 0.7f, 1e-6);
    RunFrames(9 + 27);  // 0.1 s wait, then 0.3 s: halfway through the second inner loop
    EXPECT_NEAR(v.v, 0.5f, 1e-3);
    // The inner callback fires once per inner loop, and just one loop has finished so far.
    EXPECT_EQ(inner, 1);
    RunFrames(27);
    EXPECT_EQ(v.v, 1.0f);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(ended, 1);
}

TEST_F(TweenTest, NestedSequencePlaysBackwardsInAYoyoParent) {
    Value a, b;
    int calls = 0, done = 0;
    Sequence inner = tween::NewSequence()
                         .Append(a.To(1, 0.3f).SetEase(Ease::Linear))
                         .AppendCallback([&] { ++calls; })
                         .Append(b.To(1, 0.3f).SetEase(Ease::Linear));
    Sequence outer =
        tween::NewSequence().AppendInterval(0.2f).Append(inner).Loops(2, LoopType::Yoyo).OnComplete([&] {
            ++done;
        });
    // 0.2 s of waiting plus the inner 0.3 + 0.3, so one loop is 72 frames.
    EXPECT_NEAR(outer.Duration(false), 0.8f, 1e-6);
    RunFrames(72);  // the end of the first loop
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_EQ(calls, 1);
    // The outer time is back at 0.6, which is 0.4 inside the inner sequence and 0.1 into b, hence
    // a value of 0.1 / 0.3 = 1/3.
    RunFrames(18);  // 0.2 s back: b halfway back, a still at its end
    EXPECT_NEAR(b.v, 1.0f / 3, 1e-3);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(calls, 1);
    // The outer time is now 0.4 and the inner 0.2, so a is at 0.2 / 0.3 = 2/3, and the callback at
    // inner time 0.3 has been crossed again.
    RunFrames(18);  // 0.4 s back: past the callback, a on its way back
    EXPECT_EQ(b.v, 0.0f);
    EXPECT_NEAR(a.v, 2.0f / 3, 1e-3);
    EXPECT_EQ(calls, 2);
    RunFrames(36);
    EXPECT_EQ(a.v, 0.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, EmptySequenceStartsAndCompletes) {
    int started = 0, done = 0;
    // A sequence without length must end in its first step even when asked to loop forever.
    Sequence s = tween::NewSequence().OnStart([&] { ++started; }).OnComplete([&] { ++done; }).Loops(-1);
    RunFrames(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceRefusesStartedTweensItselfAndLateParts) {
    LogCapture log;
    Value a, b;
    TweenHandle running = a.To(1, 1.0f);
    RunFrames(1);
    Sequence s = tween::NewSequence();
    // Both appends are refused: running has already taken a step, and a sequence cannot contain
    // itself. The duration stays 0 and running keeps playing on its own.
    s.Append(running).Append(s);
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(running.IsActive());
    TweenHandle endless = b.To(1, 0.5f).Loops(-1);
    s.Append(endless);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);  // endless loops inside a sequence play once
    // Once it is a part, the tween's own handle can no longer kill it.
    endless.Kill();                       // controlled through the sequence
    EXPECT_TRUE(endless.IsActive());
    RunFrames(1);
    s.Append(b.To(2, 1.0f));  // too late: the sequence has started
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    EXPECT_GE(log.Count(LogLevel::Warning, "Sequence.Append"), 3);
}

// ---- rotation and punches

TEST_F(TweenTest, RotateShortestWayAndBeyond360) {
    Transform& t = NewTransform("short");
    t.SetLocalEulerAngles({0, 0, 350});
    TweenHandle h = tween::Rotate(t, 10, 1.0f).SetEase(Ease::Linear);
    std::vector<float> turned;
    for (int i = 0; i < 90; ++i) {
        RunFrames(1);
        // Measures the turn from 350 and wraps it, so crossing 360 reads as a steady rise from 0
        // to 20 and not as a jump.
        turned.push_back(WrapAngle(t.rotation() - 350));
    }
    for (size_t i = 1; i < turned.size(); ++i)
        EXPECT_GT(turned[i], turned[i - 1]);
    // Index 44 is the 45th frame, half of the 20 degrees from 350 up through 360 to 10.
    EXPECT_NEAR(turned[44], 10.0f, 1e-3);
    EXPECT_EQ(t.rotation(), 10.0f);

    Transform& spin = NewTransform("spin");
    float last = 0;
    // The default mode would turn 720 degrees into no turn at all; FastBeyond360 keeps both full
    // turns and leaves the angle at 720.
    tween::LocalRotate(spin, 720, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    for (int i = 0; i < 90; ++i) {
        RunFrames(1);
        float z = spin.localEulerAngles().z;
        EXPECT_NEAR(z - last, 8.0f, 1e-3);  // always forward, 720 / 90 a frame
        last = z;
        if (i == 44) {
            EXPECT_NEAR(z, 360.0f, 1e-3);
        }
    }
    EXPECT_EQ(spin.localEulerAngles().z, 720.0f);

    Transform& quarter = NewTransform("quarter");
    tween::LocalRotate(quarter, Vec3{0, 0, 270}, 1.0f).SetEase(Ease::Linear);
    RunFrames(45);
    EXPECT_NEAR(WrapAngle(quarter.localEulerAngles().z), -45.0f, 1e-3);  // the short way is -90
    RunFrames(45);
    EXPECT_NEAR(WrapAngle(quarter.localEulerAngles().z), -90.0f, 1e-4);
}

TEST_F(TweenTest, SpinForeverFullTurnsWithRestart) {
    Transform& t = NewTransform();
    tween::LocalRotate(t, Vec3{0, 0, 360}, 0.4f, RotateMode::FastBeyond360).SetEase(Ease::Linear).Loops(-1);
    // One turn takes 0.4 s, or 36 frames, so 18 frames make half a turn. After 45 frames, 9 of the
    // second turn have passed, a quarter of it.
    RunFrames(18);  // 0.2 s
    EXPECT_NEAR(t.localEulerAngles().z, 180.0f, 1e-2);
    RunFrames(27);  // 0.5 s: a quarter into the second turn
    EXPECT_NEAR(t.localEulerAngles().z, 90.0f, 1e-2);
}

TEST_F(TweenTest, RotateAboutYFourLoopsThenOneMore) {
    Transform& t = NewTransform();
    int done = 0;
    Sequence s =
        tween::NewSequence()
            .Append(tween::LocalRotate(t, Vec3{0, 360, 0}, 0.2f, RotateMode::FastBeyond360)
                        .Relative()
                        .Loops(4, LoopType::Restart))
            .Append(tween::LocalRotate(t, Vec3{0, 360, 0}, 0.6f, RotateMode::FastBeyond360).Relative())
            .OnComplete([&] { ++done; });
    // A looping part counts with all its loops: 4 * 0.2 + 0.6 = 1.4.
    EXPECT_NEAR(s.Duration(), 1.4f, 1e-6);
    RunSeconds(1.5);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(t.localEulerAngles().y, 720.0f,
                1e-3);  // the restarts end each turn at 360, the last adds one
}

TEST_F(TweenTest, PunchesSwingAndReturnToTheStart) {
    Transform& t = NewTransform();
    t.SetLocalPosition({2, 3, 0});
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 30});
    TweenHandle move = tween::PunchPosition(t, {15, 0, 0}, 0.5f, 10, 1);
    tween::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.4f, 10, 1);
    tween::PunchRotation(t, {0, 0, 9}, 0.5f, 10, 0.5f);
    // Extremes of the offset from the start, beginning outside the range that can be reached.
    float most = -100, least = 100, rotLeast = 100;
    for (int i = 0; i < 45; ++i) {
        RunFrames(1);
        most = std::max(most, t.localPosition().x - 2);
        least = std::min(least, t.localPosition().x - 2);
        rotLeast = std::min(rotLeast, t.localEulerAngles().z - 30);
        // The punch acts along x, so y must not move at all.
        EXPECT_EQ(t.localPosition().y, 3.0f);
        // The scale punch ends after 36 frames, sooner than the others, and must not exceed its
        // strength of 0.1 on the way.
        EXPECT_LE(t.localScale().x, 1.1f + 1e-5);
    }
    EXPECT_LE(most, 15.0f + 1e-4);
    EXPECT_GT(most, 14.0f);      // the first swing reaches the punch
    EXPECT_LT(least, -10.0f);    // full elasticity swings back nearly as far
    EXPECT_GT(rotLeast, -4.6f);  // half elasticity: back at most half of 9
    EXPECT_LT(rotLeast, -3.0f);
    EXPECT_FALSE(move.IsActive());
    // Compared exactly, so repeated punches cannot make an object drift.
    EXPECT_EQ(t.localPosition(), (Vec3{2, 3, 0}));
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(t.localEulerAngles(), (Vec3{0, 0, 30}));
}

TEST_F(TweenTest, BounceInGrowsThenPunchesAndEndsAtItsScale) {
    Transform& t = NewTransform();
    t.SetLocalScale({0, 0, 0});
    tween::NewSequence()
        .Append(tween::Scale(t, Vec3{1, 1, 1}, 0.6f).SetEase(Ease::OutBack))
        .Append(tween::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.4f, 10, 1));
    // 0.6 s of growing are 54 frames. OutBack has overshot by then and must be back at 1 before
    // the punch reads it as its start.
    RunFrames(54);
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-5);
    EXPECT_NEAR(t.localScale().y, 1.0f, 1e-5);
    RunFrames(3);
    EXPECT_GT(t.localScale().x, 1.05f);
    // 54 + 3 + 32 = 89 frames, one before the end of the full second, where the punch has not
    // settled yet.
    RunFrames(32);
    EXPECT_NE(t.localScale(), (Vec3{1, 1, 1}));
    RunFrames(1);
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

// ---- From

TEST_F(TweenTest, FromSetsTheStartAtOnce) {
    Transform& t = NewTransform();
    t.SetLocalScale({1, 1, 1});
    TweenHandle grow = tween::Scale(t, 1.0f, 0.3f).From(1.5f).SetEase(Ease::Linear);
    // No frame has run yet: From writes the start value inside the call, so the old scale is not
    // shown for a frame.
    EXPECT_EQ(t.localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    RunFrames(27);
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(grow.IsActive());

    t.SetLocalPosition({1, 0, 0});
    // Without a value, From swaps the ends: the tween starts at the given 5 and returns to the
    // current 1.
    tween::LocalMoveX(t, 5, 0.5f).From();
    EXPECT_EQ(t.localPosition().x, 5.0f);
    RunFrames(45);
    EXPECT_EQ(t.localPosition().x, 1.0f);

    tween::LocalMoveX(t, -3, 0.5f).From(true);  // from 1 - 3 back to 1
    EXPECT_EQ(t.localPosition().x, -2.0f);
    RunFrames(45);
    EXPECT_EQ(t.localPosition().x, 1.0f);

    LogCapture log;
    // The tween animates a single float, so a Vec3 start does not fit and is reported with a
    // warning.
    tween::LocalMoveX(t, 2, 0.5f).From(Vec3{1, 1, 1});
    EXPECT_EQ(log.Count(LogLevel::Warning, "From"), 1);
}

// ---- callbacks

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
    LogCapture log;
    Transform& t = NewTransform("thrower");
    Value ok;
    int done = 0;
    TweenHandle bad = tween::LocalMoveX(t, 1, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    TweenHandle good = ok.To(1, 0.5f).OnComplete([&] { ++done; });
    Sequence seq = tween::NewSequence().AppendCallback([] { throw std::logic_error("bad step"); });
    RunFrames(45);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ok.v, 1.0f);
    // The message names the object the tween runs on, and appears once because the first throw
    // ends the tween.
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in tween OnUpdate on 'thrower': boom"), 1);
    // The sequence has no target to name, so the search is for the exception text alone.
    EXPECT_EQ(log.Count(LogLevel::Error, "bad step"), 1);
}

TEST_F(TweenTest, TweenMadeInOnCompleteRunsFromTheNextFrame) {
    Transform& t = NewTransform();
    TweenHandle second;
    tween::LocalMoveX(t, 1, 0.5f).OnComplete([&] {
        // Created while the tween step is running, it must not be advanced in that same step; its
        // elapsed time is still 0 when the frame ends.
        second = tween::LocalMoveX(t, 3, 0.5f).SetEase(Ease::Linear);
    });
    RunFrames(45);
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Elapsed(), 0.0f);
    RunFrames(45);
    EXPECT_EQ(t.localPosition().x, 3.0f);
}

// ---- engine reset

TEST_F(TweenTest, EngineResetDropsEveryTweenAndTheNextOnesRun) {
    Value v;
    TweenHandle old = v.To(1, 1.0f);
    RunFrames(10);
    Engine::ResetForTests();
    // A handle kept across the reset reads as inactive and may still be asked.
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
    Transform& t = NewTransform();
    TweenHandle fresh = tween::LocalMoveX(t, 2, 0.5f);
    RunFrames(45);
    EXPECT_EQ(t.localPosition().x, 2.0f);
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenTest, ZeroAndBadTimesFinishAtOnce) {
    LogCapture log;
    Value zero, bad, late;
    int done = 0;
    // Zero is a valid duration: it gives no warning, and the tween ends at the first step, not
    // inside the call.
    zero.To(4, 0).OnComplete([&] { ++done; });
    bad.To(5, std::nanf("")).Loops(-1);
    late.To(6, 0.1f).Delay(-2);
    // One warning for the NaN duration and one for the negative delay.
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not a time"), 2);
    RunFrames(1);
    EXPECT_EQ(zero.v, 4.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bad.v, 5.0f);  // no length: even endless loops end at once
    // The bad delay counts as none, so the tween has already moved in the first frame. At 9 frames
    // long, it is the one still active below.
    EXPECT_GT(late.v, 0.0f);
    EXPECT_EQ(tween::ActiveCount(), 1);
}

TEST_F(TweenTest, EmptyHandleIgnoresEverything) {
    TweenHandle h;
    // Calls on a handle without a tween do nothing and return a handle, so a chain does not have
    // to test for one first.
    h.SetEase(Ease::OutBounce).Delay(1).Loops(3).Pause().Play().Kill(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(h.Duration(), 0.0f);
    EXPECT_EQ(h.Elapsed(), 0.0f);
}

}  // namespace
