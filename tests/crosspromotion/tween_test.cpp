// The tween presets and the component that plays them from a template's fields, run through the engine's
// frames (1/90 s each, scaled time).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "CrossPromotionUiFixture.h"
#include "crosspromotion/Animation/TweenerController.h"
#include "crosspromotion/Animation/TweenerInspector.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace CrossPromotion::Animation;
using C = TweenerController;
using Ease = C::EaseType;
using Dir = C::AnimationDirection;
using Type = TweenerInspector::AnimationType;
using engine::Vec3;

// Compares axis by axis, so a failure names the component that is off; a tolerance of 0 demands
// exact equality.
void ExpectVec(Vec3 got, Vec3 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Offers three kinds of subject: a scene object without a rectangle, a widget on the canvas, and a
// template carrying TweenerInspector. The presets choose what to animate from the components they
// find, so the choice of helper decides which path a test takes.
class TweenTest : public cp_test::CrossPromotionUiTest {
protected:
    void SetUp() override {
        CrossPromotionUiTest::SetUp();
        canvas_ = engine::Object::Create("Canvas");
        canvas_->AddComponent<engine::ui::RectTransform>();
        canvas_->AddComponent<engine::ui::Canvas>();
        canvas_->AddComponent<engine::ui::CanvasScaler>();
    }
    // Has neither parent nor RectTransform, so moves act on its local position and the automatic
    // distance falls back to the screen.
    engine::Object* Plain(const std::string& name = "Thing") { return engine::Object::Create(name); }
    engine::Object* UiThing(const std::string& name = "Widget") {
        engine::Object* o = engine::Object::Create(name, &canvas_->transform());
        o->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({200, 100});
        return o;
    }
    // Builds a template with one object carrying an image and the component with `fields`.
    engine::Object* Templated(const engine::Json& fields, bool active = true) {
        engine::Json inspector = {{"type", "TweenerInspector"}};
        // The given fields are merged into the component's entry; an empty object leaves the
        // component with its defaults.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            inspector[it.key()] = it.value();
        // The image starts at alpha 0.5, which differs from both 0 and 1, so a test can tell a
        // restored alpha from a faded or a full one.
        engine::Json doc = {{"name", "Animated"},
                            {"components",
                             {{{"type", "RectTransform"}, {"sizeDelta", {200, 100}}},
                              {{"type", "Image"}, {"color", {1, 1, 1, 0.5}}},
                              inspector}}};
        if (!active) doc["active"] = false;
        testsupport::WriteFile(TempDir() / "assets/Test/Animated.json", engine::Dump(doc));
        // Each call overwrites the same file, so without clearing the cache a second call in one
        // test could get the first call's fields.
        engine::Resources::ClearCache();
        // Gives null when the template is rejected, which the tests of bad fields rely on.
        return engine::Resources::Instantiate("Test/Animated", &canvas_->transform());
    }
    engine::Object* canvas_ = nullptr;
};

// ---- presets ----

TEST(TweenerControllerTest, EasesAndDirections) {
    // EaseInOut and Quad share one curve, Bounce, Back and Elastic map to the Out variants, and a
    // value outside the enum falls back to InOutQuad.
    const std::pair<Ease, engine::Ease> eases[] = {{Ease::Linear, engine::Ease::Linear},
                                                   {Ease::EaseInOut, engine::Ease::InOutQuad},
                                                   {Ease::EaseIn, engine::Ease::InQuad},
                                                   {Ease::EaseOut, engine::Ease::OutQuad},
                                                   {Ease::Bounce, engine::Ease::OutBounce},
                                                   {Ease::Back, engine::Ease::OutBack},
                                                   {Ease::Elastic, engine::Ease::OutElastic},
                                                   {Ease::Quad, engine::Ease::InOutQuad},
                                                   {Ease::Cubic, engine::Ease::InOutCubic},
                                                   {Ease::Quart, engine::Ease::InOutQuart},
                                                   {Ease::Quint, engine::Ease::InOutQuint},
                                                   {Ease::Sine, engine::Ease::InOutSine},
                                                   {Ease::Expo, engine::Ease::InOutExpo},
                                                   {Ease::Circ, engine::Ease::InOutCirc},
                                                   {static_cast<Ease>(99), engine::Ease::InOutQuad}};
    for (auto [ours, engines] : eases)
        EXPECT_EQ(C::ToEase(ours), engines) << static_cast<int>(ours);
    ExpectVec(C::DirectionVector(Dir::Left), {-1, 0, 0}, 0, "left");
    ExpectVec(C::DirectionVector(Dir::Right), {1, 0, 0}, 0, "right");
    ExpectVec(C::DirectionVector(Dir::Up), {0, 1, 0}, 0, "up");
    ExpectVec(C::DirectionVector(Dir::Down), {0, -1, 0}, 0, "down");
}

TEST_F(TweenTest, ScalePresetsStartWhereTheyShouldAndEndAtTheirScale) {
    engine::Object* o = Plain();
    // A scale other than 1 shows that ScaleIn returns to the object's own scale and not to a fixed
    // one.
    o->transform().SetLocalScale({2, 2, 2});
    int done = 0;
    // The start value is applied by the call itself, before any frame runs, so the object is not
    // seen at full size first.
    C::ScaleIn(o->transform(), 0.5f, Ease::Linear, [&] { ++done; });
    ExpectVec(o->transform().localScale(), {0, 0, 0}, 1e-5f, "scale in starts at zero");
    RunSeconds(0.25);
    // Linear growth to 2 over 0.5 s gives 1 at 0.25 s. One frame adds about 0.044, so the
    // tolerance allows for being a frame off.
    ExpectVec(o->transform().localScale(), {1, 1, 1}, 0.05f, "half way");
    RunSeconds(0.3);
    ExpectVec(o->transform().localScale(), {2, 2, 2}, 1e-4f, "back at its scale");
    EXPECT_EQ(done, 1);

    C::ScaleOut(o->transform(), 0.2f, Ease::EaseIn);
    RunSeconds(0.25);
    ExpectVec(o->transform().localScale(), {0, 0, 0}, 1e-4f, "scale out");

    // Punches take no ease and end where they began.
    o->transform().SetLocalScale({1, 1, 1});
    C::ScalePunch(o->transform(), {0.5f, 0.5f, 0.5f}, 0.6f, 10, 1);
    float widest = 0;
    // Sixty frames are 0.67 s, a little more than the punch's 0.6 s. The largest deviation is
    // sampled on the way, because a punch that never moved would also end at the starting scale.
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        widest = std::max(widest, std::abs(o->transform().localScale().x - 1));
    }
    EXPECT_GT(widest, 0.3f);
    ExpectVec(o->transform().localScale(), {1, 1, 1}, 1e-4f, "punch ends at the start");
}

