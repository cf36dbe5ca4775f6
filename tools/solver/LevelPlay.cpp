/*
 * Plays levels of the real game without a player and reports how each attempt ended. A stroke is
 * turned into a replay of touch events, written to a file and fed to the engine's input, while the
 * game runs in fixed steps until a panel opens, the car falls, the world comes to rest or time
 * runs out. Every attempt first resets the engine and then opens the game scene, in that order.
 * Engine, input, ad layer and user record are process-wide, so attempts run one after another.
 * Seeded generators supply candidate strokes.
 */
#include "LevelPlay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "crosspromotion/CrossPromotionComponents.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Frontend.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Draw.h"
#include "engine/ui/Ui.h"
#include "game/Game/CameraController.h"
#include "game/Game/GameManager.h"
#include "game/Game/LevelInfo.h"
#include "game/Game/Line.h"
#include "game/Game/Person.h"
#include "game/GameComponents.h"
#include "game/Panel/EndPanel.h"
#include "game/Panel/FailPanel.h"
#include "game/Panel/LoadingPanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"
#include "platform/Platform.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/SdkComponents.h"
#include "vexaads/VexaAdsComponents.h"

namespace levelplay {

namespace {
constexpr int kScreenW = 1080, kScreenH = 1920;
// The step handed to every Frame call here; game time follows the number of frames, not the clock
// on the wall.
constexpr float kFrame = 1.0f / 90.0f;
// Finger speed while drawing (world units a second) and the replay's event spacing.
constexpr double kFingerSpeed = 3.0;
// At 3 units a second, one event every 0.025 s puts the moves at most 0.075 units apart.
constexpr double kMoveEvery = 1.0 / 40.0;
// How long the finger rests at the end of the stroke before it lifts.
constexpr double kHold = 0.3;
// The pen-clear check may hold a stroke back, and the game needs this long after the last touch to release.
constexpr double kReleaseSlack = 1.0;
// Countdown, the win panel's 2 s pause, and a margin.
constexpr double kAfterRelease = 25.0 + 2.0 + 1.0;
// A world whose bodies all move slower than this for this long has come to rest.
constexpr float kRestSpeed = 0.02f;
constexpr double kRestSeconds = 2.0;
// Looking through the whole scene is done every ninth frame only, which is every 0.1 s.
constexpr int kRestCheckFrames = 9;

// The orthographic size is half the visible height, so twice the size spread over the screen's
// pixel rows is the size of one pixel.
float UnitsPerPixel() {
    return 2 * CameraController::OrthographicSizeFor(kScreenW, kScreenH) / kScreenH;
}

// The lowest point of every collider of the map at start: a car below it has nothing left to land on.
float MapFloor(engine::Object& map) {
    float low = 0;
    bool any = false;
    for (auto* c : map.GetComponentsInChildren<engine::Collider2D>()) {
        if (c->isTrigger() && c->gameObject().layer() == 0) continue;  // the drawable surface
        engine::Rect b = c->bounds();
        // The first collider sets the value outright, so a map lying wholly above 0 is not
        // reported as reaching down to 0.
        low = any ? std::min(low, b.y) : b.y;
        any = true;
    }
    return any ? low : -10.0f;
}
// The time of a replay's last touch.
double LastTouch(const std::string& replayFile) {
    // Stays 0 when the file cannot be opened or no row has a time. Rows that do not parse are
    // skipped without an exception, and taking the maximum makes the order of rows irrelevant.
    double last = 0;
    std::ifstream in(replayFile);
    std::string row;
    while (std::getline(in, row)) {
        auto j = nlohmann::json::parse(row, nullptr, false);
        if (!j.is_discarded() && j.contains("t") && j["t"].is_number())
            last = std::max(last, j["t"].get<double>());
    }
    return last;
}
}  // namespace

const char* VerdictName(Verdict v) {
    switch (v) {
        case Verdict::Won:
            return "won";
        case Verdict::Lost:
            return "lost";
        case Verdict::Fell:
            return "fell";
        case Verdict::Resting:
            return "resting";
        case Verdict::NotDrawn:
            return "not drawn";
    }
    return "?";
}

// The world's origin lies at the middle of the screen, pixel (540, 960). Screen y grows downwards,
// hence the minus.
engine::Vec2 WorldToScreen(engine::Vec2 w) {
    float upp = UnitsPerPixel();
    return {kScreenW / 2.0f + w.x / upp, kScreenH / 2.0f - w.y / upp};
}

// Writes one JSON object per line: a down at the first point, evenly timed moves along every
// segment and an up at the last position. A stroke without points gives an empty text.
std::string StrokeReplay(const Stroke& stroke, double start) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    auto line = [&](double t, const char* type, engine::Vec2 w) {
        engine::Vec2 s = WorldToScreen(w);
        // Three decimals keep the 0.025 s steps exact, and a tenth of a pixel is enough for
        // positions. The precision sticks to the stream, so it is set again for each part.
        out.precision(3);
        out << "{\"t\": " << t << ", \"type\": \"" << type << "\", ";
        out.precision(1);
        out << "\"x\": " << s.x << ", \"y\": " << s.y << "}\n";
    };
    if (stroke.points.empty()) return "";
    const auto& p = stroke.points;
    line(start, "down", p.front());
    double t = start;
    engine::Vec2 last = p.front();
    for (size_t i = 1; i < p.size(); ++i) {
        double len = engine::Vec2::Distance(p[i - 1], p[i]);
        // A segment 1 unit long takes 1 / 3 s, or 13.3 intervals, and so gets 14 moves. Two equal
        // points still give one move, which keeps the division below valid.
        int moves = std::max(1, static_cast<int>(std::ceil(len / kFingerSpeed / kMoveEvery)));
        for (int k = 1; k <= moves; ++k) {
            last = engine::Vec2::Lerp(p[i - 1], p[i], static_cast<float>(k) / moves);
            t += kMoveEvery;
            line(t, "move", last);
        }
    }
    line(t + kHold, "up", last);
    return out.str();
}

