/*
 * Steps animated objects through headless frames and compares pictures, transforms and colours
 * with values worked out from the clip data. Most tests build a person from a JSON template, set
 * triggers and run a known number of frames; the others use broken templates, missing targets or
 * an Animator put together in code. A trigger is only noted when it is set and takes effect in a
 * later update, so at least one frame or Step must pass before the state changes. Time in a state
 * starts at 0 in the update that enters it, and the frame counts in the checks rely on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "support/SceneFixtures.h"

using namespace engine;

namespace {

// Headless frames are 1/90 s.
constexpr float kFrame = 1.0f / 90.0f;

class AnimatorTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The files are written before the template that names them is built, because a missing
        // picture makes the whole template fail to load.
        WriteSolidPng("sprites/person/Idle0", 4, 4, {1, 0, 0, 1});
        WriteSolidPng("sprites/person/Idle1", 4, 4, {0, 1, 0, 1});
        WriteSolidPng("sprites/person/Fall0", 4, 4, {0, 0, 1, 1});
        // A transition without "from" may leave any state. The positionY keys are given out of
        // time order on purpose of the data, so loading has to sort them. "Falling" has one
        // picture, which at 10 fps lasts 0.1 s, but its curves run to 0.5 s, and the longer of the
        // two decides when "Down" follows.
        WriteTemplate("models/Person", R"({
          "name": "Person",
          "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/person/Idle0"},
            {"type": "Animator", "defaultState": "Idle",
             "transitions": [{"trigger": "Falling", "to": "Falling"},
                             {"from": "Down", "trigger": "Up", "to": "Idle"}],
             "states": [
               {"name": "Idle", "loop": true, "fps": 10,
                "frames": ["sprites/person/Idle0", "sprites/person/Idle1"]},
               {"name": "Falling", "next": "Down", "fps": 10, "frames": ["sprites/person/Fall0"],
                "tracks": [
                  {"property": "rotation", "keys": [[0, 0], [0.5, -90]]},
                  {"property": "positionY", "keys": [[0.5, -1], [0, 0]]},
                  {"path": "Face", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]},
               {"name": "Down", "loop": true, "tracks": [{"property": "rotation", "keys": [[0, -90]]}]}]}],
          "children": [{"name": "Face", "components": [{"type": "SpriteRenderer", "color": "#FFFFFF"}]}]
        })");
    }
    Object* person = nullptr;
    Animator* animator = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* face = nullptr;

    // Called by the tests that need the person. A failed assertion here returns from this helper
    // only, not from the test that called it.
    void BuildPerson() {
        person = Build("models/Person");
        ASSERT_NE(person, nullptr);
        animator = person->GetComponent<Animator>();
        sprite = person->GetComponent<SpriteRenderer>();
        face = person->transform().Find("Face")->gameObject().GetComponent<SpriteRenderer>();
    }
    // Comparing the result with a sprite relies on Load returning the same texture for the same
    // path, so the resource cache must not be cleared between building and checking.
    TexturePtr Pic(const char* path) { return Resources::Load<Texture>(path); }
};

TEST_F(AnimatorTest, DefaultStateLoopsItsFramesAtItsRate) {
    BuildPerson();
    EXPECT_EQ(animator->currentState(), "Idle");
    struct Step {
        int frames;  // to run before looking
        const char* picture;
    };
    // Frame changes every 0.1 s = 9 frames; looked at away from the edges.
    const Step steps[] = {{0, "sprites/person/Idle0"}, {4, "sprites/person/Idle0"},
                          {9, "sprites/person/Idle1"}, {9, "sprites/person/Idle0"},
                          {9, "sprites/person/Idle1"}, {90, "sprites/person/Idle1"}};
    // The looks fall at frames 0, 4, 13, 22, 31 and 121. With 9 frames to a picture, frame 22 is
    // in the third slot and shows Idle0 again, and frame 121 is in the fourteenth and shows Idle1.
    int total = 0;
    for (const Step& s : steps) {
        RunFrames(s.frames);
        total += s.frames;
        EXPECT_EQ(sprite->sprite, Pic(s.picture)) << "after " << total << " frames";
    }
}

TEST_F(AnimatorTest, TriggerPlaysItsCurvesOverTimeThenTheNextState) {
    BuildPerson();
    RunFrames(3);
    animator->SetTrigger("Falling");
    EXPECT_TRUE(animator->IsTriggerSet("Falling"));
    RunFrames(1);
    // Taken in this frame's Update; the state starts from its first values.
    EXPECT_EQ(animator->currentState(), "Falling");
    EXPECT_FALSE(animator->IsTriggerSet("Falling"));
    EXPECT_EQ(sprite->sprite, Pic("sprites/person/Fall0"));
    EXPECT_NEAR(person->transform().localEulerAngles().z, 0, 1e-4);

    // The first sample is 9 frames or 0.1 s in, a fifth of the 0.5 s curve: rotation -90 / 5 =
    // -18, y -0.2, alpha 1 - 0.2 = 0.8. The counts add up, so the others lie at 36 and 42 frames.
    // Angles keep their sign: -18 is not turned into 342.
    struct Sample {
        int frames;
        float rotation, y, alpha;
    };
    // Time in the state after n more frames is n/90 s; curves run 0..0.5 s.
    const Sample samples[] = {{9, -18, -0.2f, 0.8f}, {27, -72, -0.8f, 0.2f}, {6, -84, -0.933f, 0.067f}};
    for (const Sample& s : samples) {
        RunFrames(s.frames);
        EXPECT_NEAR(person->transform().localEulerAngles().z, s.rotation, 0.05f);
        EXPECT_NEAR(person->transform().localPosition().y, s.y, 1e-3f);
        EXPECT_NEAR(face->color.a, s.alpha, 1e-3f);
        // The alpha track must leave the other colour channels as they were.
        EXPECT_FLOAT_EQ(face->color.r, 1);
    }
    // Past 0.5 s the clip has ended on its last values and "Down" holds its pose.
    RunFrames(5);
    // 47 frames in all are 0.522 s, just past the end of the curves at 45 frames.
    EXPECT_EQ(animator->currentState(), "Down");
    // "Down" has no track for position or alpha, so these values are what "Falling" left behind
    // and must not be reset on the change of state.
    EXPECT_NEAR(person->transform().localPosition().y, -1, 1e-4f);
    EXPECT_NEAR(face->color.a, 0, 1e-4f);
    RunFrames(30);
    EXPECT_EQ(animator->currentState(), "Down");
    EXPECT_NEAR(person->transform().localEulerAngles().z, -90, 1e-3f);
    EXPECT_EQ(sprite->sprite, Pic("sprites/person/Fall0"));  // nothing in "Down" changes the picture

    // A transition from a named state only leaves that state.
    animator->SetTrigger("Up");
    RunFrames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggersWaitForATransitionAndCanBeReset) {
    BuildPerson();
    animator->SetTrigger("Up");  // only leaves "Down"
    RunFrames(5);
    EXPECT_EQ(animator->currentState(), "Idle");
    // A trigger that no transition can use yet is kept, not dropped.
    EXPECT_TRUE(animator->IsTriggerSet("Up"));
    animator->SetTrigger("Falling");
    // The first of these frames takes the trigger, so the state is 29 frames or 0.32 s old here,
    // before its end at 0.5 s.
    RunFrames(30);
    EXPECT_EQ(animator->currentState(), "Falling");
    EXPECT_TRUE(animator->IsTriggerSet("Up"));
    // Down at 0.5 s; the waiting "Up" is taken in the frame after "Down" is entered.
    RunFrames(20);
    // After 50 frames the clip has ended, "Down" has been entered and the stored "Up" has already
    // led on to "Idle"; using it clears it.
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Up"));

    animator->SetTrigger("Falling");
    // Reset before a frame has run, so the transition never sees the trigger.
    animator->ResetTrigger("Falling");
    RunFrames(3);
    EXPECT_EQ(animator->currentState(), "Idle");

    // Scaled time: a time scale of 0 holds the clip.
    animator->SetTrigger("Falling");
    RunFrames(1);
    Time::SetTimeScale(0);
    RunFrames(20);
    EXPECT_NEAR(person->transform().localEulerAngles().z, 0, 1e-4);
    Time::SetTimeScale(1);
    // Nine frames after the pause the rotation is -18, the value for 0.1 s, so the 20 frames at
    // scale 0 added no time.
    RunFrames(9);
    EXPECT_NEAR(person->transform().localEulerAngles().z, -18, 0.05f);

    // Enabling again starts over in the default state.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // No frame has run since enabling, so the restart happens in SetEnabled itself.
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(animator->stateTime(), 0, 1e-6);
}

TEST_F(AnimatorTest, BadAnimatorDataFailsTheTemplateWithTheReasonNamed) {
    // A broken component as JSON text and the part of the log message that must name its fault.
    struct Case {
        const char* what;
        const char* animator;
        const char* expect;
    };
    const Case cases[] = {
        {"missing frame",
         R"({"type": "Animator", "states": [{"name": "A", "frames": ["sprites/person/Nope"]}]})",
         "no picture at 'sprites/person/Nope'"},
        {"unknown property",
         R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"property": "wobble", "keys": [[0, 1]]}]}]})",
         "unknown property 'wobble'"},
        {"bad key",
         R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"property": "rotation", "keys": [[0]]}]}]})",
         "expected [time, value]"},
        {"unknown target",
         R"({"type": "Animator", "transitions": [{"trigger": "T", "to": "Nowhere"}], "states": [{"name": "A"}]})",
         "no state 'Nowhere'"},
        {"unknown next", R"({"type": "Animator", "states": [{"name": "A", "next": "B"}]})",
         "no next state 'B'"},
        {"two of a name", R"({"type": "Animator", "states": [{"name": "A"}, {"name": "A"}]})",
         "two states named 'A'"},
        {"zero fps",
         R"({"type": "Animator", "states": [{"name": "A", "fps": 0, "frames": ["sprites/person/Idle0"]}]})",
         "fps must be above 0"},
    };
    for (const Case& c : cases) {
        WriteTemplate("models/Bad", std::string(R"({"name": "Bad", "components": [)") + c.animator + "]}");
        // The cases share the path models/Bad, so without clearing the cache a case could be given
        // the previous case's template.
        Resources::ClearCache();
        LogCapture log;
        // One bad component makes the whole object fail: the result is null, not an object without
        // its animation.
        EXPECT_EQ(Resources::Instantiate("models/Bad"), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.expect)) << c.what;
        EXPECT_TRUE(log.Contains("object 'Bad'")) << c.what;
        EXPECT_TRUE(log.Contains("Animator")) << c.what;
    }
}

TEST_F(AnimatorTest, MissingTargetsAreLoggedOnceAndSkipped) {
    WriteTemplate("models/Lonely", R"({"name": "Lonely", "components": [{"type": "Animator", "states": [
        {"name": "A", "loop": true, "tracks": [
          {"path": "Ghost", "property": "rotation", "keys": [[0, 0], [1, 90]]},
          {"property": "color", "keys": [[0, "#FF0000"]]},
          {"property": "scale", "keys": [[0, 1], [1, [2, 3]]]}]}]}]})");
    LogCapture log;
    Object* o = Build("models/Lonely");
    ASSERT_NE(o, nullptr);
    RunFrames(45);
    // The tracks are played on each of the 45 frames, but the missing target is reported a single
    // time.
    EXPECT_EQ(log.Count("no object at 'Ghost'"), 1);
    // An empty path means the animated object itself, which here has no renderer for the colour
    // track.
    EXPECT_EQ(log.Count("no renderer at ''"), 1);
    // The track that has a target still plays: half way from 1 to (2, 3).
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-2f);
    // A scale key with one number applies to both axes, so y goes from 1 to 3 and stands at 2 half
    // way, after 45 frames or 0.5 s.
    EXPECT_NEAR(o->transform().localScale().y, 2.0f, 1e-2f);
}

TEST_F(AnimatorTest, ComponentBuiltInCodePlaysAndSteps) {
    Object* o = Object::Create("Bomb");
    auto* sr = o->AddComponent<SpriteRenderer>();
    (void)sr;
    auto* a = o->AddComponent<Animator>();
    AnimatorState idle;
    idle.name = "Idle";
    AnimatorState boom;
    boom.name = "Bomb";
    AnimationTrack grow;
    grow.property = AnimatedProperty::Scale;
    grow.keys = {{0, {1, 1, 1, 0}}, {1, {3, 3, 1, 0}}};
    boom.tracks.push_back(grow);
    a->states = {idle, boom};
    // An empty "from" leaves any state, as when the key is left out in a template. "Bomb" is the
    // name of both the trigger and the state.
    a->transitions = {{"", "Bomb", "Bomb"}};
    a->Play("Idle");
    a->SetTrigger("Bomb");
    // This step only takes the trigger; its own time is not added to the new state. The next step
    // of 0.25 s therefore gives exactly 1 + 0.25 * 2 = 1.5.
    a->Step(kFrame);
    EXPECT_EQ(a->currentState(), "Bomb");
    a->Step(0.25f);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4f);
    // A step far past the last key stops at that key's value, as the state neither loops nor names
    // a next one.
    a->Step(10);
    EXPECT_NEAR(o->transform().localScale().x, 3, 1e-4f);  // held at the end
    LogCapture log;
    // An unknown name is logged and the current state stays as it is.
    a->Play("Nope");
    EXPECT_TRUE(log.Contains("no state 'Nope'"));
    EXPECT_EQ(a->currentState(), "Bomb");
}

}  // namespace