// The preset has two parts: growth from zero over the first 0.6 of the duration, then a punch
// around the reached scale. With a duration of 1 s the checks fall at 0.6 s, at 0.8 s inside the
// punch, and at 1.05 s after the end.
TEST_F(TweenTest, BounceInReachesItsScaleAtSixTenthsAndEndsThereAfterThePunch) {
    engine::Object* o = Plain();
    C::BounceIn(*o, 1.0f);
    ExpectVec(o->transform().localScale(), {0, 0, 0}, 1e-5f, "starts at zero");
    RunSeconds(0.6);
    ExpectVec(o->transform().localScale(), {1, 1, 1}, 0.02f, "at 0.6 of the duration");
    RunSeconds(0.2);
    EXPECT_GT(std::abs(o->transform().localScale().x - 1), 0.001f) << "the punch moves it";
    RunSeconds(0.25);
    ExpectVec(o->transform().localScale(), {1, 1, 1}, 1e-4f, "ends at its scale");
}

// The alpha is taken from a CanvasGroup first, then from an Image or SpriteRenderer, and an object
// with none of them gets a group added. Changing that order would fade a different component on
// widgets that carry several.
TEST_F(TweenTest, FadesPickTheAlphaCarrierAndAddAGroupWhenThereIsNone) {
    engine::Object* pictured = UiThing();
    auto* image = pictured->AddComponent<engine::ui::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    // Drops the alpha to 0 at once and touches only that channel, so the tint has to come through
    // unchanged.
    C::FadeIn(*pictured, 0.3f, Ease::Linear);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    RunSeconds(0.35);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);
    EXPECT_FLOAT_EQ(image->color.b, 0.6f);

    // A canvas group wins over the image; a sprite renderer serves a scene object.
    auto* group = pictured->AddComponent<engine::ui::CanvasGroup>();
    C::FadeOut(*pictured, 0.2f, Ease::Linear);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // Had the fade reached the image as well, its alpha would no longer be 1.
    EXPECT_FLOAT_EQ(image->color.a, 1);
    engine::Object* sprite = Plain("Sprite");
    auto* renderer = sprite->AddComponent<engine::SpriteRenderer>();
    C::FadeTo(*sprite, 1, 0.25f, 0.2f, Ease::Linear);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.25f);

    engine::Object* bare = UiThing("Bare");
    // The requested start of 0 is lost because no carrier exists yet, so the fade runs from the
    // new group's default of 1 down to 0.5.
    C::FadeTo(*bare, 0.0f, 0.5f, 0.2f, Ease::Linear);
    auto* added = bare->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->alpha, 1);  // nothing took the start alpha
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(added->alpha, 0.5f);
}

