/*
 * Renders small scenes without a window, reads the pictures back and compares chosen pixels with
 * the colours that world positions should give. The tests build scenes from templates or in code,
 * then take a picture through the frontend's screenshot path or with Shot after UseOffscreen.
 * Headless frames are drawn on demand, so frames run and frames drawn are different counts. Pixel
 * positions follow from the orthographic camera: screen height divided by twice orthographicSize
 * gives pixels per unit, and screen y grows downwards while world y grows upwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/Frontend.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "support/SceneFixtures.h"

using namespace engine;
using testsupport::Near;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
// Same hex value as backgroundColor in WriteScene's template; the two must change together, or the
// background checks fail.
const Color kBackground = Color::FromHex("#203040");

// Picks out text ink: all three channels must be high, so red, green and the background (about
// 0.13, 0.19, 0.25) fail, as do faint pixels at a glyph's edge.
bool White(Color c) {
    return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f;
}

class SceneRender : public testsupport::SceneTest {
protected:
    // A camera at the origin showing 100 pixels per unit on a 960 pixel high screen.
    void WriteScene() {
        // The template sets no size for the sprite, so 50 px gives 0.5 units. Half the view height
        // is 4.8 units, so 960 / 9.6 = 100 px per unit.
        WriteSolidPng("sprites/Box", 50, 50, kRed);
        WriteTemplate("models/Shot", R"({
          "name": "Shot",
          "children": [
            {"name": "Camera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 4.8, "backgroundColor": "#203040", "isMain": true}]},
            {"name": "Box", "position": [-1, 2],
             "components": [{"type": "SpriteRenderer", "sprite": "sprites/Box"}]},
            {"name": "Line",
             "components": [{"type": "LineRenderer", "positions": [[-2, -1], [2, -1]], "startWidth": 0.2,
                             "endWidth": 0.2, "color": "#00FF00"}]}
          ]})");
    }
};

TEST_F(SceneRender, HeadlessScreenshotShowsSpriteLineAndLatinAndChineseTextWhereExpected) {
    ASSERT_TRUE(Text::FontAvailable()) << "the CJK font is missing";
    WriteScene();
    std::string png = (TempDir() / "out/shot.png").string();
    std::filesystem::create_directories(TempDir() / "out");
    FrontendOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    options.screenshotFile = png;
    ASSERT_TRUE(Frontend::Start(options));
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::Offscreen);
    EXPECT_EQ(Application::screenWidth(), 540);
    EXPECT_EQ(Application::screenHeight(), 960);

    ASSERT_NE(Build("models/Shot"), nullptr);
    const Vec2 textAt{40, 700};
    TextLayout text = Text::Layout("Hello 你好", 48);
    ASSERT_FALSE(text.Empty());
    // The lambda holds text and textAt by reference and first runs inside Frontend::Stop, when the
    // exit picture is drawn, so both must stay alive until then. The position is in screen pixels,
    // not world units.
    RenderSystem::AddOverlay(0, [&] { RenderDevice::DrawText(text, textAt, Color::White()); });

    RunFrames(5);
    // Nobody looks at offscreen frames until the screenshot.
    EXPECT_EQ(RenderSystem::framesDrawn(), 0);
    EXPECT_FALSE(std::filesystem::exists(png));
    Frontend::Stop();
    EXPECT_EQ(RenderSystem::framesDrawn(), 1);
    ASSERT_TRUE(std::filesystem::exists(png));

    auto shot = Texture::LoadFile(png);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), 540);
    ASSERT_EQ(shot->Height(), 960);

    // Not blank: the background, and a fair share of other pixels.
    EXPECT_TRUE(Near(shot->PixelAt(3, 3), kBackground));
    // Looks at every second pixel both ways, a quarter of the screen. The box adds about 25 * 25 =
    // 625 and the line about 200 * 10 = 2000, so 1500 is passed even before the text counts.
    int other = 0;
    for (int y = 0; y < 960; y += 2)
        for (int x = 0; x < 540; x += 2)
            if (!Near(shot->PixelAt(x, y), kBackground)) ++other;
    EXPECT_GT(other, 1500);

    // The box: world (-1, 2), 0.5 units wide -> screen (170, 280), 50 px.
    EXPECT_TRUE(Near(shot->PixelAt(170, 280), kRed));
    // The box covers about x 145..195 and y 255..305. The samples stand a few pixels inside or
    // outside its edges, so blended edge pixels do not decide the result.
    EXPECT_TRUE(Near(shot->PixelAt(148, 258), kRed));
    EXPECT_TRUE(Near(shot->PixelAt(192, 302), kRed));
    EXPECT_TRUE(Near(shot->PixelAt(141, 280), kBackground));
    EXPECT_TRUE(Near(shot->PixelAt(199, 280), kBackground));
    EXPECT_TRUE(Near(shot->PixelAt(170, 251), kBackground));

    // The line: y = -1 -> 580, x from -2 to 2 -> 70..470, 20 px thick.
    EXPECT_TRUE(Near(shot->PixelAt(270, 580), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(75, 575), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(465, 586), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(270, 595), kBackground));
    EXPECT_TRUE(Near(shot->PixelAt(60, 580), kBackground));

    // The text's ink lies in its box only; both the Latin and the Chinese part have ink.
    Rect box{textAt.x + text.Bounds().x - 2, textAt.y + text.Bounds().y - 2, text.Bounds().width + 4,
             text.Bounds().height + 4};
    // Measured alone to learn where the two scripts lie in the full line: Latin from the left
    // edge, Chinese back from the right edge. The space between them belongs to neither count.
    float chineseWidth = Text::Layout("你好", 48).Size().x;
    float latinWidth = Text::Layout("Hello", 48).Size().x;
    ASSERT_GT(chineseWidth, 40);
    int inkOutside = 0, inkLatin = 0, inkChinese = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            if (!White(shot->PixelAt(x, y))) continue;
            if (!box.Contains({static_cast<float>(x), static_cast<float>(y)})) {
                ++inkOutside;
                continue;
            }
            float rel = static_cast<float>(x) - textAt.x;
            if (rel < latinWidth) ++inkLatin;
            if (rel >= text.Size().x - chineseWidth) ++inkChinese;
        }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_GT(inkLatin, 200);
    EXPECT_GT(inkChinese, 200);
}

TEST_F(SceneRender, RequestedScreenshotDrawsThatFrameOnlyAndSavesAtItsEnd) {
    WriteScene();
    FrontendOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    // This exit picture is not looked at; naming it is what gives the headless run an offscreen
    // device, as headless alone ends in RenderMode::None.
    options.screenshotFile = (TempDir() / "exit.png").string();
    ASSERT_TRUE(Frontend::Start(options));
    Object* shot = Build("models/Shot");
    ASSERT_NE(shot, nullptr);
    RunFrames(2);
    shot->transform().Find("Box")->SetPosition({1, 2, 0});  // screen (370, 280)
    std::string path = (TempDir() / "mid.png").string();
    RenderSystem::RequestScreenshot(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    RunFrames(1);
    EXPECT_EQ(RenderSystem::framesDrawn(), 1);
    ASSERT_TRUE(std::filesystem::exists(path));
    RunFrames(3);
    EXPECT_EQ(RenderSystem::framesDrawn(), 1);
    auto mid = Texture::LoadFile(path);
    ASSERT_NE(mid, nullptr);
    EXPECT_TRUE(Near(mid->PixelAt(370, 280), kRed));
    EXPECT_TRUE(Near(mid->PixelAt(170, 280), kBackground));
}

TEST_F(SceneRender, ScreenshotWithoutADeviceFailsWithALogLine) {
    FrontendOptions options;
    options.headless = true;
    ASSERT_TRUE(Frontend::Start(options));
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::None);
    LogCapture log;
    std::string path = (TempDir() / "none.png").string();
    RenderSystem::RequestScreenshot(path);
    RunFrames(2);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(RenderSystem::framesDrawn(), 0);
    EXPECT_TRUE(log.Contains("no render device"));
}

// Three overlapping squares: drawn by sorting order, then in scene order.
TEST_F(SceneRender, SortingOrderThenSceneOrderDecidesWhatIsOnTop) {
    // 200 / (2 * 1) = 100 px per unit. The three 40 px squares all sit at the origin and cover the
    // centre pixel (100, 100), so its colour names the one on top.
    UseOffscreen(200, 200);
    WriteSolidPng("sprites/Red", 40, 40, kRed);
    WriteSolidPng("sprites/Green", 40, 40, kGreen);
    WriteSolidPng("sprites/Blue", 40, 40, kBlue);
    WriteTemplate("models/Stack", R"({
      "name": "Stack",
      "children": [
        {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": "#000000"}]},
        {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "sprites/Red", "sortingOrder": 1}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "sprites/Blue", "sortingOrder": 0}]},
        {"name": "C", "children": [
          {"name": "D", "components": [{"type": "SpriteRenderer", "sprite": "sprites/Green", "sortingOrder": 1}]}]}
      ]})");
    Object* root = Build("models/Stack");
    ASSERT_NE(root, nullptr);
    // The last case looks up C/D while the case before has left it inactive, so Find must return
    // inactive objects as well.
    auto sr = [&](const char* path) {
        return root->transform().Find(path)->gameObject().GetComponent<SpriteRenderer>();
    };

    struct Case {
        int a, b, d;
        bool dActive, aEnabled;
        Color top;
    };
    const Case cases[] = {
        {1, 0, 1, true, true, kGreen},   // A and D tie: D comes later in the scene
        {1, 0, -1, true, true, kRed},    // D lowest, A above B
        {0, 5, 0, true, true, kBlue},    // B highest
        {1, 0, 1, false, true, kRed},    // D's object inactive
        {1, 0, 1, false, false, kBlue},  // A disabled as well
    };
    // The scene is built once and changed in place, so each case sets all five values again;
    // otherwise it would inherit some from the case before.
    for (const Case& c : cases) {
        sr("A")->sortingOrder = c.a;
        sr("B")->sortingOrder = c.b;
        sr("C/D")->sortingOrder = c.d;
        root->transform().Find("C/D")->gameObject().SetActive(c.dActive);
        sr("A")->SetEnabled(c.aEnabled);
        auto shot = Shot();
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(Near(shot->PixelAt(100, 100), c.top))
            << "orders " << c.a << "/" << c.b << "/" << c.d << " active " << c.dActive;
    }
}

// A picture with its left half red and its right half blue, seen through turns, mirrors and scales.
TEST_F(SceneRender, SpritesFollowSizeScaleTurnsAndMirrors) {
    UseOffscreen(400, 400);  // orthographicSize 2: 100 px per unit
    WritePng("sprites/Halves", 100, 50, [](int x, int) { return x < 50 ? kRed : kBlue; });
    WriteTemplate("models/Halves", R"({
      "name": "Root",
      "children": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 2, "backgroundColor": "#000000"}]},
        {"name": "Pic", "components": [{"type": "SpriteRenderer", "sprite": "sprites/Halves"}]}
      ]})");
    Object* root = Build("models/Halves");
    ASSERT_NE(root, nullptr);
    Transform* pic = root->transform().Find("Pic");
    auto* sr = pic->gameObject().GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->WorldSize(), (Vec2{1, 0.5f}));

    // The last three are screen points: redAt and blueAt lie inside the two halves, emptyAt just
    // past the picture's edge. A size of (0, 0) keeps the picture's natural size. In the plain
    // case the picture covers x 150..250 and y 175..225, so red is at x 160, blue at 240, and
    // (200, 170) is empty. Turned 90 degrees counter-clockwise, the left end points down, which is
    // larger y on the screen: red moves to y 240 and blue to y 160.
    struct Case {
        const char* what;
        Vec3 euler, scale;
        Vec2 size;
        bool flipX;
        Vec2 redAt, blueAt, emptyAt;
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0}, false, {160, 200}, {240, 200}, {200, 170}},
        {"flipX", {0, 0, 0}, {1, 1, 1}, {0, 0}, true, {240, 200}, {160, 200}, {200, 170}},
        {"turned 180 about y", {0, 180, 0}, {1, 1, 1}, {0, 0}, false, {240, 200}, {160, 200}, {200, 170}},
        {"mirrored by scale", {0, 0, 0}, {-1, 1, 1}, {0, 0}, false, {240, 200}, {160, 200}, {200, 170}},
        {"turned 90 ccw", {0, 0, 90}, {1, 1, 1}, {0, 0}, false, {200, 240}, {200, 160}, {170, 200}},
        {"scaled twice", {0, 0, 0}, {2, 2, 1}, {0, 0}, false, {110, 200}, {290, 200}, {200, 140}},
        {"own size", {0, 0, 0}, {1, 1, 1}, {3, 1}, false, {70, 200}, {330, 200}, {200, 140}},
    };
    for (const Case& c : cases) {
        pic->SetLocalEulerAngles(c.euler);
        pic->SetLocalScale(c.scale);
        sr->size = c.size;
        sr->flipX = c.flipX;
        auto shot = Shot();
        ASSERT_NE(shot, nullptr);
        auto at = [&](Vec2 p) { return shot->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)); };
        EXPECT_TRUE(Near(at(c.redAt), kRed)) << c.what;
        EXPECT_TRUE(Near(at(c.blueAt), kBlue)) << c.what;
        EXPECT_TRUE(Near(at(c.emptyAt), Color::Black())) << c.what;
    }

    // Edge-on (a flag spinning about y at 90): nothing at all.
    pic->SetLocalEulerAngles({0, 90, 0});
    // Undoes what the last case left, a size of 3 x 1, so that the turn alone can make the picture
    // vanish.
    pic->SetLocalScale({1, 1, 1});
    sr->size = {0, 0};
    sr->flipX = false;
    auto edge = Shot();
    ASSERT_NE(edge, nullptr);
    for (int x = 140; x <= 260; x += 5)
        EXPECT_TRUE(Near(edge->PixelAt(x, 200), Color::Black())) << x;
}

TEST_F(SceneRender, LinesTaperInWorldOrLocalSpaceAndParticlesShow) {
    UseOffscreen(400, 400);  // 100 px per unit
    Object* cam = Object::Create("Camera");
    cam->AddComponent<Camera>()->orthographicSize = 2;
    cam->GetComponent<Camera>()->backgroundColor = Color::Black();

    Object* lineObj = Object::Create("Line");
    // The object stands at y = 1 while the points are at y = 0; this gap is what tells world space
    // from local space in the pictures.
    lineObj->transform().SetPosition({0, 1, 0});
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->SetPositions({{-1.5f, 0, 0}, {1.5f, 0, 0}});
    line->startWidth = 0.1f;
    line->endWidth = 0.5f;
    line->color = kGreen;

    auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    // World space: the line lies at y = 0 (screen 200), 10 px thick at the left, 50 at the right.
    EXPECT_TRUE(Near(shot->PixelAt(60, 200), kGreen));
    // At x 60 the line is 10 / 300 of the way along: 0.1 + 0.4 * 0.033 = 0.113 units, about 6 px
    // to either side, so y 212 is outside. At x 340 it is 0.487 units, about 24 px to either side,
    // so y 220 is inside.
    EXPECT_TRUE(Near(shot->PixelAt(60, 212), Color::Black()));
    EXPECT_TRUE(Near(shot->PixelAt(340, 220), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(200, 100), Color::Black()));

    // Local space: the object's place moves the line up by one unit.
    line->useWorldSpace = false;
    line->SetPosition(5, {});  // out of range: a warning only
    EXPECT_EQ(line->positionCount(), 2);
    shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Near(shot->PixelAt(200, 100), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(200, 200), Color::Black()));

    // A burst of discs that have not moved yet sits on its object.
    line->SetEnabled(false);
    Object* fx = Object::Create("Fx");
    fx->transform().SetPosition({-1, -1, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startColor = kBlue;
    ps->endColor = kBlue;
    // Equal limits take the chance out of the size: 0.3 units is 30 px, 15 to either side, so a
    // disc at (100, 300) ends well before y 330. Equal start and end colours keep age from
    // changing the pixel.
    ps->startSizeMin = ps->startSizeMax = 0.3f;
    ps->Play();
    ASSERT_EQ(ps->particleCount(), 20);
    shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Near(shot->PixelAt(100, 300), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(100, 330), Color::Black()));
}

TEST_F(SceneRender, OverlaysDrawAfterTheSceneInTheirOrderAndAThrowingOneIsLogged) {
    UseOffscreen(100, 100);
    std::vector<int> calls;
    // The overlays are added as 10, -5, 10. Drawing goes by the order value first, and the two
    // with 10 keep the order in which they were added.
    int late = RenderSystem::AddOverlay(10, [&] {
        calls.push_back(10);
        RenderDevice::FillRect({0, 0, 50, 100}, kBlue);
    });
    RenderSystem::AddOverlay(-5, [&] {
        calls.push_back(-5);
        RenderDevice::FillRect({0, 0, 100, 100}, kRed);
    });
    RenderSystem::AddOverlay(10, [&] {
        // 11 is just a mark for this overlay, whose order is also 10; it is noted before the
        // throw, so the record shows that the overlay did run.
        calls.push_back(11);
        throw std::runtime_error("broken overlay");
    });
    LogCapture log;
    auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{-5, 10, 11}));
    EXPECT_TRUE(Near(shot->PixelAt(25, 50), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(75, 50), kRed));
    EXPECT_TRUE(log.Contains("broken overlay"));
    EXPECT_TRUE(log.Contains("no camera"));

    // AddOverlay's return value names the overlay to remove. With the blue one gone, the red below
    // it shows at x 25.
    RenderSystem::RemoveOverlay(late);
    calls.clear();
    shot = Shot();
    EXPECT_EQ(calls, (std::vector<int>{-5, 11}));
    EXPECT_TRUE(Near(shot->PixelAt(25, 50), kRed));
}

TEST_F(SceneRender, TemplateNamingAMissingPictureFailsWithThePathNamed) {
    WriteSolidPng("sprites/Here", 4, 4, kRed);
    // Named with .png here and loaded without it below: both must lead to the same Texture object.
    WriteTemplate("models/Good", R"({"name": "Good", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/Here.png"}]})");
    WriteTemplate("models/Bad", R"({"name": "Bad", "children": [{"name": "Body", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/cars/Car9"}]}]})");
    testsupport::WriteFile(Assets() / "sprites/Broken.png", "not a picture");
    WriteTemplate("models/Broken", R"({"name": "Broken", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/Broken"}]})");

    Object* good = Build("models/Good");
    ASSERT_NE(good, nullptr);
    auto* sr = good->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr->sprite, nullptr);
    EXPECT_EQ(sr->sprite, Resources::Load<Texture>("sprites/Here"));  // one shared picture per path

    // Counted after Good is built, so the check at the end is about the two failed builds: neither
    // may leave half-made objects behind.
    size_t before = World::Get().ObjectCount();
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("models/Bad"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "no picture at 'sprites/cars/Car9'"), 1);
    EXPECT_TRUE(log.Contains("SpriteRenderer.sprite"));
    EXPECT_TRUE(log.Contains("Bad/Body"));
    EXPECT_EQ(Resources::Instantiate("models/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("the picture at 'sprites/Broken' cannot be read"));
    EXPECT_EQ(World::Get().ObjectCount(), before);
}

}  // namespace
