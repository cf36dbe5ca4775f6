// The committed scenes and level templates are exactly what their generator writes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// Runs `tool --out DIR` and compares every file it writes with the committed one; returns the file count.
int CompareWithGenerator(const std::string& tool) {
    testing_support::TempDir dir;
    std::string script = std::string(PENROAD_SOURCE_DIR) + "/tools/" + tool;
    std::string out = dir.path();
    std::vector<std::string> args{"python3", script, "--out", out};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tool;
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
    // The HUD, intro, win, fail, shop, cell, settings, canvas and event system templates and the coin flight.
    EXPECT_EQ(CompareWithGenerator("make_ui.py"), 10);
}

}  // namespace
