// A headless run asked to play an arena whose file is broken: it names the
// file, the field and the fault on standard error and stops with code 3.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/profile_fixtures.h"
#include "support/game_binary.h"

namespace {

using testing_game::GameRun;

GameRun runWithAssets(const std::string& assets, const std::string& args) {
    return testing_game::runShell("BROADSIDE_ASSETS='" + assets + "' " + testing_game::gameCommand(args) + " 2>&1");
}

TEST(HeadlessArena, ABrokenArenaFileStopsTheRunWithItsReason) {
    testing_files::TempFolder assets;
    std::filesystem::create_directories(assets / "arenas");
    testing_files::writeBytes(assets / "arenas/2.json", "{\"theme\": \"summer\", \"zone\": ");
    const GameRun r = runWithAssets(assets.path().string(), "--headless --scene 2 --seconds 5");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("broadside: arena 2 cannot be played: " + (assets / "arenas/2.json").string() +
                         ": not valid JSON: parse error at line 1"),
              std::string::npos)
        << r.out;
}

}  // namespace
