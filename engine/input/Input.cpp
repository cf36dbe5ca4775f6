#include "engine/input/Input.h"

#include "engine/app/Frontend.h"

#include <SDL.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/object/World.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// An event is due when its time is within this of the clock (float clocks drift by far less per frame).
constexpr double kDueSlack = 1e-4;

class InputSystem final : public System {
public:
    void OnInput() override;
};

// What a queued or replayed line does to the application besides the pointer.
enum class AppChange { None, Pause, Resume };

struct Queued {
    PointerEventType type;
    Vec2 position;
    AppChange app = AppChange::None;
};

struct ReplayEvent {
    double t;
    PointerEventType type;
    Vec2 position;
    std::string scene;  // a marker: later times count from when this scene is active
    AppChange app = AppChange::None;
};

struct State {
    std::deque<Queued> queue;
    std::vector<ReplayEvent> replay;
    size_t replayNext = 0;
    double replayBase = 0;
    ReplayClock clock = ReplayClock::Unscaled;

    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
    Vec2 position;
    Vec2 delta;

    int screenW = 1080, screenH = 1920;
    bool sdlPumping = true;
    bool fingerActive = false;
    int64_t fingerId = 0;

    InputSystem system;
};

State& S() {
    static State* s = [] {
        // The input resets with the engine through a hook, so that the engine needs no knowledge of it.
        Engine::AddResetHook([] { Input::ResetForTests(); });
        return new State();
    }();
    return *s;
}

void Enqueue(PointerEventType type, Vec2 p) {
    S().queue.push_back({type, p});
}

// Window coordinates to drawable pixels (they differ on high-density screens).
Vec2 WindowToPixels(uint32_t windowId, int x, int y) {
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (SDL_Renderer* r = SDL_GetRenderer(w);
            r != nullptr && SDL_GetRendererOutputSize(r, &pw, &ph) == 0) {
            if (ww > 0) sx = static_cast<float>(pw) / static_cast<float>(ww);
            if (wh > 0) sy = static_cast<float>(ph) / static_cast<float>(wh);
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void TakeWindowSize(uint32_t windowId, int fallbackW, int fallbackH) {
    int w = fallbackW, h = fallbackH;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) {
        if (SDL_Renderer* r = SDL_GetRenderer(win); r != nullptr) SDL_GetRendererOutputSize(r, &w, &h);
    }
    if (w > 0 && h > 0) Input::SetScreenSize(w, h);
}

bool ParseType(const std::string& s, PointerEventType& out) {
    if (s == "down")
        out = PointerEventType::Down;
    else if (s == "move")
        out = PointerEventType::Move;
    else if (s == "up")
        out = PointerEventType::Up;
    else
        return false;
    return true;
}

// Reads one replay line; an empty reason means it is good.
std::string ParseReplayLine(const std::string& line, ReplayEvent& out) {
    std::string reason;
    auto parsed = ParseJson(line, &reason);
    if (!parsed) return "not valid JSON (" + reason + ")";
    const Json& j = *parsed;
    if (!j.is_object()) return "expected an object";
    if (auto scene = j.find("scene"); scene != j.end()) {
        if (!scene->is_string() || scene->get<std::string>().empty()) return "\"scene\" must be a scene name";
        out.scene = scene->get<std::string>();
        out.t = 0;
        return {};
    }
    auto number = [&](const char* key, double& v) -> std::string {
        auto it = j.find(key);
        if (it == j.end()) return std::string("missing \"") + key + "\"";
        if (!it->is_number()) return std::string("\"") + key + "\" must be a number";
        v = it->get<double>();
        if (!std::isfinite(v)) return std::string("\"") + key + "\" must be finite";
        return {};
    };
    double t = 0, x = 0, y = 0;
    if (auto e = number("t", t); !e.empty()) return e;
    if (t < 0) return "\"t\" must not be negative";
    auto type = j.find("type");
    if (type == j.end()) return "missing \"type\"";
    if (type->is_string() && (*type == "pause" || *type == "resume")) {
        // The app going to the background and coming back, as a focus loss or a restore of the window.
        out.app = *type == "pause" ? AppChange::Pause : AppChange::Resume;
        out.t = t;
        return {};
    }
    if (!type->is_string() || !ParseType(type->get<std::string>(), out.type))
        return "\"type\" must be \"down\", \"move\" or \"up\" for a touch, or \"pause\" or \"resume\"";
    if (auto e = number("x", x); !e.empty()) return e;
    if (auto e = number("y", y); !e.empty()) return e;
    if (std::fabs(x) > 1e7 || std::fabs(y) > 1e7) return "position out of range";
    out.t = t;
    out.position = {static_cast<float>(x), static_cast<float>(y)};
    return {};
}

double ReplayNow() {
    return S().clock == ReplayClock::Unscaled ? static_cast<double>(Time::unscaledTime())
                                              : Time::timeAsDouble();
}

}  // namespace