TEST_F(TweenTest, MovesRotationsAndColour) {
    engine::Object* o = Plain();
    o->transform().SetLocalPosition({3, 1, 0});
    // The current position is the destination and the start is set back along the direction: 3 -
    // 100 = -97.
    C::MoveInFrom(o->transform(), Dir::Left, 100, 0.4f, Ease::Linear);
    ExpectVec(o->transform().localPosition(), {-97, 1, 0}, 1e-4f, "starts 100 to the left");
    RunSeconds(0.45);
    ExpectVec(o->transform().localPosition(), {3, 1, 0}, 1e-4f, "back at rest");
    // The target is position plus direction times distance, here 1 + 1 x (-10) = -9, so the object
    // goes down although the direction is up.
    C::MoveOutTo(o->transform(), Dir::Up, -10, 0.2f, Ease::Linear);  // a negative distance is used as it is
    RunSeconds(0.25);
    ExpectVec(o->transform().localPosition(), {3, -9, 0}, 1e-4f, "moved out");

    // The automatic distance: the larger side of the canvas, or of the screen without one.
    engine::Object* widget = UiThing();
    // The test canvas measures 1920 on its larger side, and the widget finds it through its
    // parent.
    EXPECT_FLOAT_EQ(C::AutomaticDistance(widget->transform()), 1920);
    EXPECT_FLOAT_EQ(C::AutomaticDistance(o->transform()),
                    static_cast<float>(
                        std::max(engine::Application::screenWidth(), engine::Application::screenHeight())));

    // A rectangle moves by its anchored position.
    auto* rect = widget->GetComponent<engine::ui::RectTransform>();
    // The anchored position is two-dimensional, so the z of 5 has no place in the result.
    C::MoveTo(widget->transform(), {0, 0, 0}, {120, -40, 5}, 0.2f, Ease::Linear);
    RunSeconds(0.25);
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{120, -40}));

    C::RotateTo(o->transform(), {0, 0, 270}, 1.0f, Ease::Linear);
    RunSeconds(0.5);
    float z = o->transform().localEulerAngles().z;
    // Going from 0 to 270 the short way is a turn of -90, half of which is -45. Adding 360 before
    // the remainder maps both -45 and 315 to 315.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 315.0f, 0.5f) << "the short way round: -45 at half time";
    // Brings the total to 1.05 s, so the rotation rests at 270 before the punch takes that as its
    // starting angle.
    RunSeconds(0.55);

    C::RotatePunch(o->transform(), {0, 0, 30}, 0.5f, 10, 1);
    RunSeconds(0.55);
    EXPECT_NEAR(std::fmod(o->transform().localEulerAngles().z + 360.0f, 360.0f), 270.0f, 1e-3f);

    auto* image = widget->AddComponent<engine::ui::Image>();
    // Unlike the fades, this drives all four channels, alpha included.
    C::ColorTo(*widget, {1, 0, 0, 0.5f}, 0.2f, Ease::Linear);
    RunSeconds(0.25);
    EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 0.5f}));
    engine::LogCapture log;
    // With nothing to colour, the call hands back an inactive tween and logs the object's name, so
    // callers can go on without a null check.
    EXPECT_FALSE(C::ColorTo(*o, {1, 0, 0, 1}, 0.2f, Ease::Linear).IsActive());
    EXPECT_TRUE(log.Contains("No Image or SpriteRenderer found on Thing"));
}

