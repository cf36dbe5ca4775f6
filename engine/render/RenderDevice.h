#pragma once
// The one renderer of the process, with three front ends: a window, an offscreen surface (screenshots,
// headless runs with pictures) and none at all (headless logic: every draw is a no-op, SDL video is never
// touched). All coordinates are screen pixels, origin top-left, y down. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class TextLayout;

enum class RenderMode { None, Window, Offscreen };

struct ScreenSize {
    int width = 0, height = 0;
    constexpr bool operator==(const ScreenSize&) const = default;
};

// How much of a picture a filled draw shows (a loading bar, a radial timer).
enum class FillMethod { Horizontal, Vertical, Radial360 };
struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1;  // 0..1
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;  // Radial360 only
};

// A pointer event of the window front end: the left mouse button, which is also the first touch.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    Vec2 positionPx;          // drawable pixels, like every draw call
    bool buttonDown = false;  // state after the event
};

struct WindowEvents {
    bool quitRequested = false;
    std::vector<PointerEvent> pointer;
    // The window went to the background (true: focus lost, minimised) or came back (false: focus gained,
    // restored), in the order it happened.
    std::vector<bool> pause;
};

class RenderDevice {
public:
    // Starts the front end. Window: a resizable window with an accelerated renderer, or a software one when
    // acceleration is missing. Offscreen: a software renderer into a width x height surface. None: nothing
    // but the size. A second Init shuts the first down. False (with an error line) when SDL refuses; the
    // device is then in None mode with the given size.
    static bool Init(RenderMode mode, int width, int height, const std::string& title);
    static void Shutdown();
    static RenderMode Mode();
    // Drawable size in pixels; follows window resizes. None mode: the size given to Init.
    static ScreenSize Size();

    static void BeginFrame(Color clear);
    // Presents in window mode; finishes the frame's drawing in offscreen mode.
    static void EndFrame();
    // Writes the last finished frame as a PNG. Window mode keeps a copy of each frame only while
    // SetKeepLastFrame(true); otherwise it reads back what the renderer holds now. None mode: false.
    static bool SavePng(const std::string& path);
    static void SetKeepLastFrame(bool keep);

    // Window mode: handles window events and reports the pointer; other modes: nothing.
    static WindowEvents PumpEvents();

    // `src` is in the texture's native pixels (top-left origin); none means the whole picture.
    // `rotationDegCCW` turns the picture about `center`, counter-clockwise as seen on screen.
    static void DrawTexture(const Texture& texture, const std::optional<Rect>& src, Vec2 center, Vec2 sizePx,
                            float rotationDegCCW = 0, Color tint = Color::White(), bool flipX = false,
                            bool flipY = false);
    // As DrawTexture, showing only the part that `fill` says.
    static void DrawTextureFilled(const Texture& texture, const std::optional<Rect>& src, Vec2 center,
                                  Vec2 sizePx, float rotationDegCCW, Color tint, bool flipX, bool flipY,
                                  const ImageFill& fill);
    // A thick line through the points with round joins (and round ends when `roundCaps`).
    static void DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color,
                             bool roundCaps = true);
    // As above with a width per point (a line that tapers, to a point at width 0); a width that is missing,
    // negative or not a number is the one before it (0 for the first).
    static void DrawPolyline(const std::vector<Vec2>& points, const std::vector<float>& widthsPx, Color color,
                             bool roundCaps = true);
    static void FillRect(const Rect& rect, Color color);
    static void DrawFilledCircle(Vec2 center, float radiusPx, Color color);
    static void DrawText(const TextLayout& layout, Vec2 topLeft, Color color);

    // Clipping for scroll views. SetClip replaces the clip; PushClip intersects with the current one and
    // PopClip restores it. BeginFrame clears all clipping.
    static void SetClip(const Rect& rect);
    static void ClearClip();
    static void PushClip(const Rect& rect);
    static void PopClip();

    // Draw calls issued since BeginFrame (None mode counts too); for tests and the frame statistics.
    static int DrawCallsThisFrame();

    // Engine only. The renderer (nullptr in None mode), the window (window mode only), and a number that
    // changes whenever the renderer is made or destroyed, so device textures know when they went stale.
    static SDL_Renderer* Renderer();
    static SDL_Window* Window();
    static uint64_t Generation();
};

}  // namespace engine
