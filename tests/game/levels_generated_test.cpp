// The committed scenes and level templates are exactly what their generator writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

// Runs `tool --out DIR` and compares every file it writes with the committed one; returns the file count.
int CompareWithGenerator(const std::string& tool) {
    testing_support::TempDir dir;
    std::string script = std::string(PENROAD_SOURCE_DIR) + "/tools/" + tool;
    std::string out = dir.path();
    EXPECT_EQ(testing_support::RunProcess({"python3", script, "--out", out}), 0) << tool;
    int files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        ++files;
        auto rel = std::filesystem::relative(e.path(), out);
        auto committed = engine::ReadFile(std::string(PENROAD_SOURCE_DIR) + "/assets/" + rel.string());
        auto fresh = engine::ReadFile(e.path().string());
        EXPECT_TRUE(committed) << rel << " is not committed";
        if (committed && fresh) {
            EXPECT_EQ(*committed, *fresh) << rel << " differs from tools/" << tool << "'s output";
        }
    }
    return files;
}

TEST(LevelsGeneratedTest, CommittedTemplatesMatchTheGenerator) {
    EXPECT_GE(CompareWithGenerator("make_levels.py"), 5 + 2);  // five maps and two scenes at least
}

TEST(LevelsGeneratedTest, CommittedUiTemplatesMatchTheGenerator) {
    // The HUD, intro, win, fail, shop, cell, settings, canvas and event system templates, the coin flight and
    // the save notice.
    EXPECT_EQ(CompareWithGenerator("make_ui.py"), 11);
}

}  // namespace