TEST_F(TweenTest, AnimateInComesFromTheCanvasEdgeAndAnimateOutLeaves) {
    engine::Object* w = UiThing();
    w->AddComponent<engine::ui::Image>();
    auto* rect = w->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition({50, 80});
    // Has to be read before AnimateIn, which moves the widget away at once.
    engine::Vec3 rest = w->transform().localPosition();
    int done = 0;
    // Scale, fade and move run together, and the callback must fire once for the whole group, not
    // once for each part.
    C::AnimateIn(*w, Dir::Right, 0.5f, [&] { ++done; });
    ExpectVec(w->transform().localScale(), {0, 0, 0}, 1e-5f, "scale starts at zero");
    EXPECT_FLOAT_EQ(w->GetComponent<engine::ui::Image>()->color.a, 0);
    ExpectVec(w->transform().localPosition(), rest + Vec3{1920, 0, 0}, 1e-3f, "starts a canvas side away");
    RunSeconds(0.55);
    ExpectVec(w->transform().localScale(), {1, 1, 1}, 1e-4f, "full size");
    ExpectVec(w->transform().localPosition(), rest, 1e-3f, "at rest");
    EXPECT_FLOAT_EQ(w->GetComponent<engine::ui::Image>()->color.a, 1);
    EXPECT_EQ(done, 1);

    // Starts from the resting state that AnimateIn left, so the end position is one canvas side of
    // 1920 below it.
    C::AnimateOut(*w, Dir::Down, 0.3f);
    RunSeconds(0.35);
    ExpectVec(w->transform().localScale(), {0, 0, 0}, 1e-4f, "gone small");
    EXPECT_FLOAT_EQ(w->GetComponent<engine::ui::Image>()->color.a, 0);
    ExpectVec(w->transform().localPosition(), rest - Vec3{0, 1920, 0}, 1e-3f, "moved down and out");
}

TEST_F(TweenTest, GroupControlReachesEveryPresetOnTheObject) {
    engine::Object* w = UiThing();
    auto* image = w->AddComponent<engine::ui::Image>();
    // Three independent tweens, two started through the transform and one through the object; the
    // group calls below have to find them all from the object alone.
    C::ScaleTo(w->transform(), {0, 0, 0}, {3, 3, 3}, 1.0f, Ease::Linear);
    C::FadeTo(*w, 1, 0, 1.0f, Ease::Linear);
    C::MoveTo(w->transform(), {0, 0, 0}, {100, 0, 0}, 1.0f, Ease::Linear);
    RunSeconds(0.2);
    C::PauseTweens(*w);
    // About 0.6 at this point, since the scale runs from 0 to 3 in one second; it must not change
    // during the paused 0.3 s.
    Vec3 held = w->transform().localScale();
    float alpha = image->color.a;
    RunSeconds(0.3);
    EXPECT_EQ(w->transform().localScale(), held);
    EXPECT_FLOAT_EQ(image->color.a, alpha);
    C::PlayTweens(*w);
    RunSeconds(0.1);
    EXPECT_GT(w->transform().localScale().x, held.x);
    // With true, each tween jumps to its end value before being removed. Only about 0.3 s have
    // been played, so these values cannot come from running out normally.
    C::KillTweens(*w, true);
    ExpectVec(w->transform().localScale(), {3, 3, 3}, 1e-4f, "completed");
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_EQ(w->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), (engine::Vec2{100, 0}));
    // The transform serves as the key under which the engine looks up running tweens.
    EXPECT_FALSE(engine::tween::IsTweening(&w->transform()));
}

// ---- the component on templates ----

