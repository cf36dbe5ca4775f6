/*
 * Owns the process's single SDL renderer and turns pictures, lines, shapes and clip rectangles
 * into SDL calls. The static methods share one state object: Init picks a front end and fills it,
 * Shutdown empties it. A frame runs from BeginFrame, which resets the draw count and the clipping,
 * through the draws to EndFrame, which presents or flushes. Plain pictures go out as texture
 * copies, while partial fills, lines and discs are built as triangles in shared scratch buffers
 * and submitted within the same call. Without a renderer the draws still count but stop early.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Text.h"

namespace engine {
namespace {

constexpr int kMaxTargetSide = 16384;

struct DeviceState {
    RenderMode mode = RenderMode::None;
    // Set in the other modes too, as the fallback of Size(). A width above 0 also tells Init that
    // an earlier Init has run.
    ScreenSize noneSize;
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    SdlPtr<SDL_Surface> target;     // offscreen pixels
    SdlPtr<SDL_Surface> lastFrame;  // window mode copy of the last presented frame
    bool keepLastFrame = false;
    bool videoStarted = false;
    uint64_t generation = 0;
    // Survives Shutdown and only rises, so a generation number is not handed out twice.
    uint64_t generationCounter = 0;
    bool clipping = false;
    SDL_Rect clip{0, 0, 0, 0};
    // Each entry pairs the clipping flag with its rectangle, so a pop can also return to "no
    // clipping".
    std::vector<std::pair<bool, SDL_Rect>> clipStack;
    int drawCalls = 0;
    bool pointerDown = false;
    // Shared by the geometry draws: each clears both buffers, fills them and submits before it
    // returns. Keeping them here reuses their capacity.
    std::vector<SDL_Vertex> vertices;  // scratch for geometry
    std::vector<int> indices;
};

DeviceState& State() {
    static DeviceState* state = new DeviceState();  // never freed: SDL may be gone by static destruction
    return *state;
}

Uint8 ToByte(float v) {
    // Together with the next test this leaves v strictly between 0 and 1, so the rounded value
    // fits a byte: 0.2 becomes 51.
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    return static_cast<Uint8>(SafeRoundToInt(v * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void ApplyClip(DeviceState& s) {
    if (!s.renderer) return;
    // A null rectangle is how SDL switches clipping off.
    SDL_RenderSetClipRect(s.renderer.get(), s.clipping ? &s.clip : nullptr);
}

SDL_Rect ToPixelRect(const Rect& r) {
    // Rounds outward so partly covered pixels stay visible: x 10.4 with width 5.2 spans 10 to 16,
    // a width of 6. A negative size counts as 0.
    double x0 = std::floor(r.x), y0 = std::floor(r.y);
    double x1 = std::ceil(static_cast<double>(r.x) + std::max(0.0f, r.width));
    double y1 = std::ceil(static_cast<double>(r.y) + std::max(0.0f, r.height));
    int ix = SafeToInt(x0), iy = SafeToInt(y0);
    return {ix, iy, std::max(0, SafeToInt(x1 - x0)), std::max(0, SafeToInt(y1 - y0))};
}

SdlPtr<SDL_Surface> ReadBack(DeviceState& s) {
    // Copies the renderer's whole output into a new surface that the caller owns; null when there
    // is no renderer, no area or the read fails. The surface's pitch is passed along because its
    // rows may be padded.
    int w = 0, h = 0;
    if (!s.renderer || SDL_GetRendererOutputSize(s.renderer.get(), &w, &h) != 0 || w <= 0 || h <= 0)
        return nullptr;
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(s.renderer.get(), nullptr, SDL_PIXELFORMAT_RGB888, surface->pixels,
                             surface->pitch) != 0) {
        Log::Error(std::string("RenderDevice: cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    return surface;
}

// Maps a point of the unit square (u right, v down) onto the screen quad of a picture.
struct QuadMap {
    Vec2 center, size;
    float c = 1, s = 0;  // rotation, counter-clockwise as seen on screen
    Vec2 operator()(float u, float v) const {
        // Works in pixels from the centre, with y down. At 90 degrees (c 0, s 1) and a size of
        // 100x50, the middle of the right edge (1, 0.5) is 50 right of the centre and lands 50
        // above it, which is counter-clockwise on screen.
        float x = (u - 0.5f) * size.x, y = (v - 0.5f) * size.y;
        return {center.x + x * c + y * s, center.y - x * s + y * c};
    }
};

void SubmitGeometry(DeviceState& s, SDL_Texture* texture) {
    if (s.vertices.empty() || s.indices.empty()) return;
    // With a null texture the triangles take their vertex colours alone.
    SDL_RenderGeometry(s.renderer.get(), texture, s.vertices.data(), static_cast<int>(s.vertices.size()),
                       s.indices.data(), static_cast<int>(s.indices.size()));
}

// Appends a filled disc as a triangle fan.
void AppendDisc(DeviceState& s, Vec2 c, float r, SDL_Color color) {
    // The rim gets more points as the disc grows: radius 10 gives 20, radius 50 would give 68 and
    // is held at 64.
    int n = std::clamp(SafeToInt(r * 1.2f) + 8, 8, 64);
    // Indices are relative to this centre vertex, since a polyline appends discs after its
    // segments and other discs in the same buffers.
    int base = static_cast<int>(s.vertices.size());
    s.vertices.push_back({{c.x, c.y}, color, {0, 0}});
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        s.vertices.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, color, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        s.indices.push_back(base);
        s.indices.push_back(base + 1 + i);
        // The modulo joins the last rim point back to the first and closes the disc.
        s.indices.push_back(base + 1 + (i + 1) % n);
    }
}

// Source rectangle in raster pixels for a rectangle in native pixels; false when nothing is left of it.
bool SourceRect(const Texture& t, const std::optional<Rect>& src, SDL_Rect& out) {
    int pw = t.PixelWidth(), ph = t.PixelHeight();
    // Also keeps the divisions by the native size below from dividing by zero.
    if (pw <= 0 || ph <= 0 || t.Width() <= 0 || t.Height() <= 0) return false;
    if (!src) {
        out = {0, 0, pw, ph};
        return true;
    }
    // Raster pixels per native pixel. A picture 64 wide rastered at 128 has a factor of 2, so a
    // source from x 16 with width 16 becomes 32 to 64. The edges are clamped to the raster before
    // the size is taken.
    float fx = static_cast<float>(pw) / t.Width(), fy = static_cast<float>(ph) / t.Height();
    float x0 = std::clamp(src->x * fx, 0.0f, static_cast<float>(pw));
    float y0 = std::clamp(src->y * fy, 0.0f, static_cast<float>(ph));
    float x1 = std::clamp((src->x + src->width) * fx, 0.0f, static_cast<float>(pw));
    float y1 = std::clamp((src->y + src->height) * fy, 0.0f, static_cast<float>(ph));
    if (!(x1 > x0) || !(y1 > y0)) return false;  // also NaN
    // A sliver that would round to no pixels still gets a size of 1.
    out = {SafeRoundToInt(x0), SafeRoundToInt(y0), std::max(1, SafeRoundToInt(x1 - x0)),
           std::max(1, SafeRoundToInt(y1 - y0))};
    return true;
}

// The outline of the shown part of a filled picture, in the unit square (u right, v down). Radial fills are a
// fan around the centre; the first point is then the centre.
std::vector<Vec2> FillOutline(const ImageFill& fill, float amount, bool& fan) {
    fan = false;
    switch (fill.method) {
        case FillMethod::Horizontal:
            // Origin 1 grows leftwards from the right edge: amount 0.25 shows u from 0.75 to 1.
            // The four rectangular cases list their corners around the perimeter, which the
            // caller's two triangles rely on.
            if (fill.origin == 1) return {{1 - amount, 0}, {1, 0}, {1, 1}, {1 - amount, 1}};
            return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
        case FillMethod::Vertical:
            if (fill.origin == 1) return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
            // v runs down, so filling from the bottom keeps v = 1 fixed and moves the upper edge:
            // amount 0.25 starts at v = 0.75.
            return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
        case FillMethod::Radial360:
            break;
    }
    fan = true;
    // Start direction, as an angle in screen space (y down): bottom, right, top, left.
    static const float kStart[4] = {kPi / 2, 0, -kPi / 2, kPi};
    // An origin outside 0..3 takes the nearest valid start.
    float a0 = kStart[std::clamp(fill.origin, 0, 3)];
    float sweep = amount * 2 * kPi * (fill.clockwise ? 1.0f : -1.0f);  // positive turns clockwise on screen
    std::vector<float> angles{a0};
    // The square's corners lie at 45 degrees plus multiples of 90; each one inside the sweep is a fan point.
    float lo = std::min(a0, a0 + sweep), hi = std::max(a0, a0 + sweep);
    // Bounds that may reach one corner too far on either side; the test in the loop drops the
    // extras. From the top, clockwise, amount 0.5: the sweep is -90 to 90 degrees, m runs from -2
    // to 1, and only the corners at -45 and 45 degrees remain.
    int m0 = SafeToInt(std::floor((lo - kPi / 4) / (kPi / 2))),
        m1 = SafeToInt(std::ceil((hi - kPi / 4) / (kPi / 2)));
    for (int m = m0; m <= m1; ++m) {
        float corner = kPi / 4 + static_cast<float>(m) * (kPi / 2);
        // The margin leaves out a corner that coincides with the start or end of the sweep, which
        // would repeat a point.
        if (corner > lo + 1e-5f && corner < hi - 1e-5f) angles.push_back(corner);
    }
    bool forward = sweep >= 0;
    // The start angle stays first. The corners follow in the direction of the sweep, so descending
    // for counter-clockwise, or the fan would fold over itself.
    std::sort(angles.begin() + 1, angles.end(),
              [forward](float x, float y) { return forward ? x < y : x > y; });
    angles.push_back(a0 + sweep);
    std::vector<Vec2> pts{{0.5f, 0.5f}};
    for (float a : angles) {
        float dx = std::cos(a), dy = std::sin(a);
        // Dividing by the larger component pushes the point from the unit circle out to the
        // square's edge: 45 degrees gives (1, 1), 0 degrees gives (1, 0.5). Sine and cosine are
        // never both zero, so m is positive.
        float m = std::max(std::fabs(dx), std::fabs(dy));
        pts.push_back({0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m});
    }
    return pts;
}

}  // namespace

bool RenderDevice::Init(RenderMode mode, int width, int height, const std::string& title) {
    auto& s = State();
    // A stored size counts as running as well, so a second Init after None mode also starts from a
    // cleared state.
    if (s.renderer || s.mode != RenderMode::None || s.noneSize.width > 0) Shutdown();
    if (width <= 0 || height <= 0 || width > kMaxTargetSide || height > kMaxTargetSide) {
        Log::Error("RenderDevice: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " out of range");
        // The call fails, yet Size() afterwards reports a usable size of at least 1x1.
        width = std::clamp(width, 1, kMaxTargetSide);
        height = std::clamp(height, 1, kMaxTargetSide);
        s.noneSize = {width, height};
        return false;
    }
    s.noneSize = {width, height};
    // The mode changes only once a renderer exists, so the failure returns below leave the device
    // in None mode with the requested size.
    s.mode = RenderMode::None;
    if (mode == RenderMode::None) return true;

    if (mode == RenderMode::Offscreen) {
        s.target.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
        // The software renderer draws straight into the target's pixels, so the target has to
        // outlive it.
        if (s.target) s.renderer.reset(SDL_CreateSoftwareRenderer(s.target.get()));
        if (!s.renderer) {
            Log::Error(std::string("RenderDevice: cannot make the offscreen renderer: ") + SDL_GetError());
            s.target.reset();
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("RenderDevice: no video: ") + SDL_GetError());
            return false;
        }
        // Remembers that the video subsystem needs a matching quit, which happens either in the
        // failure branch below or in Shutdown.
        s.videoStarted = true;
        s.window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (s.window) {
            s.renderer.reset(
                SDL_CreateRenderer(s.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
            if (!s.renderer) {
                Log::Warning(std::string("RenderDevice: no accelerated renderer, using software: ") +
                             SDL_GetError());
                s.renderer.reset(SDL_CreateRenderer(s.window.get(), -1, SDL_RENDERER_SOFTWARE));
            }
        }
        if (!s.renderer) {
            Log::Error(std::string("RenderDevice: cannot open the window: ") + SDL_GetError());
            s.window.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            s.videoStarted = false;
            return false;
        }
    }
    // Lets the alpha of untextured draws, such as FillRect, mix with what is already there.
    SDL_SetRenderDrawBlendMode(s.renderer.get(), SDL_BLENDMODE_BLEND);
    s.mode = mode;
    // Textures made for an earlier renderer can tell from the new number that they are stale.
    s.generation = ++s.generationCounter;
    s.clipping = false;
    s.clipStack.clear();
    return true;
}

void RenderDevice::Shutdown() {
    auto& s = State();
    // Device textures die with their renderer; the new generation tells every Texture not to free its own.
    s.generation = ++s.generationCounter;
    // The renderer goes before the window or surface it draws to, and all of them go before the
    // video subsystem quits.
    s.renderer.reset();
    s.window.reset();
    s.target.reset();
    s.lastFrame.reset();
    if (s.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s.videoStarted = false;
    }
    s.mode = RenderMode::None;
    s.noneSize = {};
    s.clipping = false;
    s.clipStack.clear();
    s.pointerDown = false;
    // Init runs Shutdown when the device is already up, so the wish to keep frames must be set
    // again after such a restart.
    s.keepLastFrame = false;
}

RenderMode RenderDevice::Mode() {
    return State().mode;
}

ScreenSize RenderDevice::Size() {
    auto& s = State();
    if (s.mode == RenderMode::Offscreen && s.target) return {s.target->w, s.target->h};
    if (s.mode == RenderMode::Window && s.renderer) {
        // Asked afresh on each call to follow resizes. On a high-density display the output has
        // more pixels than the window has units.
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(s.renderer.get(), &w, &h) == 0) return {w, h};
    }
    return s.noneSize;
}

SDL_Renderer* RenderDevice::Renderer() {
    return State().renderer.get();
}
SDL_Window* RenderDevice::Window() {
    return State().window.get();
}
uint64_t RenderDevice::Generation() {
    return State().generation;
}
int RenderDevice::DrawCallsThisFrame() {
    return State().drawCalls;
}

void RenderDevice::BeginFrame(Color clear) {
    auto& s = State();
    // Count and clip state are reset even without a renderer, so headless runs see the same
    // bookkeeping.
    s.drawCalls = 0;
    s.clipping = false;
    s.clipStack.clear();
    if (!s.renderer) return;
    // The renderer keeps its clip rectangle between frames, so the reset has to be passed on to
    // it.
    ApplyClip(s);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(s.renderer.get(), c.r, c.g, c.b, c.a);
    SDL_RenderClear(s.renderer.get());
}

void RenderDevice::EndFrame() {
    auto& s = State();
    if (!s.renderer) return;
    if (s.mode == RenderMode::Offscreen) {
        // SDL may still hold queued draw commands; flushing makes the target's pixels complete.
        SDL_RenderFlush(s.renderer.get());
        return;
    }
    // Taken before presenting, because the back buffer's contents are undefined afterwards. A
    // failed read leaves no copy, and SavePng then reads the renderer directly.
    if (s.keepLastFrame) s.lastFrame = ReadBack(s);
    SDL_RenderPresent(s.renderer.get());
}

void RenderDevice::SetKeepLastFrame(bool keep) {
    auto& s = State();
    s.keepLastFrame = keep;
    if (!keep) s.lastFrame.reset();
}

bool RenderDevice::SavePng(const std::string& path) {
    auto& s = State();
    if (!s.renderer) {
        Log::Error("RenderDevice: no frame to save to " + path + " without a renderer");
        return false;
    }
    if (s.mode == RenderMode::Offscreen) {
        // Draws issued since EndFrame may still be queued, so they are flushed into the surface
        // before it is written.
        SDL_RenderFlush(s.renderer.get());
        return Texture::WriteSurfacePng(s.target.get(), path);
    }
    if (s.keepLastFrame && s.lastFrame) return Texture::WriteSurfacePng(s.lastFrame.get(), path);
    SdlPtr<SDL_Surface> now = ReadBack(s);
    if (!now) {
        Log::Error("RenderDevice: no frame to save to " + path);
        return false;
    }
    return Texture::WriteSurfacePng(now.get(), path);
}

WindowEvents RenderDevice::PumpEvents() {
    WindowEvents out;
    auto& s = State();
    if (s.mode != RenderMode::Window || !s.window) return out;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(s.window.get(), &ww, &wh);
    SDL_GetRendererOutputSize(s.renderer.get(), &pw, &ph);
    // Mouse positions arrive in window units while draws use output pixels. A window 800 wide with
    // an output of 1600 gives a factor of 2, so x 100 becomes 200. A window side of 0 falls back
    // to 1.
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(ph) / wh : 1.0f;
    auto toPixels = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quitRequested = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    s.pointerDown = true;
                    out.pointer.push_back({PointerEvent::Kind::Down, toPixels(e.button.x, e.button.y), true});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    s.pointerDown = false;
                    out.pointer.push_back({PointerEvent::Kind::Up, toPixels(e.button.x, e.button.y), false});
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion events carry the left button's state as tracked by the two cases above,
                // so a drag shows as moves with the button down.
                out.pointer.push_back(
                    {PointerEvent::Kind::Move, toPixels(e.motion.x, e.motion.y), s.pointerDown});
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Losing focus and being minimised are separate events, so one user action may
                    // add true more than once.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.pause.push_back(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        out.pause.push_back(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return out;
}

void RenderDevice::DrawTexture(const Texture& texture, const std::optional<Rect>& src, Vec2 center,
                               Vec2 sizePx, float rotationDegCCW, Color tint, bool flipX, bool flipY) {
    auto& s = State();
    // Counted before any test, so the number does not depend on whether a renderer exists or the
    // arguments are drawable.
    ++s.drawCalls;
    if (!s.renderer || !Finite(center) || !Finite(sizePx) || !std::isfinite(rotationDegCCW)) return;
    if (!(sizePx.x > 0) || !(sizePx.y > 0)) return;
    SDL_Rect srcRect;
    // An empty source ends here, before a texture is prepared for it.
    if (!SourceRect(texture, src, srcRect)) return;
    SDL_Texture* t = texture.Prepare(sizePx);
    if (t == nullptr) return;
    // The raster may have grown for this very draw.
    if (!SourceRect(texture, src, srcRect)) return;
    SDL_Color c = ToSdl(tint);
    // Tint and alpha are settings of the texture that outlast the draw, so each draw sets them
    // again, white included.
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_FRect dst{center.x - sizePx.x / 2, center.y - sizePx.y / 2, sizePx.x, sizePx.y};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotationDegCCW == 0 && flip == 0) {
        SDL_RenderCopyF(s.renderer.get(), t, &srcRect, &dst);
    } else {
        // SDL turns clockwise for positive angles, hence the minus; the null pivot means the
        // middle of the destination.
        SDL_RenderCopyExF(s.renderer.get(), t, &srcRect, &dst, -rotationDegCCW, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void RenderDevice::DrawTextureFilled(const Texture& texture, const std::optional<Rect>& src, Vec2 center,
                                     Vec2 sizePx, float rotationDegCCW, Color tint, bool flipX, bool flipY,
                                     const ImageFill& fill) {
    // An amount that is not finite shows nothing.
    float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.0f, 1.0f) : 0.0f;
    if (amount >= 1.0f) {
        // DrawTexture counts this draw itself, so the counter is raised here only after this
        // branch.
        DrawTexture(texture, src, center, sizePx, rotationDegCCW, tint, flipX, flipY);
        return;
    }
    auto& s = State();
    ++s.drawCalls;
    if (amount <= 0.0f || !s.renderer || !Finite(center) || !Finite(sizePx) || !std::isfinite(rotationDegCCW))
        return;
    if (!(sizePx.x > 0) || !(sizePx.y > 0)) return;
    SDL_Texture* t = texture.Prepare(sizePx);
    SDL_Rect srcRect;
    if (t == nullptr || !SourceRect(texture, src, srcRect)) return;
    // The tint travels in the vertices here, so the texture's own modulation is set to neutral.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);

    bool fan = false;
    std::vector<Vec2> outline = FillOutline(fill, amount, fan);
    float rad = rotationDegCCW * kDeg2Rad;
    QuadMap map{center, sizePx, std::cos(rad), std::sin(rad)};
    float pw = static_cast<float>(texture.PixelWidth()), ph = static_cast<float>(texture.PixelHeight());
    SDL_Color c = ToSdl(tint);
    s.vertices.clear();
    s.indices.clear();
    for (Vec2 p : outline) {
        // Flipping changes only where the picture is sampled. The outline keeps its place on
        // screen, so a bar filling from the left still does so when mirrored.
        float u = flipX ? 1 - p.x : p.x, v = flipY ? 1 - p.y : p.y;
        Vec2 pos = map(p.x, p.y);
        // Texture coordinates are fractions of the whole raster: a source at 32 with width 32 in a
        // raster of 128 gives (32 + 0.5 * 32) / 128 = 0.375 at u = 0.5.
        SDL_FPoint tc{(static_cast<float>(srcRect.x) + u * static_cast<float>(srcRect.w)) / pw,
                      (static_cast<float>(srcRect.y) + v * static_cast<float>(srcRect.h)) / ph};
        s.vertices.push_back({{pos.x, pos.y}, c, tc});
    }
    int n = static_cast<int>(outline.size());
    if (fan) {
        // Each triangle joins the centre to two neighbouring edge points, so an outline of 5
        // points makes 3 triangles.
        for (int i = 1; i + 1 < n; ++i)
            s.indices.insert(s.indices.end(), {0, i, i + 1});
    } else {
        s.indices.insert(s.indices.end(), {0, 1, 2, 0, 2, 3});
    }
    SubmitGeometry(s, t);
}

void RenderDevice::DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color, bool roundCaps) {
    auto& s = State();
    if (!s.renderer || !std::isfinite(widthPx) || !(widthPx > 0)) {
        // Counted only on this early exit, since the overload called below counts the draw itself.
        ++s.drawCalls;
        return;
    }
    DrawPolyline(points, std::vector<float>(points.size(), widthPx), color, roundCaps);
}

void RenderDevice::DrawPolyline(const std::vector<Vec2>& points, const std::vector<float>& widthsPx,
                                Color color, bool roundCaps) {
    auto& s = State();
    ++s.drawCalls;
    if (!s.renderer) return;
    std::vector<Vec2> pts;
    std::vector<float> radii;
    pts.reserve(points.size());
    radii.reserve(points.size());
    float lastGood = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        float w = i < widthsPx.size() ? widthsPx[i] : lastGood;
        // Runs before a point can be skipped, so the width of a dropped point still carries on to
        // later ones. Widths 6, -1, 4 give radii 3, 3, 2.
        if (std::isfinite(w) && w >= 0) lastGood = w;
        Vec2 p = points[i];
        if (!Finite(p)) continue;
        // Points closer than 0.0001 pixels to the last kept one are merged, because a segment that
        // short has no reliable direction. The earlier point's radius stays.
        if (!pts.empty() && (p - pts.back()).SqrLength() < 1e-8f) continue;
        pts.push_back(p);
        radii.push_back(lastGood / 2);
    }
    if (pts.empty()) return;
    SDL_Color c = ToSdl(color);
    s.vertices.clear();
    s.indices.clear();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        float ra = radii[i], rb = radii[i + 1];
        if (!(ra > 0) && !(rb > 0)) continue;
        Vec2 d = (b - a).Normalized();
        // Perpendicular to the segment, so each end is widened by its own radius. From (0, 0)
        // radius 2 to (10, 0) radius 1 the corners are (0, 2), (10, 1), (10, -1) and (0, -2).
        Vec2 n{-d.y, d.x};
        int base = static_cast<int>(s.vertices.size());
        for (Vec2 q : {a + n * ra, b + n * rb, b - n * rb, a - n * ra})
            s.vertices.push_back({{q.x, q.y}, c, {0, 0}});
        s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        bool end = i == 0 || i + 1 == pts.size();
        // Inner points get a disc whatever roundCaps says, as it fills the wedge between two
        // segments. A lone point counts as an end, so it shows as a dot only with round caps.
        if ((!end || roundCaps) && radii[i] > 0) AppendDisc(s, pts[i], radii[i], c);
    }
    SubmitGeometry(s, nullptr);
}

void RenderDevice::FillRect(const Rect& rect, Color color) {
    auto& s = State();
    ++s.drawCalls;
    if (!s.renderer || !std::isfinite(rect.x) || !std::isfinite(rect.y) || !(rect.width > 0) ||
        !(rect.height > 0) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(s.renderer.get(), c.r, c.g, c.b, c.a);
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(s.renderer.get(), &r);
}

void RenderDevice::DrawFilledCircle(Vec2 center, float radiusPx, Color color) {
    auto& s = State();
    ++s.drawCalls;
    if (!s.renderer || !Finite(center) || !std::isfinite(radiusPx) || !(radiusPx > 0)) return;
    s.vertices.clear();
    s.indices.clear();
    AppendDisc(s, center, radiusPx, ToSdl(color));
    SubmitGeometry(s, nullptr);
}

void RenderDevice::DrawText(const TextLayout& layout, Vec2 topLeft, Color color) {
    auto& s = State();
    ++s.drawCalls;
    if (!s.renderer || !Finite(topLeft)) return;
    Text::Draw(layout, topLeft, color);
}

void RenderDevice::SetClip(const Rect& rect) {
    auto& s = State();
    // Leaves the stack alone, so a later PopClip still restores what the matching PushClip saved.
    s.clipping = true;
    s.clip = ToPixelRect(rect);
    ApplyClip(s);
}

void RenderDevice::ClearClip() {
    auto& s = State();
    s.clipping = false;
    ApplyClip(s);
}

void RenderDevice::PushClip(const Rect& rect) {
    auto& s = State();
    s.clipStack.push_back({s.clipping, s.clip});
    SDL_Rect r = ToPixelRect(rect);
    if (s.clipping) {
        SDL_Rect out{0, 0, 0, 0};
        // With no overlap, clipping stays on with an empty area, so a nested view outside its
        // parent does not become visible. With overlap, a clip of 0..100 and a push of 80..130
        // leave 80..100.
        if (!SDL_IntersectRect(&s.clip, &r, &out)) out = {r.x, r.y, 0, 0};
        r = out;
    }
    s.clipping = true;
    s.clip = r;
    ApplyClip(s);
}

void RenderDevice::PopClip() {
    auto& s = State();
    if (s.clipStack.empty()) {
        // A pop without a push turns clipping off, even one made by SetClip, so pushes and pops
        // need to be paired within a frame.
        s.clipping = false;
    } else {
        s.clipping = s.clipStack.back().first;
        s.clip = s.clipStack.back().second;
        s.clipStack.pop_back();
    }
    ApplyClip(s);
}

}  // namespace engine
