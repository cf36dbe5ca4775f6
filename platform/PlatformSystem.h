#pragma once
// Drives the stand-ins from the frame loop: their clock advances once per frame, before anything reads them.
#include "engine/Engine.h"

namespace platform {

class PlatformSystem : public engine::System {
public:
    // Starts the stand-ins and adds the system to the engine (once).
    static void Install(const std::string& configPath, const std::string& tracePath, bool headless);
    static void Uninstall();

    void OnInput() override;
    void OnApplicationPause(bool paused) override;
    void OnShutdown() override;
};

}  // namespace platform
