/*
 * Draws one frame at a time: the main camera's view goes to each active renderer in order, then
 * the overlays run, and the device closes the frame. OnRender decides whether a frame is worth
 * drawing and moves screenshot paths from the requested list to the drawn list; OnEndOfFrame then
 * writes those files, so it has to run after OnRender. The static methods share one process-wide
 * state. SaveExitScreenshot is a separate path that may draw a frame of its own before saving.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct Overlay {
    int id;
    int order;
    std::function<void()> draw;
};

struct State {
    std::vector<Overlay> overlays;
    int nextOverlayId = 1;
    std::vector<std::string> requested;  // to draw this frame
    std::vector<std::string> drawn;      // drawn this frame, saved at its end
    std::string exitPath;
    int framesDrawn = 0;
    bool warnedNoCamera = false;
};

State& S() {
    // Allocated once and not freed, so no destructor runs on it at exit and late callers still
    // find it intact.
    static State* s = new State();
    return *s;
}

// Runs f through GuardWith so that one failing draw is logged and the frame still reaches
// EndFrame. The error's own text is added only when the guard reports it as known.
template <class F>
void Guarded(const char* what, F&& f, engine::SourceLocation where = engine::SourceLocation::current()) {
    GuardWith(std::forward<F>(f), [&](const char* text, bool known) {
        std::string line = std::string("RenderSystem: ") + what + " failed";
        if (known) line += std::string(": ") + text;
        Log::Error(line, where);
    });
}

}  // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem* system = new RenderSystem();
    return *system;
}

void RenderSystem::Install() {
    Engine::AddSystem(&Get());
}

int RenderSystem::AddOverlay(int order, std::function<void()> draw) {
    auto& s = S();
    int id = s.nextOverlayId++;
    Overlay o{id, order, std::move(draw)};
    // upper_bound finds the first overlay with a greater order, so equal ones keep the order they
    // were added in: adding order 5 to 0, 5, 10 puts it just before the 10.
    auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                               [](int v, const Overlay& x) { return v < x.order; });
    s.overlays.insert(at, std::move(o));
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    auto& v = S().overlays;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Overlay& o) { return o.id == id; }), v.end());
}

void RenderSystem::RequestScreenshot(const std::string& path) {
    if (path.empty()) return;
    S().requested.push_back(path);
}

void RenderSystem::SaveScreenshotAtExit(const std::string& path) {
    S().exitPath = path;
    // A window presents its frames: keep a copy of each so the exit has one to write.
    if (!path.empty() && RenderDevice::Mode() == RenderMode::Window) RenderDevice::SetKeepLastFrame(true);
}

const std::string& RenderSystem::exitScreenshotPath() {
    return S().exitPath;
}

bool RenderSystem::SaveExitScreenshot() {
    auto& s = S();
    if (s.exitPath.empty()) return true;
    std::string path = s.exitPath;
    // Cleared before anything can fail, so the exit screenshot is tried once: a second call finds
    // no path and returns true without writing.
    s.exitPath.clear();
    RenderMode mode = RenderDevice::Mode();
    if (mode == RenderMode::None) {
        Log::Error("RenderSystem: no picture for the screenshot " + path + ": there is no render device");
        return false;
    }
    // Offscreen frames are drawn only on demand: draw the scene as it stands. A window has its last frame.
    if (mode == RenderMode::Offscreen || s.framesDrawn == 0) RenderFrame();
    if (!RenderDevice::SavePng(path)) return false;
    Log::Info("Screenshot saved to " + path);
    return true;
}

std::vector<Renderer*> RenderSystem::CollectRenderers() {
    std::vector<Renderer*> all = FindObjectsOfType<Renderer>();
    std::erase_if(all, [](Renderer* r) { return !r->isActiveAndEnabled(); });
    // Stable, so renderers with the same sortingOrder stay in the order FindObjectsOfType returned
    // them.
    std::stable_sort(all.begin(), all.end(),
                     [](const Renderer* a, const Renderer* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

void RenderSystem::RenderFrame() {
    auto& s = S();
    if (RenderDevice::Mode() == RenderMode::None) return;
    Camera* camera = Camera::main();
    RenderDevice::BeginFrame(camera != nullptr ? camera->backgroundColor : Color::Black());
    if (camera != nullptr) {
        RenderView view;
        view.worldToScreen = camera->WorldToScreenMatrix();
        view.pixelsPerUnit = camera->pixelsPerUnit();
        ScreenSize size = RenderDevice::Size();
        view.width = static_cast<float>(size.width);
        view.height = static_cast<float>(size.height);
        for (Renderer* r : CollectRenderers())
            Guarded("drawing", [&] { r->Render(view); });
        // Re-arms the warning, so losing the camera again later logs one more line instead of one
        // per frame.
        s.warnedNoCamera = false;
    } else if (!s.warnedNoCamera) {
        s.warnedNoCamera = true;
        Log::Warning("RenderSystem: no camera in the scene; only overlays are drawn");
    }
    // The copy also fixes the set for this frame: an overlay added during the loop first draws in
    // the next one, and one removed during it still draws now.
    auto overlays = s.overlays;  // an overlay may add or remove overlays
    for (auto& o : overlays)
        if (o.draw) Guarded("an overlay", o.draw);
    RenderDevice::EndFrame();
    ++s.framesDrawn;
}

int RenderSystem::framesDrawn() {
    return S().framesDrawn;
}

void RenderSystem::OnRender() {
    auto& s = S();
    RenderMode mode = RenderDevice::Mode();
    if (mode == RenderMode::None) {
        if (!s.requested.empty()) {
            for (auto& p : s.requested)
                Log::Error("RenderSystem: no picture for the screenshot " + p +
                           ": there is no render device");
            s.requested.clear();
        }
        return;
    }
    if (mode == RenderMode::Window || !s.requested.empty()) {
        // The window presents in EndFrame: keep a copy so the end of the frame can write it.
        if (mode == RenderMode::Window && !s.requested.empty()) RenderDevice::SetKeepLastFrame(true);
        RenderFrame();
        // Handed over only after drawing, so OnEndOfFrame does not save a path before its frame
        // exists.
        s.drawn.insert(s.drawn.end(), s.requested.begin(), s.requested.end());
        s.requested.clear();
    }
}

void RenderSystem::OnEndOfFrame() {
    auto& s = S();
    if (s.drawn.empty()) return;
    auto paths = std::move(s.drawn);
    s.drawn.clear();
    for (auto& p : paths)
        if (RenderDevice::SavePng(p)) Log::Info("Screenshot saved to " + p);
    // The kept copy served these files; it stays on only while an exit screenshot still needs the
    // last frame.
    if (RenderDevice::Mode() == RenderMode::Window && s.exitPath.empty())
        RenderDevice::SetKeepLastFrame(false);
}

void RenderSystem::ResetForTests() {
    auto& s = S();
    // nextOverlayId is left running, so an id handed out before the reset cannot remove an overlay
    // added after it.
    s.overlays.clear();
    s.requested.clear();
    s.drawn.clear();
    s.exitPath.clear();
    s.framesDrawn = 0;
    s.warnedNoCamera = false;
}

}  // namespace engine
