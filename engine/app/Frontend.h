#pragma once
// The application's front end: which render device, sound output and event pump a run has.
//
//   window (default)             a resizable window of the Application's screen size, real sound; its close
//                                button ends the run (the engine's shutdown then tells the quit); the mouse's
//                                left button is the first touch; focus loss or minimising pauses the
//                                application (Engine::SetPaused), focus or a restore resumes it
//   headless with a screenshot   an offscreen surface of the screen size, silent sound, a PNG at exit
//   headless                     no render device, silent sound
//
// Start after Engine::Init and before any other system is added, so the event pump runs first in each frame's
// input phase and everything after it sees this frame's events. Stop after Engine::Run, before
// Engine::Shutdown (the exit screenshot needs the scene). Main thread only.
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

struct FrontendOptions {
    bool headless = false;
    // Screen size in pixels; 0: the Application's configured size.
    int width = 0, height = 0;
    // Written as a PNG of the last frame when the front end stops; empty: none.
    std::string screenshotFile;
    // Window title; empty: the Application's product name.
    std::string title;
};

class Frontend {
public:
    // Frame rate of a window run when the game has not set one.
    static constexpr int kWindowFrameRate = 60;

    // Opens the device and the sound output, adds the event pump and the render system to the frame and
    // sets the Application's screen size to the device's (a window also gets a target frame rate when none
    // is set). False (logged) when the device asked for cannot be made; the front end then stays stopped.
    static bool Start(const FrontendOptions& options);
    // Writes the exit screenshot, takes the systems out of the frame, and closes text, sound and device.
    // Safe to call when not started.
    static void Stop();
    static bool running();
    static RenderMode mode();

    // What the window reported at the start of this frame (nothing outside window mode).
    static const WindowEvents& LastEvents();
};

inline bool StartFrontend(const FrontendOptions& options) {
    return Frontend::Start(options);
}
inline void StopFrontend() {
    Frontend::Stop();
}

}  // namespace engine