void InputSystem::OnInput() {
    auto& s = S();
    RenderMode mode = RenderDevice::Mode();
    if (mode != RenderMode::None) {
        // A window or an offscreen surface is the screen; without one the size set by the program stands.
        ScreenSize size = RenderDevice::Size();
        if (size.width > 0 && size.height > 0) {
            s.screenW = size.width;
            s.screenH = size.height;
        }
    }
    if (mode == RenderMode::Window) {
        // The front end pumps the window's queue once at the start of the frame; without it, we pump.
        // Pointer events come in drawable pixels.
        WindowEvents events = Frontend::running() ? Frontend::LastEvents() : RenderDevice::PumpEvents();
        if (events.quitRequested) Engine::Quit();
        for (const PointerEvent& p : events.pointer) {
            PointerEventType type = p.kind == PointerEvent::Kind::Down ? PointerEventType::Down
                                    : p.kind == PointerEvent::Kind::Up ? PointerEventType::Up
                                                                       : PointerEventType::Move;
            Input::InjectPointer(type, p.positionPx.x, p.positionPx.y);
        }
    } else if (s.sdlPumping && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT)
                Engine::Quit();
            else
                Input::HandleSdlEvent(e);
        }
    }
    Input::BeginFrame();
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().up;
}
Vec2 Input::mousePosition() {
    return S().position;
}
Vec2 Input::mouseDelta() {
    return S().delta;
}
int Input::touchCount() {
    return (S().held || S().up) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    auto& s = S();
    Touch t;
    t.position = s.position;
    t.deltaPosition = s.delta;
    if (index != 0 || touchCount() == 0) {
        Log::Warning("Input.GetTouch(" + std::to_string(index) + "): no such touch");
        return t;
    }
    if (s.down)
        t.phase = TouchPhase::Began;
    else if (s.up)
        t.phase = TouchPhase::Ended;
    else if (s.delta.x != 0 || s.delta.y != 0)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

void Input::Install() {
    Engine::AddSystem(&S().system);
}

void Input::InjectPointer(PointerEventType type, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log::Warning("Input: pointer event with a position that is not a number was dropped");
        return;
    }
    Enqueue(type, {x, y});
}

bool Input::LoadReplay(const std::string& path) {
    auto& s = S();
    std::error_code ec;
    std::ifstream in;
    // Only a regular file: a directory would read as empty and a FIFO would block the start.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        Log::Error("Input replay: cannot read '" + path + "', expected a file of JSON Lines touches");
        return false;
    }
    std::vector<ReplayEvent> events;
    std::string line;
    int number = 0, bad = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        ReplayEvent e{};
        std::string reason = ParseReplayLine(line, e);
        if (!reason.empty()) {
            ++bad;
            Log::Error("Input replay " + path + " line " + std::to_string(number) + ": " + reason);
            continue;
        }
        if (!e.scene.empty()) {
            events.push_back(e);
            last = 0;
            continue;
        }
        if (e.t < last) {
            // Kept in file order: it follows the line before it.
            Log::Warning("Input replay " + path + " line " + std::to_string(number) +
                         ": \"t\" goes back in time; applied after the line before");
            e.t = last;
        }
        last = e.t;
        events.push_back(e);
    }
    s.replay = std::move(events);
    s.replayNext = 0;
    s.replayBase = 0;
    Log::Info("Input replay " + path + ": " + std::to_string(s.replay.size()) + " events" +
              (bad > 0 ? ", " + std::to_string(bad) + " bad lines skipped" : std::string()));
    return true;
}

