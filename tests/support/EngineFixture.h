#pragma once
// A fresh headless engine per test, with helpers to run frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Time.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs whole frames of 1/90 s.
    void RunFrames(int n);
    // Runs frames until `seconds` more of unscaled time have passed.
    void RunSeconds(double seconds);
    // A fresh folder for this test's files, removed afterwards.
    const std::filesystem::path& TempDir();

private:
    std::filesystem::path temp_;
};

// Writes `text` to `path`, creating folders.
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace testsupport
