/*
 * Checks how Camera converts between screen pixels and world units, which camera counts as the
 * main one, and how its fields load from a template. Screen y grows downwards from the top-left
 * corner while world y grows upwards, and a screen point's z is the distance in front of the
 * camera. The conversions use the screen size held in Application, which is shared static state,
 * so the tests that convert set it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/object/Object.h"
#include "engine/render/Camera.h"
#include "support/SceneFixtures.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(Vec3 a, Vec3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public testsupport::SceneTest {
protected:
    // half is half the visible height in world units. The camera belongs to the new object, so the
    // returned pointer is valid only until that object is destroyed.
    Camera* MakeCamera(Vec3 at, float half, const std::string& name = "Main Camera") {
        Object* o = Object::Create(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = half;
        return c;
    }
};

struct Screen {
    int w, h;
};

TEST_F(CameraTest, ScreenAndWorldRoundTripOnPhoneScreens) {
    for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Application::SetScreenSize(s.w, s.h);
        Camera* cam = MakeCamera({1.5f, -2, -10}, 5);
        EXPECT_EQ(cam->pixelWidth(), s.w);
        EXPECT_EQ(cam->pixelHeight(), s.h);
        float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
        // The visible width follows from the aspect ratio. At 1080 x 1920 this is 5 * 1080 / 1920
        // = 2.8125, so the left edge lies at x = 1.5 - 2.8125 = -1.3125, with the top at y = 3 and
        // the bottom at y = -7.
        float halfWidth = 5 * W / H;

        // The camera's point is the screen's centre; top-left is up and left of it; z is depth in front.
        ExpectNear(cam->WorldToScreenPoint({1.5f, -2, 0}), {W / 2, H / 2, 10});
        ExpectNear(cam->WorldToScreenPoint({1.5f - halfWidth, 3, 0}), {0, 0, 10});
        // Depth is measured from the camera: a point at z = 2 is 12 units in front of z = -10.
        ExpectNear(cam->WorldToScreenPoint({1.5f + halfWidth, -7, 2}), {W, H, 12});
        ExpectNear(cam->ScreenToWorldPoint({0, H, 10}), {1.5f - halfWidth, -7, 0});

        for (Vec3 p : {Vec3{0, 0, 10}, Vec3{W, 0, 10}, Vec3{123.5f, 1777, 3}, Vec3{W / 3, H * 0.9f, 0}}) {
            // The tolerance is wider because these are pixels: floats near 2000 are about 0.0001
            // apart, and rounding adds up over two conversions.
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p, 0.05f);
            Ray ray = cam->ScreenPointToRay(p.xy());
            // Depth 0 is the camera's own plane, where the ray must start. Rays of an orthographic
            // camera run parallel to its view, so x and y stay the same along them.
            Vec3 under = cam->ScreenToWorldPoint({p.x, p.y, 0});
            ExpectNear(ray.origin, under);
            EXPECT_NEAR(ray.origin.z, -10, kTol);
            ExpectNear(ray.direction, {0, 0, 1});
            ExpectNear(ray.GetPoint(10), {under.x, under.y, 0});
        }
        // Removed at once, so the next screen size starts without this camera. cam must not be
        // used after this.
        DestroyImmediate(&cam->gameObject());
    }
}

// The game's camera keeps the visible world width fixed: half-height = H / (2 * (W / k)).
TEST_F(CameraTest, HalfHeightFromScreenWidthGivesTheSameVisibleWidthOnEveryScreen) {
    for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{720, 1280}}) {
        Application::SetScreenSize(s.w, s.h);
        float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
        // k is the visible width in world units, with a smaller value for tall screens. For 1080 x
        // 1920 the half-height is 1920 / (2 * 1080 / 6.025), about 5.356, and 2 * 5.356 * 1080 /
        // 1920 gives 6.025 back.
        float k = H >= 2350 ? 5.825f : 6.025f;
        Camera* cam = MakeCamera({0, 0, -10}, H / (2 * (W / k)));
        float left = cam->ScreenToWorldPoint({0, H / 2, 0}).x;
        float right = cam->ScreenToWorldPoint({W, H / 2, 0}).x;
        EXPECT_NEAR(right - left, k, 1e-3f) << s.w << "x" << s.h;
        EXPECT_NEAR(cam->pixelsPerUnit(), W / k, 1e-2f);
        DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, ScreenSizeChangesAreFollowed) {
    Application::SetScreenSize(1080, 1920);
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), {540, 0, 10});
    // The camera gets no notice of the change, so it has to use the current size on each call. At
    // 600 x 1000 the scale is 100 pixels per unit, which puts x = 3 at 300 + 300 = 600.
    Application::SetScreenSize(600, 1000);  // the window was resized
    ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), {300, 0, 10});
    ExpectNear(cam->WorldToScreenPoint({3, 0, 0}), {600, 500, 10});
}

TEST_F(CameraTest, TurnedCameraTurnsTheViewAndStillRoundTrips) {
    Application::SetScreenSize(1000, 1000);
    Camera* cam = MakeCamera({0, 0, -10}, 5);  // 100 px per unit
    cam->transform().SetRotation(90);
    // Turned a quarter counter-clockwise, the camera's up is world -x: world (-1, 0) shows above the centre.
    ExpectNear(cam->WorldToScreenPoint({-1, 0, 0}), {500, 400, 10});
    // After the turn the camera's right is world +y, so one unit up in the world shows 100 pixels
    // right of the centre.
    ExpectNear(cam->WorldToScreenPoint({0, 1, 0}), {600, 500, 10});
    Vec3 p{123, 456, 7};
    ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p, 0.05f);
}

TEST_F(CameraTest, BadHalfHeightFallsBackInsteadOfGivingNaN) {
    Application::SetScreenSize(1000, 1000);
    Camera* cam = MakeCamera({0, 0, -10}, 0);
    // The scale divides by the half-height, so zero would give infinity and NaN would spread into
    // each result. Every such value is replaced by the default when the camera computes.
    for (float bad : {0.0f, -3.0f, NAN, INFINITY}) {
        cam->orthographicSize = bad;
        Vec3 w = cam->ScreenToWorldPoint({10, 10, 0});
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y)) << bad;
        EXPECT_FLOAT_EQ(cam->effectiveOrthographicSize(), Camera::kDefaultOrthographicSize);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMainElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({}, 5, "A");
    Camera* b = MakeCamera({}, 5, "B");
    Camera* c = MakeCamera({}, 5, "C");
    EXPECT_EQ(Camera::main(), a);
    b->isMain = true;
    c->isMain = true;
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    // Deactivating the object takes its camera out just as disabling the component does.
    c->gameObject().SetActive(false);
    // B and C are still marked main but cannot be used, so the choice falls back to the unmarked
    // A.
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

// A lone camera would be returned by main() even without the mark, so isMain is checked separately
// at the end.
TEST_F(CameraTest, CameraFieldsFromATemplate) {
    WriteTemplate("models/Cam", R"({"name": "Cam", "position": [2, 3, -10], "components": [
        {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#336699", "isMain": true}]})");
    Object* o = Build("models/Cam");
    ASSERT_NE(o, nullptr);
    Camera* cam = Camera::main();
    ASSERT_EQ(cam, o->GetComponent<Camera>());
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_TRUE(testsupport::Near(cam->backgroundColor, Color::FromHex("#336699"), 1e-3f));
    EXPECT_TRUE(cam->isMain);
}

}  // namespace
