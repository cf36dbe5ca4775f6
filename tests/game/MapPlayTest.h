#pragma once
// The fixture of the tests that play maps through tools/solver/LevelPlay: a fresh LevelPlay in a work folder
// of its own for each test, and the engine state it touched reset afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LevelPlay.h"
#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/UserData.h"

namespace maptest {

class MapPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = std::filesystem::temp_directory_path() /
                ("penroad-maps-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        play_ = std::make_unique<levelplay::LevelPlay>(PENROAD_ASSETS_DIR, work_.string());
    }
    void TearDown() override {
        play_.reset();
        engine::Settings::ResetForTests();
        engine::Application::ResetForTests();
        engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
        std::error_code ec;
        std::filesystem::remove_all(work_, ec);
    }
    // The car and add-on a first start plays with.
    static levelplay::Attempt Default(int map) {
        Data d = UserData::Defaults();
        return levelplay::Attempt{map, d.currentCar, d.currentGas, false};
    }

    std::unique_ptr<levelplay::LevelPlay> play_;
    std::filesystem::path work_;
    static inline int counter_ = 0;
};

}  // namespace maptest