// A tiny corner, 0.14 units along each leg, drawn above and to the left of the area the generated
// strokes are clamped to.
Stroke NothingStroke() {
    return Stroke{{{-2.98f, 3.3f}, {-2.84f, 3.3f}, {-2.84f, 3.44f}}};
}

std::vector<Stroke> RandomStrokes(int count, uint32_t seed) {
    // A small generator of our own: the same numbers with every compiler and library.
    uint64_t state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    auto next = [&state] {
        // Unsigned overflow wraps by definition and is part of the generator. The result uses 24
        // bits from the upper part of the state, which a float holds exactly, so it lies from 0 up
        // to but not including 1.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>((state >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
    // Strokes a player might try: mostly gentle slopes near the road, some steep ones and some higher up.
    std::vector<Stroke> out;
    for (int i = 0; i < count; ++i) {
        // All strokes share one sequence of draws: adding or removing a draw changes every stroke
        // after it for the same seed.
        bool steep = next() < 0.25f;
        engine::Vec2 a{in(-2.6f, 2.6f), steep ? in(-1.6f, 1.6f) : in(-1.4f, 0.8f)};
        // Adding half a turn reverses the direction, so gentle strokes run both left and right
        // with the same slopes.
        float angle = steep ? in(-3.14159f, 3.14159f) : in(-0.7f, 0.7f) + (next() < 0.5f ? 3.14159f : 0.0f);
        float len = in(0.6f, 2.8f);
        engine::Vec2 dir{std::cos(angle), std::sin(angle)};
        engine::Vec2 b = a + dir * len;
        // Only the end needs clamping, as the start is drawn from a range inside these limits.
        b.x = std::clamp(b.x, -2.9f, 2.9f);
        b.y = std::clamp(b.y, -2.2f, 2.2f);
        Stroke s;
        s.points.push_back(a);
        if (next() < 0.4f) {
            // The middle point is moved at right angles to the stroke by at most 0.35 units, which
            // gives a slight bend.
            engine::Vec2 mid = (a + b) * 0.5f + engine::Vec2{-dir.y, dir.x} * in(-0.35f, 0.35f);
            s.points.push_back(mid);
        }
        s.points.push_back(b);
        out.push_back(s);
    }
    return out;
}

const char* StrokeShapeName(StrokeShape shape) {
    switch (shape) {
        case StrokeShape::Line:
            return "line";
        case StrokeShape::Bend:
            return "bend";
        case StrokeShape::Arc:
            return "arc";
        case StrokeShape::Zigzag:
            return "zigzag";
    }
    return "?";
}

std::vector<Stroke> ShapedStrokes(int count, uint32_t seed) {
    uint64_t state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>((state >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
    auto clampSky = [](engine::Vec2 p) {
        return engine::Vec2{std::clamp(p.x, -2.9f, 2.9f), std::clamp(p.y, -2.2f, 2.2f)};
    };
    std::vector<Stroke> out;
    for (int i = 0; i < count; ++i) {
        // Shapes are taken in turn, so any run of strokes holds them in nearly equal numbers
        // whatever the seed.
        auto shape = static_cast<StrokeShape>(i % kStrokeShapes);
        // Most players draw across the road, near it; some anywhere, at any angle.
        bool gentle = next() < 0.7f;
        engine::Vec2 a{in(-2.7f, 2.7f), gentle ? in(-1.5f, 1.0f) : in(-1.8f, 1.8f)};
        float angle = gentle ? in(-0.6f, 0.6f) + (next() < 0.5f ? 3.14159f : 0.0f) : in(-3.14159f, 3.14159f);
        float len = in(0.6f, 3.2f);
        engine::Vec2 dir{std::cos(angle), std::sin(angle)};
        // The direction turned by a quarter, used to push points off the straight line.
        engine::Vec2 side{-dir.y, dir.x};
        Stroke s;
        switch (shape) {
            case StrokeShape::Line:
                s.points = {a, a + dir * len};
                break;
            case StrokeShape::Bend:
                s.points = {a, a + dir * (len * 0.5f) + side * in(-0.8f, 0.8f), a + dir * len};
                break;
            case StrokeShape::Arc: {
                float sag = in(-0.9f, 0.9f);
                for (int k = 0; k <= 6; ++k) {
                    float t = k / 6.0f;
                    // The factor 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so the arc starts
                    // and ends on the straight line and sag is its greatest distance from it.
                    s.points.push_back(a + dir * (len * t) + side * (sag * 4.0f * t * (1.0f - t)));
                }
                break;
            }
            case StrokeShape::Zigzag: {
                float amp = in(0.2f, 0.6f);
                // Five points, of which the second and fourth are pushed aside by amp, all to the
                // same side.
                for (int k = 0; k <= 4; ++k)
                    s.points.push_back(a + dir * (len * k / 4.0f) + side * (k % 2 ? amp : 0.0f));
                break;
            }
        }
        // Each point is clamped by itself, so a shape that reaches past the limits is flattened
        // along them.
        for (auto& p : s.points)
            p = clampSky(p);
        out.push_back(s);
    }
    return out;
}

LevelPlay::LevelPlay(std::string assetsDir, std::string workDir)
    : assets_(std::move(assetsDir)), work_(std::move(workDir)) {
    // Replay files and the data directory are placed below this one, so it must exist before the
    // first attempt.
    std::filesystem::create_directories(work_);
    // The registry is process-wide and may be filled already. The ad layer is checked by itself
    // because a program can have registered the game's components without it.
    auto& registry = engine::Registry::Get();
    // The panels' rewarded buttons carry the ad layer's self-check.
    if (registry.Find("RewardedAdsButtonSelfCheck") == nullptr) SDPackage::RegisterComponents(registry);
    if (registry.Find("GameManager") != nullptr) return;  // a test program registered them already
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    CrossPromotion::RegisterComponents(registry);
    RegisterGameComponents(registry);
    VexaAds::RegisterComponents(registry);
}

// Puts the process-wide state back, so whatever runs after this object does not meet the last
// attempt's scene, callbacks or record.
LevelPlay::~LevelPlay() {
    engine::Engine::ResetForTests();
    SDPackage::AdsLogic::ResetForTests();
    SDPackage::ThreadedCallback::ResetForTests();
    SDPackage::AdsInfoBase::ResetForTests();
    platform::Platform::ResetForTests();
    UserData::ResetForTests();
    EventCenter::GetInstance()->Clear();
}

// Maps are counted from 0 up to the first missing number: with 0, 1 and 3 present the result is 2.
// The asset root is set here because no attempt need have run before.
int LevelPlay::MapCount() const {
    engine::Resources::SetRoot(assets_);
    int n = 0;
    while (engine::Resources::TemplateExists("models/maps/" + std::to_string(n)))
        ++n;
    return n;
}

// Brings every process-wide part of the game to a known start. The reset comes first, since
// physics, layers, input and configuration are then installed anew on the emptied engine.
void LevelPlay::FreshEngine(const Attempt& attempt) {
    engine::Engine::ResetForTests();
    // The scene's start-up calls the ad layer and the SDK stand-ins: nothing of an earlier attempt may
    // still be due.
    SDPackage::AdsLogic::ResetForTests();
    SDPackage::ThreadedCallback::ResetForTests();
    SDPackage::AdsInfoBase::ResetForTests();
    platform::Platform::ResetForTests();
    engine::Input::ResetForTests();
    engine::Haptics::ResetForTests();
    engine::Audio::ClearPlayed();
    EventCenter::GetInstance()->Clear();
    GameServices::Set(nullptr);
    engine::Physics2D::Install();
    SetupGameLayers();
    engine::Input::Install();
    engine::Input::SetScreenSize(kScreenW, kScreenH);
    engine::AppConfig cfg;
    cfg.dataDir = work_ + "/data";
    cfg.screenWidth = kScreenW;
    cfg.screenHeight = kScreenH;
    engine::Application::Configure(cfg);
    engine::Resources::SetRoot(assets_);
    // The record lives in memory only: nothing of an attempt reaches the next one.
    std::filesystem::remove(work_ + "/data/UserData.json");
    // The saved file is already gone when Instance is next called, so no earlier record can be
    // read back from it.
    UserData::ResetForTests();
    Data& d = UserData::Instance().data;
    // Maps are numbered from 0 and levels from 1: map 0 is level 1.
    d.currentLevel = attempt.map + 1;
    d.currentCar = attempt.car;
    d.currentGas = attempt.gas;
    // The order matters: OpenGameScene loads by index, and index 1 has to be the game scene.
    engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/GameScene"});
}

void LevelPlay::OpenGameScene() {
    engine::SceneManager::LoadScene(1);
    engine::Engine::Frame(kFrame);  // the load at the end of the first frame
    engine::Engine::Frame(kFrame);  // the starts in the second
    // The intro bar only delays the first level: end it as a player who waited would see it end.
    if (auto* intro = engine::FindObjectOfType<LoadingPanel>()) {
        intro->Finish();
        engine::Engine::Frame(kFrame);
    }
}

// Runs the attempt with a headless frontend that writes a screenshot. False when the frontend does
// not start, the replay cannot be loaded or there is no picture at the end.
bool LevelPlay::Picture(const Attempt& attempt, const std::string& replayFile, const std::string& png) {
    FreshEngine(attempt);
    engine::FrontendOptions front;
    front.headless = true;
    front.width = kScreenW;
    front.height = kScreenH;
    front.screenshotFile = png;
    if (!engine::Frontend::Start(front)) return false;
    engine::RenderSystem::AddOverlay(100, [] { engine::ui::DrawCanvases(); });
    OpenGameScene();
    // Without a replay the scene gets 0.4 s to settle before the picture.
    double until = 0.4;
    if (!replayFile.empty()) {
        if (!engine::Input::LoadReplay(replayFile)) {
            // The frontend is running by now, so this way out must stop it as well.
            engine::Frontend::Stop();
            return false;
        }
        // Ends just under two frames before the last touch event, while the finger is still down
        // and the stroke is still being drawn.
        until = LastTouch(replayFile) - 0.02;
    }
    while (engine::Time::unscaledTime() < until)
        engine::Engine::Frame(kFrame);
    engine::Frontend::Stop();
    return std::filesystem::exists(png);
}

// Hands the built map to look without playing it. The object belongs to the scene and goes with
// the next reset, so look must not keep the reference.
bool LevelPlay::Inspect(const Attempt& attempt, const std::function<void(engine::Object&)>& look) {
    FreshEngine(attempt);
    OpenGameScene();
    auto* gm = GameManager::GetInstance();
    if (gm == nullptr || !gm->currentLevel) return false;
    look(*gm->currentLevel);
    return true;
}

// Works in two stages: frames run until the game accepts the stroke, then until a verdict. The
// returns before the second stage leave the verdict at NotDrawn.
Outcome LevelPlay::PlayReplay(const Attempt& attempt, const std::string& replayFile) {
    FreshEngine(attempt);
    OpenGameScene();
    Outcome out;
    auto* gm = GameManager::GetInstance();
    auto* line = engine::FindObjectOfType<Line>();
    if (gm == nullptr || line == nullptr || !gm->currentLevel || !gm->levelInfo) {
        engine::Log::Error("LevelPlay: the game scene did not build map " + std::to_string(attempt.map));
        return out;
    }
    out.flagCount = static_cast<int>(gm->levelInfo->flags.size());
    if (gm->currentCar) out.bestX = gm->currentCar->transform().position().x;
    // One unit below the lowest collider, so a car still touching the lowest ground is not taken
    // for fallen.
    float floor = MapFloor(*gm->currentLevel) - 1.0f;
    if (!engine::Input::LoadReplay(replayFile)) return out;
    double lastTouch = LastTouch(replayFile);
    // canDrawLine turns false once the stroke has been released into the world. Touch times are
    // compared with unscaled time, the clock that the replay's end is measured on here.
    while (line->canDrawLine && engine::Time::unscaledTime() < lastTouch + kReleaseSlack)
        engine::Engine::Frame(kFrame);
    if (line->canDrawLine) return out;
    double released = engine::Time::timeAsDouble();
    auto* end = EndPanel::GetInstance();
    auto* fail = FailPanel::GetInstance();
    int sinceCheck = 0;
    double restingSince = -1;
    while (engine::Time::timeAsDouble() < released + kAfterRelease) {
        engine::Engine::Frame(kFrame);
        // The furthest x is kept even if the car rolls back later; a car that has been switched
        // off no longer counts.
        if (gm->currentCar && gm->currentCar->activeSelf())
            out.bestX = std::max(out.bestX, gm->currentCar->transform().position().x);
        // The win panel is looked at first, so a win stands if both panels have been shown.
        if (end != nullptr && end->showCount > 0) {
            out.verdict = Verdict::Won;
            break;
        }
        if (fail != nullptr && fail->showCount > 0) {
            out.verdict = Verdict::Lost;
            break;
        }
        // Without stopEarly only a panel or the deadline ends the run, and neither Fell nor
        // Resting can come out.
        if (!attempt.stopEarly) continue;
        if (gm->currentCar && gm->currentCar->activeSelf() &&
            gm->currentCar->transform().position().y < floor) {
            out.verdict = Verdict::Fell;
            break;
        }
        // At rest: no body moves (kinematic platforms included), no bystander is falling, no win is pending.
        // Nothing in the game sets a resting world moving again, so the countdown would end it.
        if (++sinceCheck >= kRestCheckFrames) {
            sinceCheck = 0;
            // A success already reached counts as movement, so a still world is not called resting
            // while the win panel is due.
            bool moving = gm->isSccuess;
            for (auto* rb : engine::FindObjectsOfType<engine::Rigidbody2D>())
                if (rb->simulated() && rb->bodyType() != engine::RigidbodyType2D::Static &&
                    rb->velocity().Length() > kRestSpeed)
                    moving = true;
            for (auto* p : engine::FindObjectsOfType<Person>())
                if (p->isEnter) moving = true;
            // -1 means something moved at the latest check. The first still check stores its time
            // and later ones keep it, so the verdict needs 2 s of still checks in a row.
            restingSince = moving ? -1 : (restingSince < 0 ? engine::Time::timeAsDouble() : restingSince);
            if (restingSince >= 0 && engine::Time::timeAsDouble() - restingSince >= kRestSeconds) {
                out.verdict = Verdict::Resting;
                break;
            }
        }
    }
    if (out.verdict == Verdict::NotDrawn) out.verdict = Verdict::Lost;  // no panel: counts as not won
    out.seconds = engine::Time::timeAsDouble() - released;
    out.coins = gm->collectCoinNum;
    // The level may have gone by the end of the run, so it is tested again although it was there
    // at the start.
    if (gm->levelInfo)
        for (auto& f : gm->levelInfo->flags)
            if (f && f->isFinished) ++out.flagsPassed;
    if (gm->currentCar) out.carX = gm->currentCar->transform().position().x;
    return out;
}

Outcome LevelPlay::PlayStroke(const Attempt& attempt, const Stroke& stroke) {
    return PlayReplayText(attempt, StrokeReplay(stroke));
}

Outcome LevelPlay::PlayReplayText(const Attempt& attempt, const std::string& replay) {
    // Four file names are used in turn, so the directory does not fill up over many strokes while
    // the latest few stay available.
    std::string path = work_ + "/stroke" + std::to_string(strokes_++ % 4) + ".jsonl";
    {
        // The inner block closes the file, and so flushes it, before PlayReplay opens it for
        // reading.
        std::ofstream f(path, std::ios::trunc);
        f << replay;
    }
    return PlayReplay(attempt, path);
}

}  // namespace levelplay
