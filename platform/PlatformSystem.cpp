/*
 * Forwards the engine's input, pause and shutdown hooks to Platform through one shared system
 * object.
 */
#include "platform/PlatformSystem.h"

#include "platform/Platform.h"

namespace platform {
namespace {
// AddSystem and RemoveSystem must be given the same address, which this static provides.
PlatformSystem& Instance() {
    static PlatformSystem system;
    return system;
}
}  // namespace

void PlatformSystem::Install(const std::string& configPath, const std::string& tracePath, bool headless) {
    // Comes first so that the configuration is in place before the engine can call OnInput.
    Platform::InitFromOptions(configPath, tracePath, headless);
    engine::Engine::AddSystem(&Instance());
}

void PlatformSystem::Uninstall() { engine::Engine::RemoveSystem(&Instance()); }

void PlatformSystem::OnInput() { Platform::Update(); }

void PlatformSystem::OnApplicationPause(bool paused) { Platform::NotifyApplicationPause(paused); }

void PlatformSystem::OnShutdown() { Platform::Shutdown(); }

}  // namespace platform
