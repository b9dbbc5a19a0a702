#pragma once
// Runs the built game binary the way a person would from a shell, for tests
// of exit codes and printed output.
#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace testing_game {

struct GameRun {
    int exitCode = -1;  // -1 when the command could not start or did not exit normally
    std::string out;    // what it wrote to standard output
};

// The game binary followed by `args`.
inline std::string gameCommand(const std::string& args) { return std::string(BROADSIDE_BINARY) + " " + args; }

// Runs a shell command line and collects its standard output.
inline GameRun runShell(const std::string& commandLine) {
    GameRun r;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_game
