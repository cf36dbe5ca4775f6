#pragma once
// Test helpers for runs of the executable against loopback servers: a resource store that is the shipped
// one with a few files replaced, and the run itself with the dummy SDL drivers.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/Process.h"

namespace testing_support {

// Makes `dir` a copy of assets/ in which every path of `replaced` (relative, "/"-separated) holds the given
// text; everything else is a link to the shipped file or folder.
inline void MakeAppAssets(const std::filesystem::path& dir,
                          const std::map<std::string, std::string>& replaced,
                          const std::filesystem::path& from = PENROAD_ASSETS_DIR,
                          const std::string& prefix = "") {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(from)) {
        std::string rel = prefix + entry.path().filename().string();
        if (auto it = replaced.find(rel); it != replaced.end()) {
            std::ofstream(dir / entry.path().filename(), std::ios::binary) << it->second;
            continue;
        }
        bool holdsReplaced = false;
        for (const auto& [path, text] : replaced)
            holdsReplaced = holdsReplaced || path.rfind(rel + "/", 0) == 0;
        if (holdsReplaced)
            MakeAppAssets(dir / entry.path().filename(), replaced, entry.path(), rel + "/");
        else
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
}

// Runs build/app/penroad with `args`; its exit status.
inline int RunApp(const std::vector<std::string>& args) {
    std::vector<std::string> all{std::string(PENROAD_BINARY_DIR) + "/app/penroad"};
    all.insert(all.end(), args.begin(), args.end());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return RunProcess(std::move(all));
}

}  // namespace testing_support
