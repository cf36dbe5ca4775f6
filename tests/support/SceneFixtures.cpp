/*
 * Gives each scene test a reset renderer, dummy SDL drivers and an asset folder inside its own
 * temp directory. Tests write pictures and JSON templates there under resource names, then build
 * objects from them by the same names. SetUp opens no render device: UseOffscreen does, and Shot
 * then draws a frame and reads it back through a file.
 */
#include "support/SceneFixtures.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/Frontend.h"
#include "engine/audio/Audio.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Registry.h"
#include "support/MediaFixtures.h"

namespace testsupport {

namespace {
// Clamping comes before the cast, so out-of-range channels saturate instead of wrapping: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
}  // namespace

void SceneTest::SetUp() {
    EngineTest::SetUp();
    UseDummySdlDrivers();
    engine::RegisterRenderComponents(engine::Registry::Get());
    engine::RenderSystem::ResetForTests();
    engine::Audio::Init(true);
    std::filesystem::create_directories(Assets());
    engine::Resources::SetRoot(Assets().string());
}

void SceneTest::TearDown() {
    engine::Frontend::Stop();
    engine::RenderSystem::ResetForTests();
    engine::RenderDevice::Shutdown();
    engine::Text::Shutdown();
    engine::Audio::Shutdown();
    EngineTest::TearDown();
}

std::filesystem::path SceneTest::Assets() {
    return TempDir() / "assets";
}

void SceneTest::WritePng(const std::string& resource, int w, int h,
                         const std::function<engine::Color(int, int)>& color) {
    std::vector<uint8_t> px;
    px.reserve(static_cast<size_t>(w * h * 4));
    // Rows go top index first, so pixel (x, y) starts at byte (y * w + x) * 4; with w = 3, pixel
    // (1, 2) starts at 28.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color c = color(x, y);
            px.insert(px.end(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
        }
    auto t = engine::Texture::FromRgba(w, h, px, resource);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(t, nullptr);
    auto file = Assets() / (resource + ".png");
    // A resource name may hold folders, which must exist before the save.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(t->SavePng(file.string()));
}

void SceneTest::WriteSolidPng(const std::string& resource, int w, int h, engine::Color c) {
    WritePng(resource, w, h, [c](int, int) { return c; });
}

void SceneTest::WriteTemplate(const std::string& resource, const std::string& json) {
    WriteFile(Assets() / (resource + ".json"), json);
}

engine::Object* SceneTest::Build(const std::string& resource) {
    engine::Object* o = engine::Resources::Instantiate(resource);
    // EXPECT, because ASSERT cannot be used in a function returning a value; callers still receive
    // the null.
    EXPECT_NE(o, nullptr) << "template " << resource << " did not build";
    return o;
}

void SceneTest::UseOffscreen(int w, int h) {
    ASSERT_TRUE(engine::RenderDevice::Init(engine::RenderMode::Offscreen, w, h, "test"));
    engine::Application::SetScreenSize(w, h);
}

engine::TexturePtr SceneTest::Shot() {
    engine::RenderSystem::RenderFrame();
    std::string path = (TempDir() / "shot.png").string();
    EXPECT_TRUE(engine::RenderDevice::SavePng(path));
    auto t = engine::Texture::LoadFile(path);
    EXPECT_NE(t, nullptr);
    return t;
}

// Alpha is ignored. The default tolerance of 0.08 allows about 20 of 255 steps per channel.
bool Near(engine::Color a, engine::Color b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

}  // namespace testsupport