void Input::SetReplayClock(ReplayClock clock) {
    S().clock = clock;
}
ReplayClock Input::replayClock() {
    return S().clock;
}
size_t Input::pendingReplayEvents() {
    return S().replay.size() - S().replayNext;
}

void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Input: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                     " ignored");
        return;
    }
    S().screenW = width;
    S().screenH = height;
}
int Input::screenWidth() {
    return S().screenW;
}
int Input::screenHeight() {
    return S().screenH;
}

bool Input::HandleSdlEvent(const SDL_Event& e) {
    auto& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            Enqueue(e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                    WindowToPixels(e.button.windowID, e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Enqueue(PointerEventType::Move, WindowToPixels(e.motion.windowID, e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p{e.tfinger.x * static_cast<float>(s.screenW), e.tfinger.y * static_cast<float>(s.screenH)};
            if (e.type == SDL_FINGERDOWN) {
                if (s.fingerActive) return false;  // only the first touch drives the pointer
                s.fingerActive = true;
                s.fingerId = e.tfinger.fingerId;
                Enqueue(PointerEventType::Down, p);
                return true;
            }
            if (!s.fingerActive || e.tfinger.fingerId != s.fingerId) return false;
            if (e.type == SDL_FINGERUP) {
                s.fingerActive = false;
                Enqueue(PointerEventType::Up, p);
            } else {
                Enqueue(PointerEventType::Move, p);
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                TakeWindowSize(e.window.windowID, e.window.data1, e.window.data2);
                return true;
            }
            return false;
        default:
            return false;
    }
}

void Input::SetSdlPumping(bool on) {
    S().sdlPumping = on;
}

void Input::BeginFrame() {
    auto& s = S();
    s.down = false;
    s.up = false;
    Vec2 before = s.position;

    double now = ReplayNow();
    while (s.replayNext < s.replay.size()) {
        const auto& e = s.replay[s.replayNext];
        if (!e.scene.empty()) {
            if (World::Get().activeScene().name != e.scene) break;
            s.replayBase = now;
            ++s.replayNext;
            continue;
        }
        if (s.replayBase + e.t > now + kDueSlack) break;
        ++s.replayNext;
        s.queue.push_back({e.type, e.position, e.app});
    }

    // One press and one release at most per frame; a second change of state waits for the next frame, and
    // everything queued after it waits too, so the order of events is kept.
    while (!s.queue.empty()) {
        const Queued e = s.queue.front();
        if (e.app != AppChange::None) {
            // In line with the touches around it: a tap before the pause is seen before it.
            s.queue.pop_front();
            Engine::SetPaused(e.app == AppChange::Pause);
            continue;
        }
        if (e.type == PointerEventType::Down && !s.held) {
            if (s.down || s.up) break;
            s.held = true;
            s.down = true;
        } else if (e.type == PointerEventType::Up && s.held) {
            if (s.down || s.up) break;
            s.held = false;
            s.up = true;
        }
        // Moves, a second down while held and an up while not held only move the pointer.
        s.position = e.position;
        s.queue.pop_front();
    }
    s.delta = s.position - before;
}

void Input::ResetForTests() {
    auto& s = S();
    s.queue.clear();
    s.replay.clear();
    s.replayNext = 0;
    s.replayBase = 0;
    s.clock = ReplayClock::Unscaled;
    s.held = s.down = s.up = false;
    s.position = {};
    s.delta = {};
    s.screenW = 1080;
    s.screenH = 1920;
    s.sdlPumping = true;
    s.fingerActive = false;
    s.fingerId = 0;
}

}  // namespace engine
