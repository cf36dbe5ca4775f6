/*
 * Draws known shapes, pictures and text through RenderDevice and checks the result by reading
 * pixels back. In the Offscreen tests the fixture opens a black frame, the test draws into it, and
 * Shot ends the frame, saves it as a PNG and loads that file as a texture to probe. Shot closes
 * the frame, so a test that wants another clean picture calls BeginFrame itself. RenderDevice is
 * static state shared by all tests, so every Init must be matched by a Shutdown. The last two
 * tests do this themselves, for the mode without rendering and for a real window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "support/MediaFixtures.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Compares colour and ignores alpha. The default tolerance of 0.08 allows about 20 of 255 steps
// per channel, enough to absorb rounding and slight blending.
bool Near(Color a, Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}
// Tells drawn pixels from the black background. A channel must exceed 0.35, about 89 of 255, so
// the faint rim of an antialiased edge does not count.
bool Ink(Color c) {
    return c.r > 0.35f || c.g > 0.35f || c.b > 0.35f;
}

// Builds four bytes per pixel in the order red, green, blue, alpha, so FromRgba receives w * h * 4
// bytes. The cast cuts fractions off: 0.5 becomes 127, while 0 and 1 stay exact.
TexturePtr Solid(int w, int h, Color c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) {
        px.push_back(static_cast<uint8_t>(c.r * 255));
        px.push_back(static_cast<uint8_t>(c.g * 255));
        px.push_back(static_cast<uint8_t>(c.b * 255));
        px.push_back(static_cast<uint8_t>(c.a * 255));
    }
    return Texture::FromRgba(w, h, px, "solid");
}

// Left half red, right half blue.
TexturePtr Halves(int w, int h) {
    // Filled row by row. With w = 40, columns 0..19 are red and 20..39 blue; an odd width gives
    // the extra column to blue.
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(x < w / 2 ? 255 : 0), 0, uint8_t(x < w / 2 ? 0 : 255), 255});
    return Texture::FromRgba(w, h, px, "halves");
}

// Gives each test a fresh 400 x 300 offscreen renderer with a black frame already open, so a test
// can start drawing at once.
class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The drivers are chosen before Init, which is when SDL could first be asked for one.
        testsupport::UseDummySdlDrivers();
        // If this fails, BeginFrame and the test body are skipped, but TearDown still runs.
        ASSERT_TRUE(RenderDevice::Init(RenderMode::Offscreen, 400, 300, "test"));
        RenderDevice::BeginFrame(Color::Black());
    }
    void TearDown() override {
        RenderDevice::Shutdown();
        Text::Shutdown();
    }
    // Ends the frame, saves it as a PNG and loads that file back.
    TexturePtr Shot() {
        // The frame has to be finished before it can be saved. Each call overwrites the same
        // frame.png, so tests that take several shots rely on LoadFile reading the file anew.
        RenderDevice::EndFrame();
        std::string path = dir_.File("frame.png");
        EXPECT_TRUE(RenderDevice::SavePng(path));
        auto t = Texture::LoadFile(path);
        // ASSERT macros cannot be used in a function that returns a value, so a failed load is
        // recorded here and the null pointer still reaches the caller.
        EXPECT_NE(t, nullptr);
        return t;
    }
    // Holds the frame and any SVG files a test writes. As a member it outlives the test body and
    // TearDown.
    testsupport::TempDir dir_;
};

TEST_F(Offscreen, FrameShowsTexturePolylineAndLatinAndChineseTextInTheirPlaces) {
    auto red = Solid(20, 20, kRed);
    ASSERT_NE(red, nullptr);
    // The position is the picture's centre: 40 x 40 around {50, 50} covers 30..70, so {32, 32} is
    // red and {25, 50} stays black.
    RenderDevice::DrawTexture(*red, std::nullopt, {50, 50}, {40, 40});
    RenderDevice::DrawPolyline({{100, 250}, {200, 250}, {300, 200}}, 10, kGreen);
    TextLayout text = Text::Layout("Hello 你好", 32);
    ASSERT_FALSE(text.Empty());
    Vec2 textAt{120, 40};
    RenderDevice::DrawText(text, textAt, Color::White());
    auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 400);
    EXPECT_EQ(shot->Height(), 300);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // offscreen needs no display

    EXPECT_TRUE(Near(shot->PixelAt(50, 50), kRed));
    EXPECT_TRUE(Near(shot->PixelAt(32, 32), kRed));
    EXPECT_TRUE(Near(shot->PixelAt(25, 50), Color::Black()));  // the picture is 40 wide around x 50
    EXPECT_TRUE(Near(shot->PixelAt(150, 250), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(150, 253), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(150, 240), Color::Black()));  // 10 px wide: 5 either side
    EXPECT_TRUE(Near(shot->PixelAt(200, 250), kGreen));          // the join
    EXPECT_TRUE(Near(shot->PixelAt(250, 225), kGreen));          // second segment

    // White ink only inside the text's box, and some in both the Latin and the Chinese part.
    Rect box{textAt.x, textAt.y, text.Size().x, text.Size().y};
    // Laying out the Latin part alone at the same size gives the x where the Chinese glyphs begin.
    float chineseX = textAt.x + Text::Layout("Hello ", 32).Size().x;
    int latin = 0, chinese = 0, outside = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            Color c = shot->PixelAt(x, y);
            // All three channels must be bright, which leaves out the red picture and the green
            // line and counts nothing but the white text.
            if (!(c.r > 0.35f && c.g > 0.35f && c.b > 0.35f)) continue;
            if (!box.Contains({static_cast<float>(x), static_cast<float>(y)})) {
                ++outside;
            } else if (static_cast<float>(x) < chineseX) {
                ++latin;
            } else {
                ++chinese;
            }
        }
    }
    // A single bright pixel outside the measured box fails the test, so the layout's size has to
    // cover everything that is drawn.
    EXPECT_EQ(outside, 0);
    EXPECT_GT(latin, 100);
    EXPECT_GT(chinese, 100);
}

TEST_F(Offscreen, RotationIsCounterClockwiseAndFlipsMirror) {
    auto halves = Halves(40, 40);
    // Turned 90 degrees counter-clockwise the left (red) half ends up at the bottom.
    RenderDevice::DrawTexture(*halves, std::nullopt, {60, 60}, {80, 80}, 90);
    // The flip swaps the halves: the picture covers x 160..240, and its left side, probed at 175,
    // must now be blue.
    RenderDevice::DrawTexture(*halves, std::nullopt, {200, 60}, {80, 80}, 0, Color::White(), true, false);
    // A source rectangle in native pixels: only the right (blue) half.
    RenderDevice::DrawTexture(*halves, Rect{20, 0, 20, 40}, {320, 60}, {40, 80});
    // Tint multiplies.
    RenderDevice::DrawTexture(*Solid(4, 4, Color::White()), std::nullopt, {60, 200}, {40, 40}, 0, kGreen);
    auto shot = Shot();
    // Pixel y grows downward, so y = 90 is the lower half of the turned picture and y = 30 the
    // upper half.
    EXPECT_TRUE(Near(shot->PixelAt(60, 90), kRed));
    EXPECT_TRUE(Near(shot->PixelAt(60, 30), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(175, 60), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(225, 60), kRed));
    // Drawn over x 300..340. Had the source rectangle been ignored, the left half would be red at
    // 310, so both probes must be blue.
    EXPECT_TRUE(Near(shot->PixelAt(310, 60), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(330, 60), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(60, 200), kGreen));
}

// One partial fill and the points that must or must not be inked. The name appears in the failure
// message, since all cases run through one loop.
struct FillCase {
    const char* name;
    // The values are method, shown share, starting side and clockwise flag. In the cases below
    // side 0 is left for horizontal fills and bottom for vertical and radial ones; 1 is right or
    // top, and radial 2 is top.
    ImageFill fill;
    std::vector<std::pair<Vec2, bool>> probes;  // offset from the centre, shown?
};

TEST_F(Offscreen, FilledDrawsShowTheRightPart) {
    // The picture covers 50..150 in both directions. A quarter from the right therefore shows x
    // 125..150: offset 40 (x = 140) is inked and the centre is not. For radial fills each probe
    // sits in the middle of a quadrant; clockwise from the bottom, the first quarter is the lower
    // left one.
    const std::vector<FillCase> cases = {
        {"horizontal from left",
         {FillMethod::Horizontal, 0.5f, 0, true},
         {{{-30, 0}, true}, {{30, 0}, false}}},
        {"horizontal from right",
         {FillMethod::Horizontal, 0.25f, 1, true},
         {{{40, 0}, true}, {{0, 0}, false}}},
        {"vertical from bottom", {FillMethod::Vertical, 0.25f, 0, true}, {{{0, 40}, true}, {{0, 0}, false}}},
        {"vertical from top", {FillMethod::Vertical, 0.5f, 1, true}, {{{0, -30}, true}, {{0, 30}, false}}},
        {"radial quarter clockwise from bottom",
         {FillMethod::Radial360, 0.25f, 0, true},
         {{{-25, 25}, true}, {{25, 25}, false}, {{-25, -25}, false}, {{25, -25}, false}}},
        {"radial three quarters clockwise from bottom",
         {FillMethod::Radial360, 0.75f, 0, true},
         {{{-25, 25}, true}, {{-25, -25}, true}, {{25, -25}, true}, {{25, 25}, false}}},
        {"radial quarter counter-clockwise from top",
         {FillMethod::Radial360, 0.25f, 2, false},
         {{{-25, -25}, true}, {{25, -25}, false}, {{-25, 25}, false}}},
        {"radial empty", {FillMethod::Radial360, 0.0f, 0, true}, {{{-25, 25}, false}, {{25, -25}, false}}},
        {"radial full", {FillMethod::Radial360, 1.0f, 0, true}, {{{-25, 25}, true}, {{25, 25}, true}}},
    };
    auto white = Solid(8, 8, Color::White());
    for (const auto& c : cases) {
        // Every case starts on a black frame, or ink left by the case before would make hidden
        // parts look shown.
        RenderDevice::BeginFrame(Color::Black());
        RenderDevice::DrawTextureFilled(*white, std::nullopt, {100, 100}, {100, 100}, 0, Color::White(),
                                        false, false, c.fill);
        auto shot = Shot();
        for (auto [offset, shown] : c.probes) {
            Color px = shot->PixelAt(static_cast<int>(100 + offset.x), static_cast<int>(100 + offset.y));
            EXPECT_EQ(Ink(px), shown) << c.name << " at " << offset.x << "," << offset.y;
        }
    }
}

TEST_F(Offscreen, ClipLimitsDrawingAndNestsByIntersection) {
    // The fill below covers the whole frame, so any edge in the result comes from the clip and not
    // from the rectangle.
    RenderDevice::SetClip({10, 10, 100, 100});
    RenderDevice::FillRect({0, 0, 400, 300}, Color::White());
    RenderDevice::ClearClip();
    RenderDevice::PushClip({200, 100, 100, 100});
    RenderDevice::PushClip({250, 150, 100, 100});  // intersects to 250..300 x 150..200
    // Red may appear in the overlap alone. The probes at {240, 175} and {275, 120} lie in the
    // outer clip but not in the inner one, so they catch a nested clip that replaces the outer one
    // instead of intersecting it.
    RenderDevice::FillRect({0, 0, 400, 300}, kRed);
    RenderDevice::PopClip();
    RenderDevice::FillRect({200, 100, 20, 20}, kBlue);  // back to the outer clip
    RenderDevice::PopClip();
    // The circle lies outside all the clips used above, so it would be missing if one of them were
    // still in force.
    RenderDevice::DrawFilledCircle({350, 50}, 20, kGreen);
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->PixelAt(50, 50), Color::White()));
    EXPECT_TRUE(Near(shot->PixelAt(5, 5), Color::Black()));
    EXPECT_TRUE(Near(shot->PixelAt(150, 50), Color::Black()));
    EXPECT_TRUE(Near(shot->PixelAt(275, 175), kRed));
    EXPECT_TRUE(Near(shot->PixelAt(240, 175), Color::Black()));
    EXPECT_TRUE(Near(shot->PixelAt(275, 120), Color::Black()));
    EXPECT_TRUE(Near(shot->PixelAt(210, 110), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(350, 50), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(350, 35), kGreen));
    EXPECT_TRUE(Near(shot->PixelAt(372, 50), Color::Black()));
    // This point is 17 away from the centre on both axes, about 24 in all, which is beyond the
    // radius of 20.
    EXPECT_TRUE(Near(shot->PixelAt(333, 33), Color::Black()));  // outside the disc, inside its square
}

TEST_F(Offscreen, RichTextColourOverridesTheDrawColour) {
    // The first run carries its own colour and must keep it; the bold run names none and takes the
    // blue passed to DrawText.
    TextLayout layout = Text::Layout("<color=#FF0000>RRRR</color><b>BBBB</b>", 40);
    ASSERT_EQ(layout.Lines().size(), 1u);
    // Must hold before runs[1] is read below.
    ASSERT_EQ(layout.Lines()[0].runs.size(), 2u);
    RenderDevice::DrawText(layout, {10, 10}, kBlue);
    auto shot = Shot();
    // A run's x is relative to the layout, so the draw position of 10 is added to get the pixel
    // column where the bold run starts.
    float split = 10 + layout.Lines()[0].runs[1].x;
    int red = 0, blue = 0, wrong = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            Color c = shot->PixelAt(x, y);
            if (!Ink(c)) continue;
            bool left = static_cast<float>(x) < split;
            // The second condition demands that the other colour is nearly absent, so a blend of
            // red and blue counts as wrong on either side.
            if (left && c.r > 0.35f && c.b < 0.2f)
                ++red;
            else if (!left && c.b > 0.35f && c.r < 0.2f)
                ++blue;
            else
                ++wrong;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
    EXPECT_LT(wrong, (red + blue) / 10);  // only antialiased edges may mix
}

TEST_F(Offscreen, BadDrawArgumentsDrawNothingAndDoNotCrash) {
    auto white = Solid(4, 4, Color::White());
    float nan = std::nanf("");
    // The NaN point is dropped and the one left gives a dot about 5 pixels wide at {10, 10}, the
    // one thing this test expects to see.
    RenderDevice::DrawPolyline({{nan, 1}, {10, 10}}, 5, Color::White());  // one finite point: a dot
    RenderDevice::DrawPolyline({{0, 0}, {300, 300}}, nan, Color::White());
    RenderDevice::DrawPolyline({{0, 0}, {300, 300}}, 0, Color::White());
    RenderDevice::DrawPolyline({}, 4, Color::White());
    RenderDevice::DrawTexture(*white, std::nullopt, {nan, 10}, {10, 10});
    RenderDevice::DrawTexture(*white, std::nullopt, {200, 150}, {-10, 10});
    RenderDevice::DrawTexture(*white, Rect{50, 50, 10, 10}, {200, 150},
                              {100, 100});  // source outside the picture
    RenderDevice::FillRect({nan, 0, 10, 10}, Color::White());
    RenderDevice::DrawFilledCircle({100, 100}, nan, Color::White());
    RenderDevice::DrawTextureFilled(*white, std::nullopt, {200, 150}, {100, 100}, 0, Color::White(), false,
                                    false, {FillMethod::Radial360, nan, 0, true});
    // A clip made of NaN is set and cleared again, so it cannot hide ink from the calls above.
    RenderDevice::SetClip({nan, nan, nan, nan});
    RenderDevice::ClearClip();
    auto shot = Shot();
    int ink = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ink += Ink(shot->PixelAt(x, y)) ? 1 : 0;
    EXPECT_GT(ink, 0);   // the dot
    // A dot 5 pixels wide covers at most about 25 pixels. Any of the refused lines or pictures
    // would, if drawn, add far more than the limit leaves room for: the {0, 0} to {300, 300} line
    // alone crosses 300 columns.
    EXPECT_LT(ink, 40);  // and nothing else
    EXPECT_TRUE(Ink(shot->PixelAt(10, 10)));
}

TEST_F(Offscreen, SvgIsRasterisedAgainWhenDrawnLarger) {
    std::string path = dir_.File("box.svg");
    testsupport::WriteFileText(path, R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                                     R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>)"
                                     R"(<rect x="20" y="0" width="20" height="20" fill="#0000ff"/></svg>)");
    auto svg = Texture::LoadFile(path);
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->PixelWidth(), 40);
    // Drawing at 400 x 200 makes the texture build a raster of that size. Width and Height keep
    // reporting the native 40 x 20, while PixelWidth and PixelHeight report the raster.
    RenderDevice::DrawTexture(*svg, std::nullopt, {200, 150}, {400, 200});
    EXPECT_EQ(svg->Width(), 40);
    EXPECT_EQ(svg->Height(), 20);
    EXPECT_EQ(svg->PixelWidth(), 400);
    EXPECT_EQ(svg->PixelHeight(), 200);
    // Drawn smaller again, the larger raster is kept.
    RenderDevice::DrawTexture(*svg, std::nullopt, {200, 150}, {40, 20});
    EXPECT_EQ(svg->PixelWidth(), 400);
    // A native source rectangle still means the same part: the right (blue) half.
    RenderDevice::BeginFrame(Color::Black());
    // The rectangle stays in native units, so x 20..40 means 200..400 in the raster now ten times
    // as large. Taken as raster pixels it would pick a red strip, and both probes would fail.
    RenderDevice::DrawTexture(*svg, Rect{20, 0, 20, 20}, {100, 100}, {100, 100});
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->PixelAt(60, 100), kBlue));
    EXPECT_TRUE(Near(shot->PixelAt(140, 100), kBlue));
}

TEST_F(Offscreen, SvgFirstDrawnLargeHasThePixelsOfOneGrownFromItsNativeRaster) {
    // Sizes in inches are rasterised at load; the same picture in plain pixels waits for its first draw.
    const char* body = R"(<circle cx="13" cy="9" r="7" fill="#ff0000"/><rect x="24" y="3" width="11" )"
                       R"svg(height="13" fill="#00ff00" transform="rotate(17 30 10)"/></svg>)svg";
    std::string early = dir_.File("early.svg"), late = dir_.File("late.svg");
    // At 96 pixels per inch, 0.5in by 0.25in is 48 x 24, the size the other file states in pixels.
    // Both pictures therefore have the same native size and differ only in when they are first
    // rasterised.
    testsupport::WriteFileText(early,
                               std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="0.5in" )") +
                                   R"(height="0.25in" viewBox="0 0 40 20">)" + body);
    testsupport::WriteFileText(late, std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" )") +
                                         R"(height="24" viewBox="0 0 40 20">)" + body);
    // Covers the native size, slight growth, a size that is not an exact multiple, a negative
    // width and an extremely wide, flat one. Both files are loaded again for each, because a
    // texture keeps its larger raster and would carry it into the next size.
    for (Vec2 drawn : {Vec2{48, 24}, Vec2{50, 25}, Vec2{97, 48}, Vec2{-130, 30}, Vec2{20000, 10}}) {
        auto a = Texture::LoadFile(early);
        auto b = Texture::LoadFile(late);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->Width(), b->Width());
        EXPECT_EQ(a->Height(), b->Height());
        RenderDevice::DrawTexture(*a, std::nullopt, {200, 150}, drawn);
        RenderDevice::DrawTexture(*b, std::nullopt, {200, 150}, drawn);
        // The loop below indexes both pictures by the size of the first, so it may not run unless
        // the sizes match.
        ASSERT_EQ(a->PixelWidth(), b->PixelWidth()) << drawn.x;
        ASSERT_EQ(a->PixelHeight(), b->PixelHeight()) << drawn.x;
        int differ = 0;
        for (int y = 0; y < a->PixelHeight(); ++y)
            for (int x = 0; x < a->PixelWidth(); ++x) {
                Color p = a->PixelAt(x, y), q = b->PixelAt(x, y);
                // Channels are compared exactly, alpha included, because the two ways of
                // rasterising must agree pixel for pixel.
                differ += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
            }
        EXPECT_EQ(differ, 0) << drawn.x;
    }
}

TEST_F(Offscreen, TexturesOutliveARendererAndUploadToTheNextOne) {
    auto red = Solid(10, 10, kRed);
    // This draw puts the texture to use in the first renderer, so the later draw proves that the
    // same object also works in the next one.
    RenderDevice::DrawTexture(*red, std::nullopt, {20, 20}, {20, 20});
    RenderDevice::EndFrame();
    // Read before Shutdown, to compare with the value after the second Init.
    uint64_t first = RenderDevice::Generation();
    RenderDevice::Shutdown();
    // Replaces the renderer made by SetUp; TearDown then shuts this one down. The new size also
    // shows that nothing of the old 400 x 300 frame is left.
    ASSERT_TRUE(RenderDevice::Init(RenderMode::Offscreen, 100, 100, "again"));
    EXPECT_NE(RenderDevice::Generation(), first);
    RenderDevice::BeginFrame(Color::Black());
    RenderDevice::DrawTexture(*red, std::nullopt, {50, 50}, {20, 20});
    auto shot = Shot();
    EXPECT_EQ(RenderDevice::Size(), (ScreenSize{100, 100}));
    EXPECT_TRUE(Near(shot->PixelAt(50, 50), kRed));
    red.reset();  // its device texture belongs to the live renderer and is freed now
}

TEST(RenderNone, DrawsNothingTouchesNoVideoAndKeepsItsSize) {
    testsupport::UseDummySdlDrivers();
    ASSERT_TRUE(RenderDevice::Init(RenderMode::None, 540, 960, "none"));
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::None);
    EXPECT_EQ(RenderDevice::Size(), (ScreenSize{540, 960}));
    EXPECT_EQ(RenderDevice::Renderer(), nullptr);
    // 2 x 3 pixels of four bytes make the 24 values.
    auto tex = Texture::FromRgba(2, 3, std::vector<uint8_t>(24, 255), "t");
    ASSERT_NE(tex, nullptr);
    RenderDevice::BeginFrame(Color::Black());
    RenderDevice::DrawTexture(*tex, std::nullopt, {10, 10}, {10, 10});
    RenderDevice::DrawPolyline({{0, 0}, {5, 5}}, 3, Color::White());
    RenderDevice::DrawText(Text::Layout("abc", 20), {0, 0}, Color::White());
    RenderDevice::EndFrame();
    // The picture, the line and the text are counted even though nothing reaches a screen.
    EXPECT_EQ(RenderDevice::DrawCallsThisFrame(), 3);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(tex->Width(), 2);  // sizes stay readable without a renderer
    EXPECT_EQ(tex->Height(), 3);
    LogCapture log;
    testsupport::TempDir dir;
    // Without rendering there is no frame, so saving must fail with exactly one error and must not
    // claim a file was written.
    EXPECT_FALSE(RenderDevice::SavePng(dir.File("x.png")));
    EXPECT_EQ(log.Count(LogLevel::Error, "RenderDevice: no frame to save"), 1);
    RenderDevice::Shutdown();
    Text::Shutdown();
}

TEST(RenderWindow, DummyWindowPresentsSavesAndFollowsResize) {
    testsupport::UseDummySdlDrivers();
    // UseDummySdlDrivers may leave another video driver in place, in which case the test is
    // skipped rather than run against a real display.
    if (std::string(SDL_getenv("SDL_VIDEODRIVER")) != "dummy") GTEST_SKIP() << "needs the dummy video driver";
    ASSERT_TRUE(RenderDevice::Init(RenderMode::Window, 200, 100, "Pen Road"));
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::Window);
    EXPECT_NE(RenderDevice::Window(), nullptr);
    EXPECT_EQ(RenderDevice::Size(), (ScreenSize{200, 100}));
    EXPECT_NE(SDL_GetWindowFlags(RenderDevice::Window()) & SDL_WINDOW_RESIZABLE, 0u);
    // Set before the frame is drawn, because SavePng is called after EndFrame and needs the
    // finished picture to be still there.
    RenderDevice::SetKeepLastFrame(true);
    RenderDevice::BeginFrame(Color::Black());
    RenderDevice::FillRect({0, 0, 100, 100}, kRed);
    RenderDevice::EndFrame();
    testsupport::TempDir dir;
    ASSERT_TRUE(RenderDevice::SavePng(dir.File("w.png")));
    auto shot = Texture::LoadFile(dir.File("w.png"));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 200);
    EXPECT_TRUE(Near(shot->PixelAt(50, 50), kRed));
    EXPECT_TRUE(Near(shot->PixelAt(150, 50), Color::Black()));

    // The new size is checked after PumpEvents, which takes in what SDL has queued about the
    // window.
    SDL_SetWindowSize(RenderDevice::Window(), 300, 150);
    RenderDevice::PumpEvents();
    EXPECT_EQ(RenderDevice::Size(), (ScreenSize{300, 150}));

    // The left button is the first touch.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 40;
    SDL_PushEvent(&down);
    // The copy keeps the button and position of the press, so the pair reads as a click on one
    // spot.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One call has to return the press, the release and the quit request together, with the
    // pointer events in the order they were pushed.
    WindowEvents events = RenderDevice::PumpEvents();
    EXPECT_TRUE(events.quitRequested);
    std::vector<PointerEvent> buttons;
    // Move events are left out, so any that arrive alongside the click cannot upset the count of
    // two.
    for (auto& e : events.pointer)
        if (e.kind != PointerEvent::Kind::Move) buttons.push_back(e);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(buttons[0].positionPx, (Vec2{30, 40}));
    EXPECT_TRUE(buttons[0].buttonDown);
    EXPECT_EQ(buttons[1].kind, PointerEvent::Kind::Up);
    EXPECT_FALSE(buttons[1].buttonDown);

    RenderDevice::Shutdown();
    // Shutdown must also close the SDL video system that window mode opened.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
