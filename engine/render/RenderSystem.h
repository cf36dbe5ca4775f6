#pragma once
// Draws the scene each frame: clears to the main camera's background colour, draws every active renderer
// (sprites, lines, particles) through that camera in (sortingOrder, scene order), then the overlays in their
// order (the UI's canvases, ad views), and ends the frame.
//
// Frames are drawn only when something will look at them: every frame in a window; with the offscreen device
// only for screenshots; never without a device. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

class Renderer;

class RenderSystem final : public System {
public:
    static RenderSystem& Get();
    // Adds the system to the engine's frame (again after an engine reset); nothing if it is in already.
    static void Install();

    // Drawn after the scene, lowest order first; equal orders in the order added. Returns an id for
    // RemoveOverlay. An overlay that throws is logged and the frame goes on.
    static int AddOverlay(int order, std::function<void()> draw);
    static void RemoveOverlay(int id);

    // Draws this frame (also offscreen) and writes it as a PNG at the end of the frame. A request made after
    // this frame's drawing is served by the next frame.
    static void RequestScreenshot(const std::string& path);
    // Writes the last frame as a PNG when the front end stops (Frontend::Stop calls SaveExitScreenshot).
    static void SaveScreenshotAtExit(const std::string& path);
    static const std::string& exitScreenshotPath();
    // Draws the scene as it stands now if needed and writes the exit screenshot; true when written or when
    // none was asked for.
    static bool SaveExitScreenshot();

    // Draws one whole frame now through the device (nothing without one).
    static void RenderFrame();
    // Frames drawn since start (or the last reset).
    static int framesDrawn();
    // The renderers a frame would draw now, in drawing order.
    static std::vector<Renderer*> CollectRenderers();

    // Forgets overlays, screenshot requests and counters.
    static void ResetForTests();

    void OnRender() override;
    void OnEndOfFrame() override;

private:
    RenderSystem() = default;
};

}  // namespace engine