TEST_F(TweenTest, DefaultComponentPlaysScaleInOnEveryActivation) {
    // Installed before the template is built, because the component starts playing during
    // instantiation.
    engine::LogCapture log;
    engine::Object* o = Templated(engine::Json::object());
    auto* inspector = o->GetComponent<TweenerInspector>();
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->isPlaying());
    // The state is playing at once, but the start message is looked for only after a frame has
    // run.
    RunFrames(1);
    EXPECT_EQ(log.Count("动画开始: ScaleIn"), 1);
    // The eleven frames cover 11/45 = 0.244 of the duration, where the curve gives 2 x 0.244 x
    // 0.244 = 0.12; a linear ease would give 0.244 and fail the bound below.
    RunFrames(10);
    // Quadratic in-out over 0.5 s: eleven frames in, well behind a linear grow.
    EXPECT_NEAR(o->transform().localScale().x, engine::EaseValue(engine::Ease::InOutQuad, 11.0f / 45.0f),
                0.005f);
    EXPECT_LT(o->transform().localScale().x, 0.15f);
    RunSeconds(0.4);
    EXPECT_EQ(log.Count("动画完成: ScaleIn"), 1);
    EXPECT_FALSE(inspector->isPlaying());

    // Hidden mid-way: stopped without completing; shown again: plays again from zero.
    o->SetActive(false);
    o->SetActive(true);
    // Stops at 0.4 of the duration, where the curve stands near 0.32, so the object is hidden
    // clearly below full size.
    RunSeconds(0.2);
    o->SetActive(false);
    EXPECT_FALSE(inspector->isPlaying());
    RunSeconds(0.5);
    // The count stays at one because hiding kills the tween without running its completion.
    EXPECT_EQ(log.Count("动画完成: ScaleIn"), 1);
    // The scale in grows back to the scale the object has when it is shown, here the one it was left at.
    Vec3 leftAt = o->transform().localScale();
    EXPECT_LT(leftAt.x, 0.9f);
    o->SetActive(true);
    RunSeconds(0.6);
    // Three starts are the creation and the two times it was shown again; the run cut short by
    // hiding accounts for the one missing completion.
    EXPECT_EQ(log.Count("动画开始: ScaleIn"), 3);
    EXPECT_EQ(log.Count("动画完成: ScaleIn"), 2);
    ExpectVec(o->transform().localScale(), leftAt, 1e-4f, "the scale it was shown with");
    // The original is recorded once at creation and not refreshed when the object is shown, so the
    // full scale comes back even after a partial run.
    inspector->ResetToOriginal();
    ExpectVec(o->transform().localScale(), {1, 1, 1}, 0, "the scale at creation");
}

TEST_F(TweenTest, StepsAppendJoinAndInsertOnOneTimeline) {
    engine::LogCapture log;
    // Automatic play is off, so the timeline starts exactly at the PlayAnimation call and the
    // times below can be counted from there. Append sets the first step, Join runs beside it, and
    // Insert places the third at an absolute 1.0 s.
    engine::Object* o = Templated(
        {{"useSequence", true},
         {"autoPlayMode", "None"},
         {"animationSteps",
          {{{"animationType", "ScaleTo"},
            {"playMode", "Append"},
            {"duration", 0.5},
            {"targetScale", {2, 2, 2}},
            {"easeType", "Linear"}},
           {{"animationType", "FadeTo"},
            {"playMode", "Join"},
            {"duration", 0.3},
            {"targetAlpha", 0.0},
            {"easeType", "Linear"}},
           {{"animationType", "MovePunch"}, {"playMode", "Insert"}, {"delay", 1.0}, {"duration", 0.4}}}}});
    auto* inspector = o->GetComponent<TweenerInspector>();
    auto* image = o->GetComponent<engine::ui::Image>();
    EXPECT_FALSE(inspector->isPlaying());
    inspector->PlayAnimation();
    EXPECT_NEAR(inspector->currentSequence().Duration(), 1.4f, 1e-4f);  // max(0.5, 1.0 + 0.4)
    Vec3 start = o->transform().localPosition();
    // Half of the first step's 0.5 s, so the scale is half way from 1 to 2, while the fade is five
    // sixths through its 0.3 s.
    RunSeconds(0.25);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 0.02f);           // A and B run together
    EXPECT_NEAR(image->color.a, 0.5f - 0.5f * (0.25f / 0.3f), 0.02f);  // from the alpha at creation
    // Now at 0.95 s, where the first two steps are over and the third is still to come.
    RunSeconds(0.7);
    ExpectVec(o->transform().localPosition(), start, 1e-4f, "C has not begun before 1.0 s");
    // Now at 1.15 s, inside the punch that lasts from 1.0 to 1.4 s.
    RunSeconds(0.2);
    EXPECT_GT(std::abs(o->transform().localPosition().x - start.x), 1.0f) << "C plays from 1.0 s";
    // Now at 1.45 s, past the end of the timeline.
    RunSeconds(0.3);
    EXPECT_TRUE(log.Contains("动画开始: 序列动画"));
    EXPECT_TRUE(log.Contains("动画完成: 序列动画"));
    EXPECT_FALSE(inspector->isPlaying());

    // An empty step list plays the single animation instead; asked directly, it warns.
    inspector->ClearAnimationSteps();
    inspector->animationType = Type::ScaleOut;
    // useSequence is still set here, so it is the empty list alone that sends this call to the
    // single animation.
    inspector->PlayAnimation();
    EXPECT_TRUE(inspector->currentTween().IsActive());
    inspector->PlaySequence();
    EXPECT_TRUE(log.Contains("动画序列为空！"));
    inspector->AddAnimationStep(Type::BounceIn, 0.7f);
    inspector->AddAnimationStep(Type::FadeIn, 0.2f);
    ASSERT_EQ(inspector->animationSteps.size(), 2u);
    // Step names count from 1 and follow the position at which the step was added.
    EXPECT_EQ(inspector->animationSteps[1].stepName, "步骤 2");
    EXPECT_EQ(inspector->animationSteps[1].duration, 0.2f);
    // Index 5 lies beyond the two steps and is ignored; removing index 0 then moves the fade to
    // the front.
    inspector->RemoveAnimationStep(5);
    inspector->RemoveAnimationStep(0);
    EXPECT_EQ(inspector->animationSteps[0].animationType, Type::FadeIn);
}

