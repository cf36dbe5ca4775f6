/*
 * Isolates engine tests from one another: global engine state is reset on both sides of a test,
 * and in between the helpers step time in fixed frames.
 */
#include "support/EngineFixture.h"

#include <fstream>
#include <random>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Engine::ResetForTests();
}

void EngineTest::TearDown() {
    engine::Engine::ResetForTests();
    engine::Settings::ResetForTests();
    engine::Application::ResetForTests();
    // The root may point into the temp folder, so it moves back before that folder is deleted.
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    if (!temp_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temp_, ec);
    }
}

void EngineTest::RunFrames(int n) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Frame(1.0f / 90.0f);
}

void EngineTest::RunSeconds(double seconds) {
    // The small slack keeps rounding in the summed 1/90 s steps from costing an extra frame.
    double end = engine::Time::unscaledTime() + seconds - 1e-6;
    while (engine::Time::unscaledTime() < end)
        engine::Engine::Frame(1.0f / 90.0f);
}

const std::filesystem::path& EngineTest::TempDir() {
    // Created on first use; an empty path tells TearDown there is nothing to delete.
    if (temp_.empty()) {
        std::random_device rd;
        temp_ = std::filesystem::temp_directory_path() /
                ("penroad-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(temp_);
    }
    return temp_;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testsupport
