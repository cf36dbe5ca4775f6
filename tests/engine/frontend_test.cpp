/*
 * Starts the front end headless, offscreen and with a window, drives it frame by frame, and checks
 * what reaches the rest of the engine: screen size, input, pauses, quit and the screenshot. Window
 * events are made by hand and pushed into SDL's queue, and the next frame pumps them. Probe
 * systems record what other systems get to see. The tests rely on an order: start, add probes, run
 * frames, remove probes, stop; one test leaves out the stop to pin down what shutdown does then.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Frontend.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "support/SceneFixtures.h"

using namespace engine;

namespace {

// A system added after the front end: what it sees of the window in its own input phase.
class Probe final : public System {
public:
    void OnInput() override {
        // Moves are left out so that a press can be counted alone, whatever motion the window
        // reports beside it.
        for (auto& e : Frontend::LastEvents().pointer)
            if (e.kind != PointerEvent::Kind::Move) seen.push_back(e);
    }
    std::vector<PointerEvent> seen;
};

class FrontendTest : public testsupport::SceneTest {};

TEST_F(FrontendTest, HeadlessRunsHaveNoDeviceOrAnOffscreenOneForTheScreenshot) {
    FrontendOptions plain;
    plain.headless = true;
    ASSERT_TRUE(Frontend::Start(plain));
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::None);
    EXPECT_EQ(RenderDevice::Size(), (ScreenSize{1080, 1920}));  // the Application's default screen
    EXPECT_TRUE(Audio::IsSilent());
    RunFrames(3);
    EXPECT_EQ(RenderSystem::framesDrawn(), 0);
    EXPECT_TRUE(Frontend::LastEvents().pointer.empty());
    Frontend::Stop();
    EXPECT_FALSE(Frontend::running());

    FrontendOptions shot;
    shot.headless = true;
    shot.width = 1080;
    shot.height = 2400;
    // Asking for a screenshot is what turns a headless run from no device at all into an offscreen
    // one.
    shot.screenshotFile = (TempDir() / "tall.png").string();
    ASSERT_TRUE(Frontend::Start(shot));
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::Offscreen);
    EXPECT_EQ(RenderDevice::Size(), (ScreenSize{1080, 2400}));
    EXPECT_EQ(Application::screenHeight(), 2400);
    RunFrames(2);
    Frontend::Stop();
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::None);
    // The picture can be read only after Stop; running frames alone does not promise a file.
    auto png = Texture::LoadFile(shot.screenshotFile);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Height(), 2400);
}

TEST_F(FrontendTest, WindowPumpsFirstFollowsResizeDrawsEveryFrameAndClosesTheRun) {
    if (std::string(SDL_getenv("SDL_VIDEODRIVER")) != "dummy") GTEST_SKIP() << "needs the dummy video driver";
    FrontendOptions options;
    options.width = 300;
    options.height = 200;
    options.screenshotFile = (TempDir() / "window.png").string();
    ASSERT_TRUE(Frontend::Start(options));
    ASSERT_EQ(RenderDevice::Mode(), RenderMode::Window);
    EXPECT_EQ(Application::screenWidth(), 300);
    EXPECT_EQ(Application::screenHeight(), 200);
    EXPECT_EQ(Time::targetFrameRate(), Frontend::kWindowFrameRate);
    if (std::string(SDL_getenv("SDL_AUDIODRIVER")) == "dummy") {
        EXPECT_FALSE(Audio::IsSilent());  // a window run has real sound output
    }
    Probe probe;
    Engine::AddSystem(&probe);

    Object* cam = Object::Create("Camera");
    cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    RunFrames(3);
    // One drawn frame for each frame run, where the headless run without a device drew none.
    EXPECT_EQ(RenderSystem::framesDrawn(), 3);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 40;
    // This only queues the event; the front end picks it up at the start of the next frame.
    SDL_PushEvent(&down);
    RunFrames(1);
    ASSERT_EQ(probe.seen.size(), 1u);  // seen in the same frame, by a system added later
    EXPECT_EQ(probe.seen[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(probe.seen[0].positionPx, (Vec2{30, 40}));
    RunFrames(1);
    EXPECT_TRUE(Frontend::LastEvents().pointer.empty());  // each frame has its own events

    // Changes the real window, not the options. One frame later the application's size and the
    // camera's pixel width must both have followed.
    SDL_SetWindowSize(RenderDevice::Window(), 400, 250);
    RunFrames(1);
    EXPECT_EQ(Application::screenWidth(), 400);
    EXPECT_EQ(Application::screenHeight(), 250);
    EXPECT_EQ(cam->GetComponent<Camera>()->pixelWidth(), 400);

    // A window close only raises the quit request; the engine does not stop by itself, so the test
    // can go on running code after it.
    EXPECT_FALSE(Engine::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    RunFrames(1);
    EXPECT_TRUE(Engine::quitRequested());

    // The probe is a local variable, so it must be unregistered before it goes out of scope.
    Engine::RemoveSystem(&probe);
    Frontend::Stop();
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::None);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    auto png = Texture::LoadFile(options.screenshotFile);
    ASSERT_NE(png, nullptr);
    // 400 is the size after the resize, not the 300 of the start, so the picture shows the window
    // as it was at the end.
    EXPECT_EQ(png->Width(), 400);
    // The camera's blue background shows that the picture holds the rendered scene.
    EXPECT_TRUE(testsupport::Near(png->PixelAt(10, 10), {0, 0, 1, 1}));
}

// Records the application's pauses as components and systems hear them.
class PauseProbe final : public System {
public:
    // Keeps each call in order, repeats included, so that a second pause in a row would show up.
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
};

TEST_F(FrontendTest, FocusLossAndMinimisingPauseTheAppAndFocusOrARestoreResumesIt) {
    if (std::string(SDL_getenv("SDL_VIDEODRIVER")) != "dummy") GTEST_SKIP() << "needs the dummy video driver";
    FrontendOptions options;
    options.width = 200;
    options.height = 300;
    ASSERT_TRUE(Frontend::Start(options));
    ASSERT_EQ(RenderDevice::Mode(), RenderMode::Window);
    RunFrames(2);  // whatever the window reported when it opened
    PauseProbe probe;
    Engine::AddSystem(&probe);
    auto push = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        // Addresses the event to the engine's own window, as a real one would be.
        e.window.windowID = SDL_GetWindowID(RenderDevice::Window());
        SDL_PushEvent(&e);
    };
    // The steps share one running state, so their order matters. The first leaves the app paused,
    // which is why the minimise after it tells nothing. Restore and focus gain together resume it
    // once. In the last step both changes fall in one frame, and both are told in order, with no
    // merging into "still paused".
    struct Step {
        std::vector<Uint8> events;  // pushed before one frame
        std::vector<bool> told;     // what that frame tells
    } steps[] = {
        {{SDL_WINDOWEVENT_FOCUS_LOST}, {true}},
        {{SDL_WINDOWEVENT_MINIMIZED}, {}},  // already in the background
        {{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, {false}},
        {{SDL_WINDOWEVENT_MINIMIZED}, {true}},
        {{SDL_WINDOWEVENT_MOVED}, {}},
        {{SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}, {false, true}},  // back and away at once
    };
    for (const Step& step : steps) {
        // Cleared before each step, so that the record holds just what that one frame told.
        probe.seen.clear();
        for (Uint8 e : step.events)
            push(e);
        RunFrames(1);
        EXPECT_EQ(probe.seen, step.told) << "after event " << int(step.events[0]);
    }
    Engine::RemoveSystem(&probe);
    Frontend::Stop();
}

TEST_F(FrontendTest, EngineShutdownWithoutStopClosesTheDevicesButTakesNoEmptyPicture) {
    FrontendOptions options;
    options.headless = true;
    options.screenshotFile = (TempDir() / "late.png").string();
    ASSERT_TRUE(Frontend::Start(options));
    RunFrames(1);
    // Capturing starts after the front end is up, so only lines logged from the shutdown on are
    // searched.
    LogCapture log;
    Engine::Shutdown();
    EXPECT_FALSE(Frontend::running());
    EXPECT_EQ(RenderDevice::Mode(), RenderMode::None);
    // One frame has run, yet the screenshot asked for is not written, because Stop was never
    // called.
    EXPECT_FALSE(std::filesystem::exists(options.screenshotFile));
    EXPECT_TRUE(log.Contains("must stop before the engine shuts down"));
}

TEST_F(FrontendTest, ADeviceThatCannotBeMadeFailsTheStart) {
    FrontendOptions options;
    options.headless = true;
    options.width = 100000;  // past the device's limit
    options.height = 10;
    options.screenshotFile = (TempDir() / "never.png").string();
    LogCapture log;
    EXPECT_FALSE(Frontend::Start(options));
    // A failed start leaves nothing running, so no Stop is needed after it.
    EXPECT_FALSE(Frontend::running());
    EXPECT_TRUE(log.Contains("Frontend: cannot start the offscreen surface of 100000x10"));
}

}  // namespace