TEST_F(TweenTest, LoopsDelaysPunchesAndWhatCannotPlay) {
    engine::LogCapture log;
    engine::Object* o =
        Templated({{"animationType", "MovePunch"}, {"loop", true}, {"loopCount", -1}, {"duration", 0.4}});
    Vec3 start = o->transform().localPosition();
    float widest = 0;
    // These 270 frames are 3 s, or seven and a half rounds of 0.4 s, so a loop that stopped or
    // drifted would have time to show.
    for (int i = 0; i < 270; ++i) {
        RunFrames(1);
        widest = std::max(widest, std::abs(o->transform().localPosition().x - start.x));
    }
    EXPECT_NEAR(widest, 15.0f, 0.6f);          // 50 x 0.3
    EXPECT_FALSE(log.Contains("动画完成: "));  // endless loops never complete
    // An endless loop never ends by itself, so the reset has to stop the tween as well as restore
    // the position.
    o->GetComponent<TweenerInspector>()->ResetToOriginal();
    ExpectVec(o->transform().localPosition(), start, 1e-5f, "reset");
    EXPECT_FALSE(o->GetComponent<TweenerInspector>()->isPlaying());

    engine::Object* turn = Templated({{"animationType", "RotatePunch"}, {"delay", 0.5}, {"duration", 0.4}});
    float most = 0;
    RunSeconds(0.45);
    // The start message belongs to the end of the delay, not to the moment play was requested, and
    // 0.45 s is still short of 0.5 s.
    EXPECT_FALSE(log.Contains("动画开始: RotatePunch"));
    // Fifty frames bring the total to about 1.0 s, past the punch's end at 0.9 s.
    for (int i = 0; i < 50; ++i) {
        RunFrames(1);
        float z = turn->transform().localEulerAngles().z;
        // Angles are read as 0 to 360, so a swing to the other side such as 351 is folded back to
        // -9 before the size is taken.
        most = std::max(most, std::abs(z > 180 ? z - 360 : z));
    }
    EXPECT_TRUE(log.Contains("动画开始: RotatePunch"));
    EXPECT_NEAR(most, 9.0f, 0.5f);  // 30 x 0.3

    // A kind outside the list plays nothing; colour on an object without image stays still.
    engine::Object* odd = Templated({{"animationType", 42}});
    EXPECT_FALSE(odd->GetComponent<TweenerInspector>()->isPlaying());
    engine::Object* bare = Plain("Bare");
    auto* inspector = bare->AddComponent<TweenerInspector>();
    inspector->animationType = Type::ColorTo;
    inspector->PlayAnimation();
    // An animation that could not be created must leave the component idle, or callers would wait
    // for an end that never comes.
    EXPECT_FALSE(inspector->isPlaying());
    EXPECT_TRUE(log.Contains("No Image or SpriteRenderer found on Bare"));
    // Nothing carried an alpha at creation: 0 is stored, and the fade runs on a new group from 1.
    EXPECT_FLOAT_EQ(inspector->originalAlpha(), 0);
    inspector->animationType = Type::FadeTo;
    inspector->targetAlpha = 0.4f;
    inspector->PlayAnimation();
    auto* group = bare->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Slightly longer than the default duration of 0.5 s.
    RunSeconds(0.55);
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
}

