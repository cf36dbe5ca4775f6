#include "engine/app/Frontend.h"

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"

namespace engine {
namespace {

class PumpSystem final : public System {
public:
    void OnInput() override;
    void OnShutdown() override;
};

struct State {
    bool running = false;
    WindowEvents last;
    PumpSystem pump;
};

State& S() {
    static State* s = new State();
    return *s;
}

void SyncScreenSize() {
    ScreenSize size = RenderDevice::Size();
    if (size.width <= 0 || size.height <= 0) return;
    if (size.width != Application::screenWidth() || size.height != Application::screenHeight())
        Application::SetScreenSize(size.width, size.height);
}

void PumpSystem::OnInput() {
    auto& s = S();
    s.last = RenderDevice::PumpEvents();
    if (RenderDevice::Mode() == RenderMode::Window) SyncScreenSize();
    // Losing focus and being minimised come together; the engine tells each change of state once.
    for (bool paused : s.last.pause)
        Engine::SetPaused(paused);
    if (s.last.quitRequested) {
        Log::Info("Frontend: the window was closed");
        Engine::Quit();
    }
}

// The engine shuts down without Stop having run: close the devices all the same.
void PumpSystem::OnShutdown() {
    if (!S().running) return;
    if (!RenderSystem::exitScreenshotPath().empty()) {
        // The scene is gone by now: a picture of it would be empty.
        Log::Warning("Frontend: no exit screenshot: the front end must stop before the engine shuts down");
        RenderSystem::SaveScreenshotAtExit("");
    }
    Frontend::Stop();
}

}  // namespace

bool Frontend::Start(const FrontendOptions& options) {
    auto& s = S();
    if (s.running) Stop();
    int w = options.width > 0 ? options.width : Application::screenWidth();
    int h = options.height > 0 ? options.height : Application::screenHeight();
    RenderMode mode = RenderMode::None;
    if (!options.headless)
        mode = RenderMode::Window;
    else if (!options.screenshotFile.empty())
        mode = RenderMode::Offscreen;
    std::string title = options.title.empty() ? Application::productName() : options.title;
    if (!RenderDevice::Init(mode, w, h, title)) {
        Log::Error("Frontend: cannot start the " +
                   std::string(mode == RenderMode::Window      ? "window"
                               : mode == RenderMode::Offscreen ? "offscreen surface"
                                                               : "headless device") +
                   " of " + std::to_string(w) + "x" + std::to_string(h));
        RenderDevice::Shutdown();
        return false;
    }
    // Without a window nobody listens; a window that cannot get sound plays silently (logged).
    Audio::Init(options.headless);
    // A window without vsync would otherwise spin as fast as the machine goes.
    if (mode == RenderMode::Window && Time::targetFrameRate() <= 0)
        Time::SetTargetFrameRate(kWindowFrameRate);
    SyncScreenSize();
    s.last = {};
    s.running = true;
    Engine::AddSystem(&s.pump);
    RenderSystem::Install();
    if (!options.screenshotFile.empty()) RenderSystem::SaveScreenshotAtExit(options.screenshotFile);
    return true;
}

void Frontend::Stop() {
    auto& s = S();
    if (!s.running) return;
    s.running = false;
    RenderSystem::SaveExitScreenshot();
    Engine::RemoveSystem(&s.pump);
    Engine::RemoveSystem(&RenderSystem::Get());
    s.last = {};
    Text::Shutdown();
    Audio::Shutdown();
    RenderDevice::Shutdown();
}

bool Frontend::running() {
    return S().running;
}

RenderMode Frontend::mode() {
    return RenderDevice::Mode();
}

const WindowEvents& Frontend::LastEvents() {
    return S().last;
}

}  // namespace engine
