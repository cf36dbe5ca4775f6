/*
 * BeginFrame adds one frame's step to the running totals, and Reset restores the start values.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaled) {
    if (!(unscaled >= 0)) unscaled = 0;  // also catches NaN
    unscaledDelta_ = unscaled;
    unscaledTime_ += unscaled;
    // At scale 0.5 a 0.02 s frame advances scaled time by 0.01 s.
    delta_ = unscaled * timeScale_;
    time_ += delta_;
    ++frameCount_;
}

void Time::Reset() {
    delta_ = 0;
    time_ = 0;
    unscaledDelta_ = 0;
    unscaledTime_ = 0;
    timeScale_ = 1;
    fixedDelta_ = 0.02f;
    frameCount_ = 0;
    targetFrameRate_ = -1;
}

}  // namespace engine
