#pragma once
// Frame clock. Scaled time stops at time scale 0; unscaled and real time keep going.
// In headless runs every frame is exactly 1/90 s of unscaled time, so "real" waits are deterministic too.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return delta_; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    // Time since start-up that ignores time scale; the frame clock's unscaled time.
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return fixedDelta_; }
    static void SetFixedDeltaTime(float step) {
        if (step > 0) fixedDelta_ = step;
    }
    static int64_t frameCount() { return frameCount_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Engine only: advance the clock by one frame of `unscaled` seconds.
    static void BeginFrame(float unscaled);
    // Engine only (and tests): back to the state at start-up.
    static void Reset();

private:
    static inline float delta_ = 0;
    static inline double time_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline float fixedDelta_ = 0.02f;
    static inline int64_t frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
};

}  // namespace engine
