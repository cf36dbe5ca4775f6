#pragma once
// What the fuzz harnesses (tests/fuzz/*_fuzz.cpp) feed their bytes to, shared with the regression test that
// replays each seed and each past crash input in the normal suite (tests/game/fuzz_inputs_test.cpp). Every
// target takes any bytes; it must not crash, hang or leak, and it returns true when the input was taken as
// good (a seed from the shipped files must be).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Registry.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "game/UserData.h"
#include "platform/PlatformConfig.h"

namespace fuzz {

// A folder of this process's own, emptied for each input.
inline std::filesystem::path Fresh(const std::string& name) {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("penroad-fuzz-" + std::to_string(::getpid()));
    std::filesystem::path dir = root / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

inline void Put(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);  // no fsync: thousands of inputs a second
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void UseDataFolder(const std::filesystem::path& dir) {
    engine::AppConfig cfg;
    cfg.dataDir = dir.string();
    cfg.assetsDir = PENROAD_ASSETS_DIR;
    engine::Application::Configure(cfg);
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
}

// The saved record "UserData.json" as the game loads it at start.
inline bool Record(const uint8_t* data, size_t size) {
    auto dir = Fresh("record");
    UseDataFolder(dir);
    Put(dir / "UserData.json", data, size);
    UserData::ResetForTests();
    UserData::Instance();
    bool kept = engine::FileExists((dir / "UserData.json").string());  // not set aside
    UserData::ResetForTests();
    return kept;
}

// The settings store "settings.json".
inline bool SettingsStore(const uint8_t* data, size_t size) {
    auto dir = Fresh("settings");
    UseDataFolder(dir);
    Put(dir / "settings.json", data, size);
    engine::Settings::ResetForTests();
    engine::Settings::GetString("key");
    engine::Settings::SetInt("fuzz", 1);
    engine::Settings::Save();
    bool kept = !std::filesystem::exists(dir / "settings.json.corrupt");
    engine::Settings::ResetForTests();
    return kept;
}

// An --input replay file, JSON Lines of touches.
inline bool Replay(const uint8_t* data, size_t size) {
    auto dir = Fresh("input");
    Put(dir / "replay.jsonl", data, size);
    engine::LogCapture log;
    bool read = engine::Input::LoadReplay((dir / "replay.jsonl").string());
    engine::Input::ResetForTests();
    return read && log.Count(engine::LogLevel::Error, "Input replay") == 0;
}

// A template "T" in a store that also holds "U", which names "T" (so inputs can reach a cycle), and the
// shipped pictures.
inline bool Template(const uint8_t* data, size_t size) {
    static bool registered = [] {
        engine::RegisterPhysicsComponents(engine::Registry::Get());
        engine::RegisterRenderComponents(engine::Registry::Get());
        engine::RegisterUiComponents(engine::Registry::Get());
        RegisterGameComponents(engine::Registry::Get());
        return true;
    }();
    (void)registered;
    auto dir = Fresh("store");
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(PENROAD_ASSETS_DIR) / "sprites",
                                              dir / "sprites",
                                              ec);  // the shipped pictures, for templates that draw
    Put(dir / "T.json", data, size);
    const std::string u = R"({"name":"U","template":"T"})";
    Put(dir / "U.json", reinterpret_cast<const uint8_t*>(u.data()), u.size());
    engine::Engine::ResetForTests();
    engine::Resources::SetRoot(dir.string());
    bool built = engine::Resources::Instantiate("T") != nullptr;
    engine::Engine::ResetForTests();
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    return built;
}

// The --platform settings of the SDK stand-ins.
inline bool PlatformSettings(const uint8_t* data, size_t size) {
    auto tree = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tree) return false;
    platform::PlatformConfig config;
    return platform::ApplyConfig(*tree, config, "fuzz.json");
}

}  // namespace fuzz
