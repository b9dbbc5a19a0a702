// The game binary as a person runs it: exit codes and what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

GameRun runGame(const std::string& args) {
    GameRun r;
    const std::string cmd = std::string(BROADSIDE_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Cli, HelpAndVersionSucceed) {
    const GameRun help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    const GameRun version = runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("broadside ", 0), 0u) << version.output;
}

TEST(Cli, BadOptionPrintsMessageAndUsage) {
    const GameRun r = runGame("--headless --frames lots");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames needs a whole number"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Usage:"), std::string::npos);
}

TEST(Cli, BareHeadlessRunStartsAndStops) {
    const GameRun r = runGame("--headless --frames 30");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 30 frames"), std::string::npos) << r.output;
}

TEST(Cli, UnknownSceneStopsWithItsName) {
    const GameRun r = runGame("--headless --scene Atlantis");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("'Atlantis'"), std::string::npos) << r.output;
}

}  // namespace