// Values outside a field's range are pulled to the nearest limit instead of rejecting the
// template. Unknown field names and unknown enum names, in contrast, make the whole template fail.
TEST_F(TweenTest, TemplateValuesAreHeldToTheirRangesAndTheStartingStateIsRestored) {
    engine::Object* o = Templated({{"autoPlayMode", "OnStart"},
                                   {"duration", 9},
                                   {"delay", -1},
                                   {"punchStrength", 0},
                                   {"targetAlpha", 2},
                                   {"loopCount", -5},
                                   {"animationType", "MoveInFromLeft"},
                                   {"animationSteps", {{{"duration", 0.01}, {"targetAlpha", -3}}}}});
    // The limits seen here are a duration from 0.1 to 5, no negative delay, a punch strength of at
    // least 0.1, alpha within 0 to 1, and -1 as the lowest loop count. Steps are held to limits
    // like the component's own fields.
    auto* inspector = o->GetComponent<TweenerInspector>();
    EXPECT_FLOAT_EQ(inspector->duration, 5);
    EXPECT_FLOAT_EQ(inspector->delay, 0);
    EXPECT_FLOAT_EQ(inspector->punchStrength, 0.1f);
    EXPECT_FLOAT_EQ(inspector->targetAlpha, 1);
    EXPECT_EQ(inspector->loopCount, -1);
    EXPECT_FLOAT_EQ(inspector->animationSteps[0].duration, 0.1f);
    EXPECT_FLOAT_EQ(inspector->animationSteps[0].targetAlpha, 0);
    EXPECT_FLOAT_EQ(inspector->originalAlpha(), 0.5f);

    // OnStart: nothing at creation, the move-in at the first frame, from 1.2 canvas sides to the left.
    EXPECT_FALSE(inspector->isPlaying());
    auto* rect = o->GetComponent<engine::ui::RectTransform>();
    // Read while nothing plays yet, since the first frame throws the widget far to the left.
    engine::Vec2 rest = rect->anchoredPosition();
    RunFrames(1);
    EXPECT_TRUE(inspector->isPlaying());
    // 1920 x 1.2 puts the start 2304 to the left; the tolerance leaves room for what the first
    // frame has already moved.
    EXPECT_NEAR(rect->anchoredPosition().x, rest.x - 1920 * 1.2f, 2.0f);
    // Only one of the five seconds has passed, so the reset is made in the middle of the move and
    // must stop it to keep the restored position.
    RunSeconds(1.0);
    inspector->ResetToOriginal();
    EXPECT_EQ(rect->anchoredPosition(), rest);
    EXPECT_FLOAT_EQ(o->GetComponent<engine::ui::Image>()->color.a, 0.5f);

    // A field the component does not have is a template error naming it.
    engine::LogCapture log;
    // One wrong key inside a step is enough for instantiation to give null, and the logged message
    // names the key.
    EXPECT_EQ(Templated({{"animationSteps", {{{"speed", 3}}}}}), nullptr);
    EXPECT_TRUE(log.Contains("a step has no field 'speed'"));
    // A text that names no known ease is refused, whereas the number 42 for an animation type
    // loads and merely plays nothing.
    EXPECT_EQ(Templated({{"easeType", "Wobbly"}}), nullptr);
    EXPECT_TRUE(log.Contains("unknown value 'Wobbly'"));
}

// Checks the package's own reward panel, whose animations come from its template and need no call
// from code.
TEST_F(TweenTest, ThePackagesTemplatesAnimateThemselves) {
    WriteOfflineConfig();
    engine::LogCapture log;
    engine::Object* panel =
        engine::Resources::Instantiate("Prefab/UIPanel/GetRewardPanel", &canvas_->transform());
    ASSERT_NE(panel, nullptr);
    // The entrance sits on the child named Frame, not on the panel's root, so renaming that child
    // breaks this lookup.
    engine::Transform* frame = panel->transform().Find("Frame");
    // Checked before any frame, so the panel cannot flash at full size when it opens.
    ExpectVec(frame->localScale(), {0, 0, 0}, 1e-5f, "the frame bounces in from nothing");
    RunSeconds(0.6);
    ExpectVec(frame->localScale(), {1, 1, 1}, 1e-4f, "and stands");
    EXPECT_TRUE(log.Contains("动画完成: BounceIn"));
    EXPECT_TRUE(log.Contains("动画开始: ScalePunch"));  // the claim button keeps calling
}

}  // namespace
