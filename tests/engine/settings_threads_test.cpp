/*
 * Runs four threads that set, read back and save settings at the same time, then drops the
 * in-memory store and checks that the file holds all 800 keys. Application getters are called
 * alongside, so their shared state is read concurrently too.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "engine/settings/Settings.h"
#include "support/TempDir.h"

namespace {

using engine::Application;
using engine::Settings;

// The store is meant for the main thread, but a stray call from a worker must not corrupt it.
PENROAD_GCC12_STRING_WARNINGS_OFF
TEST(SettingsThreads, ConcurrentUseKeepsEveryWrite) {
    testing_support::TempDir dir;
    Application::ResetForTests();
    engine::AppConfig config;
    config.dataDir = dir.path();
    Application::Configure(config);
    Settings::ResetForTests();

    constexpr int kThreads = 4;
    constexpr int kKeys = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // workers run.
        workers.emplace_back([t] {
            for (int i = 0; i < kKeys; ++i) {
                std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
                Settings::SetInt(key, i);
                EXPECT_EQ(Settings::GetInt(key, -1), i);
                // Saves fall at i = 0, 50, 100 and 150, so 16 whole-store writes overlap with the
                // other threads' changes.
                if (i % 50 == 0) Settings::Save();
                (void)Application::persistentDataPath();
                (void)Application::screenWidth();
            }
        });
    }
    for (auto& w : workers)
        w.join();
    Settings::Save();
    Settings::ResetForTests();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeys; ++i) {
            EXPECT_EQ(Settings::GetInt("t" + std::to_string(t) + "k" + std::to_string(i), -1), i);
        }
    }
    EXPECT_EQ(dir.List(), std::vector<std::string>{"settings.json"});
    Settings::ResetForTests();
    Application::ResetForTests();
}
PENROAD_GCC12_STRING_WARNINGS_ON

}  // namespace
