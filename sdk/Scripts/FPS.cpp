#include "sdk/Scripts/FPS.h"

#include <cstdio>

#include "engine/core/Time.h"

namespace SDPackage {

std::string FPS::Format(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "FPS:%.2f", static_cast<double>(value));
    return buf;
}

void FPS::Start() {
    engine::DontDestroyOnLoad(&gameObject());
    timeRemaining = updateInterval;
    lastSample = engine::Time::realtimeSinceStartup();
}

void FPS::Update() {
    float now = engine::Time::realtimeSinceStartup();
    float frameTime = now - lastSample;
    lastSample = now;
    timeRemaining -= frameTime;
    // A frame of no measurable length (the one it starts in) is left out: 1/0 would poison the mean.
    if (frameTime > 0) {
        frames += 1;
        accumulated += 1.0f / frameTime;
    }
    if (timeRemaining <= 0) {
        fps = frames > 0 ? accumulated / frames : 0;
        accumulated = 0;
        frames = 0;
        timeRemaining = updateInterval;
    }
    if (fpsText) fpsText->SetText(Format(fps));
}

}  // namespace SDPackage
