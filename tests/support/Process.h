#pragma once
// Test helper: runs a program as a child process and waits for its end.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

// Runs `args` (args[0] is the program: a path, or a name looked up in PATH) with this process's environment.
// Its exit status, or -1 when it could not be started or did not exit normally.
inline int RunProcess(std::vector<std::string> args) {
    if (args.empty()) return -1;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
