// A headless run asked to play an arena whose file is broken: it names the
// file, the field and the fault on standard error and stops with code 3.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "platform/store/profile_fixtures.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

GameRun runWithAssets(const std::string& assets, const std::string& args) {
    GameRun r;
    const std::string cmd = "BROADSIDE_ASSETS='" + assets + "' " + BROADSIDE_BINARY + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HeadlessArena, ABrokenArenaFileStopsTheRunWithItsReason) {
    testing_files::TempFolder assets;
    std::filesystem::create_directories(assets / "arenas");
    testing_files::writeBytes(assets / "arenas/2.json", "{\"theme\": \"summer\", \"zone\": ");
    const GameRun r = runWithAssets(assets.path().string(), "--headless --scene 2 --seconds 5");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("broadside: arena 2 cannot be played: " + (assets / "arenas/2.json").string() +
                            ": not valid JSON: parse error at line 1"),
              std::string::npos)
        << r.output;
}

}  // namespace
