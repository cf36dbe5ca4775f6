#pragma once
// Pointer input: the primary mouse button, which is the first touch on a phone.
// Positions are screen pixels of the current screen size, origin top-left, y down.
//
// Every source (window events, a replay file, tests) feeds the same queue; the input system applies it at the
// start of each frame. A press and a release that arrive within one frame are still seen as a press in one
// frame and a release in the next, never lost. Main thread only.
#include <cstddef>
#include <string>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

enum class PointerEventType { Down, Move, Up };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Stationary;
};

// Which clock the replay file's `t` is measured on. Unscaled keeps a replay going while the game holds its
// time scale at 0 (a dialog that stops time waits for a tap the replay must be able to give).
enum class ReplayClock { Unscaled, Scaled };

class Input {
public:
    // Button 0 is the primary pointer; other buttons are not tracked and read as not pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Movement of the pointer since the last frame, in screen pixels.
    static Vec2 mouseDelta();
    // 1 while the pointer is down and in the frame it is released, else 0.
    static int touchCount();
    // The primary touch (index 0); other indices give a stationary touch at the pointer (logged).
    static Touch GetTouch(int index);

    // Adds the input system to the engine's frame (idempotent). The UI adds itself after it.
    static void Install();

    // A pointer event as a player would give it; applied at the next frame's input phase.
    static void InjectPointer(PointerEventType type, float x, float y);

    // Replays pointer events from a JSON Lines file: {"t": seconds, "type": "down"|"move"|"up", "x": px,
    // "y": px} per line, `t` measured since start on the replay clock. {"t": seconds, "type": "pause"} and
    // {"t": seconds, "type": "resume"} pause and resume the application (Engine::SetPaused) at that time, in
    // order with the touches. A line {"scene": name} holds the lines after it until that scene is active and
    // measures their `t` from then. Each bad line is logged with its number and skipped; the good ones are
    // kept. Replaces a replay loaded before. False when the file cannot be read.
    static bool LoadReplay(const std::string& path);
    static void SetReplayClock(ReplayClock clock);
    static ReplayClock replayClock();
    // Replay events not yet handed to the queue.
    static size_t pendingReplayEvents();

    // Screen size in pixels (default 1080x1920). While the render device has a window or an offscreen
    // surface, its drawable size is the screen size from the next frame on.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // Window events: with the render device in window mode the input system takes them from the device's
    // event pump each frame (and a quit request ends the run); nothing else should pump the device then.
    // Without a device window but with SDL video running, the input system polls SDL itself (SetSdlPumping).
    // Feeds one SDL event (mouse left button, first finger, window size). True when it was one of those.
    static bool HandleSdlEvent(const SDL_Event& event);
    // Whether the input system polls SDL itself when the render device has no window (default on).
    static void SetSdlPumping(bool on);

    // Engine: applies queued events to this frame's state.
    static void BeginFrame();
    // Tests: no pointer, empty queue, no replay, default screen.
    static void ResetForTests();
};

}  // namespace engine
