/*
 * Drives the engine's pointer input one frame at a time and checks what a game would read from it.
 * Events are injected directly, handed over or queued as SDL events, or loaded from a replay file
 * of JSON lines. Step runs a frame and then samples the button flags and position; Record repeats
 * it and collects the frames of presses and releases. Expected frame numbers come from frame k
 * running at k/90 s, so an event lands in the first frame at or past its time. A press and a
 * release due together are spread over two frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/render/RenderDevice.h"
#include "support/EngineFixture.h"
#include "support/MediaFixtures.h"

using namespace engine;

namespace {

// Snapshot taken after a frame has run. `down` and `up` hold for the single frame of the change,
// while `held` stays true from the press frame until the frame before the release.
struct FrameState {
    int64_t frame;
    bool down, held, up;
    Vec2 position;
};

// Input keeps its state in statics, so the fixture resets it on both sides of a test; otherwise a
// pointer still held by one test would leak into the next.
class InputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::ResetForTests();
        // With pumping off, stray events of the real SDL queue cannot disturb a test.
        // ResetForTests is followed by this call wherever a test resets midway, so the two belong
        // together.
        Input::SetSdlPumping(false);
        Input::Install();
    }
    void TearDown() override {
        Input::ResetForTests();
        EngineTest::TearDown();
    }
    // The frame runs first and the state is read afterwards, so `frame` is the number of the frame
    // that produced the flags. Events injected before the call are therefore seen in its result.
    FrameState Step() {
        RunFrames(1);
        return {Time::frameCount(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                Input::GetMouseButtonUp(0), Input::mousePosition()};
    }
    // Frames (1-based) in which the pointer went down and up, over `frames` frames.
    void Record(int frames, std::vector<int64_t>& downs, std::vector<int64_t>& ups,
                std::vector<FrameState>* all = nullptr) {
        // Appends without clearing, so calling it twice with the same vectors accumulates; a test
        // that wants only the later frames clears them in between.
        for (int i = 0; i < frames; ++i) {
            FrameState s = Step();
            if (s.down) downs.push_back(s.frame);
            if (s.up) ups.push_back(s.frame);
            if (all) all->push_back(s);
        }
    }
    // The file name is fixed, so a second call in one test reuses the path of the first. Load a
    // replay before writing the next one.
    std::string WriteReplay(const std::string& text) {
        auto path = TempDir() / "touches.jsonl";
        testsupport::WriteFile(path, text);
        return path.string();
    }
};

TEST_F(InputTest, PressAndReleaseInOneFrameArePressThenReleaseInTwoFrames) {
    Input::InjectPointer(PointerEventType::Down, 100, 200);
    Input::InjectPointer(PointerEventType::Move, 110, 205);
    Input::InjectPointer(PointerEventType::Up, 120, 210);

    FrameState f1 = Step();
    EXPECT_TRUE(f1.down);
    EXPECT_TRUE(f1.held);
    EXPECT_FALSE(f1.up);
    // The move before the release belongs to the press frame.
    EXPECT_EQ(f1.position, (Vec2{110, 205}));
    // The touch view mirrors the pointer: one touch in phase Began on the press frame.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    FrameState f2 = Step();
    EXPECT_FALSE(f2.down);
    EXPECT_FALSE(f2.held);
    EXPECT_TRUE(f2.up);
    EXPECT_EQ(f2.position, (Vec2{120, 210}));
    // An ended touch is still listed during its release frame, so that a game can read the Ended
    // phase; the count drops to 0 one frame later.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    FrameState f3 = Step();
    EXPECT_FALSE(f3.down || f3.held || f3.up);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ReleaseThenPressInOneFrameKeepsTheirOrder) {
    Input::InjectPointer(PointerEventType::Down, 10, 10);
    Step();
    // The pointer is already held here, so the up is applied first and closes the frame. The new
    // press, with its position (50, 60), must not show before the next frame, or the release would
    // be lost.
    Input::InjectPointer(PointerEventType::Up, 10, 10);
    Input::InjectPointer(PointerEventType::Down, 50, 60);
    FrameState release = Step();
    EXPECT_TRUE(release.up);
    EXPECT_FALSE(release.held);
    EXPECT_EQ(release.position, (Vec2{10, 10}));
    FrameState press = Step();
    EXPECT_TRUE(press.down);
    EXPECT_TRUE(press.held);
    EXPECT_EQ(press.position, (Vec2{50, 60}));
}

TEST_F(InputTest, HeldPointerMovesWithDeltaAndOtherButtonsReadUp) {
    Input::InjectPointer(PointerEventType::Down, 10, 10);
    Step();
    Input::InjectPointer(PointerEventType::Move, 40, 30);
    FrameState f = Step();
    EXPECT_TRUE(f.held);
    EXPECT_FALSE(f.down);
    // The delta is the movement since the previous frame: (40, 30) minus (10, 10).
    EXPECT_EQ(Input::mouseDelta(), (Vec2{30, 20}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // No event is queued for this frame, which turns the touch from Moved to Stationary while it
    // stays held.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    // A second down while held and a stray up only move the pointer.
    Input::InjectPointer(PointerEventType::Down, 70, 70);
    f = Step();
    EXPECT_FALSE(f.down);
    EXPECT_TRUE(f.held);
    EXPECT_EQ(f.position, (Vec2{70, 70}));
}

TEST_F(InputTest, InstallTwiceStillSeesEachPressOnce) {
    // SetUp has already installed the system, so this is the second call.
    Input::Install();
    Input::InjectPointer(PointerEventType::Down, 1, 1);
    FrameState f = Step();
    // A second copy of the system would have cleared the press before anyone could see it.
    EXPECT_TRUE(f.down);
}

TEST_F(InputTest, NanPositionIsDroppedWithAWarning) {
    // The capture has to exist before the event is injected, so that the warning is caught whether
    // it is logged on injection or in the frame.
    LogCapture log;
    Input::InjectPointer(PointerEventType::Down, NAN, 5);
    EXPECT_FALSE(Step().down);
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(InputTest, ReplayAppliesEachEventInTheFirstFrameThatReachesItsTime) {
    // Frame k runs at k/90 s. Down and up at 0.5 s fall in one frame and must still be a press and a release.
    std::string path = WriteReplay(
        "{\"t\": 0.1, \"type\": \"down\", \"x\": 100, \"y\": 300}\n"
        "{\"t\": 0.2, \"type\": \"move\", \"x\": 150, \"y\": 320}\n"
        "{\"t\": 0.305, \"type\": \"up\", \"x\": 160, \"y\": 330}\n"
        "\n"
        "{\"t\": 0.5, \"type\": \"down\", \"x\": 500, \"y\": 600}\n"
        "{\"t\": 0.5, \"type\": \"up\", \"x\": 500, \"y\": 600}\n");
    ASSERT_TRUE(Input::LoadReplay(path));
    // The blank line in the middle is not counted as an event.
    EXPECT_EQ(Input::pendingReplayEvents(), 5u);

    std::vector<int64_t> downs, ups;
    std::vector<FrameState> frames;
    Record(60, downs, ups, &frames);
    // 0.1 s times 90 is frame 9, and 0.5 s times 90 is frame 45.
    EXPECT_EQ(downs, (std::vector<int64_t>{9, 45}));
    EXPECT_EQ(ups,
              (std::vector<int64_t>{28, 46}));  // 0.305 s: frame 28 (0.311 s); 45's release waits a frame
    // frames[i] is frame i + 1; frame 18 is the first at 0.2 s.
    ASSERT_EQ(frames[17].frame, 18);
    // Frame 17 runs at 0.189 s, before the move is due, so the pointer still stands where the
    // press put it.
    EXPECT_EQ(frames[16].position, (Vec2{100, 300}));
    EXPECT_EQ(frames[17].position, (Vec2{150, 320}));
    // Frames 10 to 27 lie strictly between the first press and its release, and the move in frame
    // 18 must not interrupt the hold.
    for (auto& f : frames)
        if (f.frame > 9 && f.frame < 28) {
            EXPECT_TRUE(f.held) << "frame " << f.frame;
        }
    EXPECT_EQ(Input::pendingReplayEvents(), 0u);
}

TEST_F(InputTest, ReplayKeepsGoingWhileTheGameHoldsTimeUnlessToldToUseScaledTime) {
    std::string path = WriteReplay("{\"t\": 0.1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n");
    // Set before loading, so the default replay clock runs its whole course with game time
    // stopped; the press still arrives in frame 9.
    Time::SetTimeScale(0);
    ASSERT_TRUE(Input::LoadReplay(path));
    std::vector<int64_t> downs, ups;
    Record(12, downs, ups);
    EXPECT_EQ(downs, (std::vector<int64_t>{9}));

    // Drops the first replay and its clock choice. Pumping has to be switched off again, and the
    // clock is chosen before the file is loaded.
    Input::ResetForTests();
    Input::SetSdlPumping(false);
    Input::SetReplayClock(ReplayClock::Scaled);
    path = WriteReplay(
        "{\"t\": 0.0, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"t\": 0.2, \"type\": \"up\", \"x\": 1, "
        "\"y\": 2}\n");
    ASSERT_TRUE(Input::LoadReplay(path));
    // `downs` still contains the 9 from the first half, which would spoil the count below.
    downs.clear();
    Record(30, downs, ups);
    EXPECT_EQ(downs.size(), 1u);                  // t 0 is due at once
    EXPECT_EQ(Input::pendingReplayEvents(), 1u);  // the scaled clock stands at 0
    Time::SetTimeScale(1);
    ups.clear();
    // With the scale back at 1 the scaled clock starts to move; the release at 0.2 s needs about
    // 18 frames, so 30 leave room.
    Record(30, downs, ups);
    EXPECT_EQ(ups.size(), 1u);
}

TEST_F(InputTest, ReplayHeldBehindASceneMarkerCountsFromThatScene) {
    // A run that starts in one scene and plays in another: touches after the marker wait for it.
    std::string path = WriteReplay(
        "{\"t\": 0.0, \"type\": \"move\", \"x\": 5, \"y\": 5}\n"
        "{\"scene\": \"Level\"}\n"
        "{\"t\": 0.1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n"
        "{\"t\": 0.2, \"type\": \"up\", \"x\": 1, \"y\": 2}\n");
    ASSERT_TRUE(Input::LoadReplay(path));
    std::vector<int64_t> downs, ups;
    // 45 frames are 0.5 s, well past both touch times, so only the marker can be holding them
    // back.
    Record(45, downs, ups);
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(Input::mousePosition(), (Vec2{5, 5}));  // lines before the marker still ran
    // The marker counts as a pending entry itself, next to the down and the up.
    EXPECT_EQ(Input::pendingReplayEvents(), 3u);

    World::Get().SetActiveScene(World::Get().CreateScene("Level", "", 1));
    const int64_t switched = Time::frameCount();
    Record(30, downs, ups);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    // Frame k runs at k/90 s: 0.1 s after the marker was seen is 9 frames on, give or take the marker's
    // frame.
    EXPECT_NEAR(static_cast<double>(downs[0] - switched), 10.0, 1.0);
    // 0.2 s is 18 frames, and the tolerance admits 18 to 20 to allow for the frame that notices
    // the scene.
    EXPECT_NEAR(static_cast<double>(ups[0] - switched), 19.0, 1.0);

    path = WriteReplay("{\"scene\": 3}\n{\"scene\": \"\"}\n");
    LogCapture logs;
    // A refused marker costs one error per line but does not fail the load; the replay simply ends
    // up with nothing queued.
    ASSERT_TRUE(Input::LoadReplay(path));
    EXPECT_EQ(Input::pendingReplayEvents(), 0u);
    EXPECT_EQ(logs.Count(LogLevel::Error, "must be a scene name"), 2);
}

// What the engine tells its systems of the application's pauses, with the frame it happened in.
class PauseProbe final : public System {
public:
    // Runs inside the frame, so the recorded number is that of the frame in which the engine
    // passed the change on.
    void OnApplicationPause(bool paused) override { seen.push_back({Time::frameCount(), paused}); }
    std::vector<std::pair<int64_t, bool>> seen;
};

TEST_F(InputTest, ReplayedPauseAndResumeLinesPauseTheAppInOrderWithTheTouches) {
    // The tap at 0.5 s takes two frames (45, 46); the pause due with it waits behind its release.
    std::string path = WriteReplay(
        "{\"t\": 0.2, \"type\": \"pause\"}\n"
        "{\"t\": 0.3, \"type\": \"resume\"}\n"
        "{\"t\": 0.5, \"type\": \"down\", \"x\": 500, \"y\": 600}\n"
        "{\"t\": 0.5, \"type\": \"up\", \"x\": 500, \"y\": 600}\n"
        "{\"t\": 0.5, \"type\": \"pause\"}\n"
        "{\"t\": 0.6, \"type\": \"pause\"}\n"  // already paused: nothing new to tell
        "{\"t\": 0.7, \"type\": \"resume\", \"x\": 1}\n");
    LogCapture log;
    ASSERT_TRUE(Input::LoadReplay(path));
    // Pause and resume lines need no position, and the extra "x" on the last line is tolerated.
    EXPECT_EQ(log.Count(LogLevel::Error, "Input replay"), 0);
    EXPECT_EQ(Input::pendingReplayEvents(), 7u);
    PauseProbe probe;
    // The engine is given a pointer to a local object, so the probe has to be removed before this
    // test returns.
    Engine::AddSystem(&probe);
    std::vector<int64_t> downs, ups;
    Record(70, downs, ups);
    Engine::RemoveSystem(&probe);
    EXPECT_EQ(downs, (std::vector<int64_t>{45}));
    EXPECT_EQ(ups, (std::vector<int64_t>{46}));
    // Frame k runs at k/90 s: 0.2 s is frame 18, 0.3 s frame 27, 0.7 s frame 63.
    EXPECT_EQ(probe.seen,
              (std::vector<std::pair<int64_t, bool>>{{18, true}, {27, false}, {46, true}, {63, false}}));
    EXPECT_EQ(Input::pendingReplayEvents(), 0u);
}

TEST_F(InputTest, BadReplayLinesAreReportedWithTheirNumberAndGoodLinesKept) {
    LogCapture log;
    std::string path = WriteReplay(
        "{\"t\": 0.0, \"type\": \"down\", \"x\": 1, \"y\": 2}\n"      // 1 good
        "{\"t\": 0.1, \"type\": \"down\"\n"                           // 2 broken JSON
        "{\"t\": 0.1, \"x\": 1, \"y\": 2}\n"                          // 3 no type
        "{\"t\": 0.1, \"type\": \"tap\", \"x\": 1, \"y\": 2}\n"       // 4 unknown type
        "{\"t\": -1, \"type\": \"move\", \"x\": 1, \"y\": 2}\n"       // 5 negative time
        "{\"t\": 0.1, \"type\": \"move\", \"x\": \"1\", \"y\": 2}\n"  // 6 text for a number
        "[1, 2, 3]\n"                                                 // 7 not an object
        "   \r\n"                                                     // 8 blank: skipped quietly
        "{\"t\": 0.2, \"type\": \"up\", \"x\": 3, \"y\": 4}\r\n");    // 9 good, CRLF
    ASSERT_TRUE(Input::LoadReplay(path));
    // Each bad line gives exactly one error, under its number in the file counted from 1. A bad
    // line neither stops the reading nor fails the load.
    for (int bad : {2, 3, 4, 5, 6, 7})
        EXPECT_EQ(log.Count(LogLevel::Error, "line " + std::to_string(bad) + ":"), 1) << "line " << bad;
    EXPECT_EQ(log.Count(LogLevel::Error, "line 1:"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "line 8:"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "line 9:"), 0);
    EXPECT_TRUE(log.Contains("\"type\" must be \"down\", \"move\" or \"up\""));
    EXPECT_EQ(Input::pendingReplayEvents(), 2u);

    std::vector<int64_t> downs, ups;
    Record(30, downs, ups);
    // An event at time 0 is already due when the first frame runs.
    EXPECT_EQ(downs, (std::vector<int64_t>{1}));
    EXPECT_EQ(ups, (std::vector<int64_t>{18}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{3, 4}));
}

TEST_F(InputTest, MissingReplayFileFailsWithAnErrorAndOutOfOrderTimeFollowsTheLineBefore) {
    {
        // The inner scope ends this capture before the next one starts, so the two never overlap.
        LogCapture log;
        EXPECT_FALSE(Input::LoadReplay((TempDir() / "none.jsonl").string()));
        EXPECT_EQ(log.Count(LogLevel::Error, "cannot read"), 1);
    }
    LogCapture log;
    std::string path = WriteReplay(
        "{\"t\": 0.3, \"type\": \"down\", \"x\": 1, \"y\": 2}\n"
        "{\"t\": 0.1, \"type\": \"up\", \"x\": 1, \"y\": 2}\n");
    ASSERT_TRUE(Input::LoadReplay(path));
    EXPECT_EQ(log.Count(LogLevel::Warning, "line 2:"), 1);
    std::vector<int64_t> downs, ups;
    Record(40, downs, ups);
    // The release is out of order and takes over the 0.3 s of the line before it. Both are then
    // due in frame 27, so the press goes first and the release waits until 28.
    EXPECT_EQ(downs, (std::vector<int64_t>{27}));
    EXPECT_EQ(ups, (std::vector<int64_t>{28}));
}

// Builds a zeroed mouse event. `which` names the mouse; SDL_TOUCH_MOUSEID there marks an event
// that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, so the tests
// expect them scaled by the screen size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, WindowEventsFeedTheSameQueue) {
    // Each case feeds its events before one frame and compares the result; position (0, 0) is what
    // a reset pointer reads when no event was accepted.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        bool down;
        Vec2 position;
    };
    // With a screen of 1080 by 1920, the finger at (0.5, 0.25) becomes (540, 480).
    std::vector<Case> cases = {
        {"left button", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40)}, true, {30, 40}},
        {"right button is not the pointer",
         {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40)},
         false,
         {0, 0}},
        {"mouse copy of a touch is ignored",
         {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40, SDL_TOUCH_MOUSEID)},
         false,
         {0, 0}},
        {"first finger in screen pixels", {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)}, true, {540, 480}},
        {"second finger is ignored",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
          Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)},
         true,
         {540, 480}},
    };
    for (auto& c : cases) {
        // Without the reset, finger 7 of one case would still be the tracked, held pointer in the
        // next.
        Input::ResetForTests();
        Input::SetSdlPumping(false);
        for (auto& e : c.events)
            Input::HandleSdlEvent(e);
        FrameState f = Step();
        EXPECT_EQ(f.down, c.down) << c.name;
        EXPECT_EQ(f.position, c.position) << c.name;
    }
    // The finger that went down is the one whose lift releases.
    Input::ResetForTests();
    Input::SetSdlPumping(false);
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f));
    Step();
    // Finger 4 never went down, so its lift must leave finger 3 holding the pointer.
    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 4, 0.1f, 0.1f));
    EXPECT_FALSE(Step().up);
    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 3, 0.2f, 0.1f));
    FrameState f = Step();
    EXPECT_TRUE(f.up);
    // The release also moves the pointer: 0.2 of 1080 is 216 and 0.1 of 1920 is 192.
    EXPECT_EQ(f.position, (Vec2{216, 192}));

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For this window event SDL puts the new width in data1 and the new height in data2.
    resize.window.data1 = 540;
    resize.window.data2 = 960;
    EXPECT_TRUE(Input::HandleSdlEvent(resize));
    EXPECT_EQ(Input::screenWidth(), 540);
    EXPECT_EQ(Input::screenHeight(), 960);
}

TEST_F(InputTest, PumpsWindowEventsWhileVideoRunsAndAQuitEndsTheRun) {
    // The last argument 0 keeps a driver that the environment has already chosen.
    ASSERT_EQ(SDL_setenv("SDL_VIDEODRIVER", "dummy", 0), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Switched on only once the video subsystem is up, because the events below travel through
    // SDL's own queue instead of HandleSdlEvent.
    Input::SetSdlPumping(true);
    SDL_Event e = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // One frame has to drain the whole queue: the press and the quit behind it both take effect.
    FrameState f = Step();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.position, (Vec2{12, 34}));
    EXPECT_TRUE(Engine::quitRequested());
}

TEST_F(InputTest, TheRenderDeviceWindowFeedsPointerQuitAndScreenSize) {
    testsupport::UseDummySdlDrivers();
    // An environment with another driver set would open a real window, so the test is skipped
    // there.
    if (std::string(SDL_getenv("SDL_VIDEODRIVER")) != "dummy") GTEST_SKIP() << "needs the dummy video driver";
    // SetUp left SDL pumping off and this test does not turn it on, so the events are expected to
    // arrive because the device has a window.
    ASSERT_TRUE(RenderDevice::Init(RenderMode::Window, 360, 640, "input"));
    SDL_Event e = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34);
    e.button.windowID = SDL_GetWindowID(RenderDevice::Window());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    FrameState f = Step();
    // Sizes are read before Shutdown, while the window they describe still exists.
    int w = Input::screenWidth(), h = Input::screenHeight();
    RenderDevice::Shutdown();
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.position, (Vec2{12, 34}));
    EXPECT_TRUE(Engine::quitRequested());
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);

    // An offscreen surface is the screen too.
    ASSERT_TRUE(RenderDevice::Init(RenderMode::Offscreen, 270, 480, "input"));
    // The offscreen size is checked after a further frame, not straight after Init.
    Step();
    EXPECT_EQ(Input::screenWidth(), 270);
    EXPECT_EQ(Input::screenHeight(), 480);
    RenderDevice::Shutdown();
}

TEST_F(InputTest, ScreenSizeRefusesNonsense) {
    LogCapture log;
    // One bad side refuses the whole call: the height of 100 is not taken either, and the size
    // stays at 1080 by 1920. Each refused call logs its own warning.
    Input::SetScreenSize(0, 100);
    Input::SetScreenSize(-5, -5);
    EXPECT_EQ(Input::screenWidth(), 1080);
    EXPECT_EQ(Input::screenHeight(), 1920);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ignored"), 2);
}

}  // namespace
