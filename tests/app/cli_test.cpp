// The game binary as a person runs it: exit codes and what it prints.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/profile_fixtures.h"
#include "support/game_binary.h"

namespace {

using testing_game::GameRun;

// Standard output and standard error together.
GameRun runGame(const std::string& args) { return testing_game::runShell(testing_game::gameCommand(args) + " 2>&1"); }

TEST(Cli, HelpAndVersionSucceed) {
    const GameRun help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    const GameRun version = runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(version.out.rfind("broadside ", 0), 0u) << version.out;
}

// A database of another program in the profile's place is told by the game's
// own name, and left as it was.
TEST(Cli, AForeignDatabaseIsToldByTheGamesName) {
    testing_files::TempFolder folder;
    const auto path = folder / "profile.sqlite";
    // SQLite keeps application_id in the file's header; a nonzero id that is not the game's marks
    // the file as belonging to another program.
    testing_files::runSql(path, "PRAGMA application_id = 7; CREATE TABLE t (x);");
    const GameRun r = runGame("profile --profile " + path.string() + " dump");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("it is a database of some other program, not a Broadside profile"), std::string::npos)
        << r.out;
}

TEST(Cli, BadOptionPrintsMessageAndUsage) {
    const GameRun r = runGame("--headless --frames lots");
    // Code 2 stands for a command line that was refused, and the usage text goes with it.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("--frames needs a whole number"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
}

TEST(Cli, BareHeadlessRunStartsAndStops) {
    // No scene or autopilot is given, so the frame limit is what ends this run.
    const GameRun r = runGame("--headless --frames 30");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ran 30 frames"), std::string::npos) << r.out;
}

TEST(Cli, UnknownSceneStopsWithItsName) {
    // The line itself is well formed, so the failure comes from looking up the scene, and only a
    // nonzero code is asked for.
    const GameRun r = runGame("--headless --scene Atlantis");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("'Atlantis'"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Runs the real binary to show that a refused line becomes exit code 2 with the usage text; the
// exact messages are checked in the options tests. The last line is refused for its number, since
// a headless run does take --seconds.
TEST(Cli, OptionsTheModeDoesNotReadExitWithTwo) {
    for (const char* line : {"bench --screenshot a.png", "--headless --size 64x64", "--headless --ships 20",
                             "--headless --screenshot a.png", "--headless --seconds 0x10"}) {
        SCOPED_TRACE(line);
        const GameRun r = runGame(line);
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << r.out;
    }
}

}  // namespace
