// `broadside --headless --autopilot --record FILE` and `broadside replay FILE`
// through the game binary, as a maintainer runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/case_names.h"
#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;
using testing_game::gameCommand;
using testing_game::runShell;

// Each test gets a scratch folder named after the process ID, so test processes running at the
// same time don't touch each other's files. Tests within one process share the path, which is why
// the folder is emptied at both ends.
class ReplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("replay_command_" + std::to_string(::getpid()));
        // Removing a folder that does not exist is no error. This clears what a killed process
        // with the same ID may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(ReplayCommand, AnAutopilotRunRecordedIsReplayedTwiceStepForStep) {
    // The redirect puts the error stream into the captured text, so a failed assertion shows the
    // game's own message.
    const auto rec = runShell(
        gameCommand("--headless --autopilot --scene 3 --seed 11 --frames 36000 --record " + file("run.rec") + " 2>&1"));
    ASSERT_EQ(rec.exitCode, 0) << rec.out;
    const auto play = runShell(gameCommand("replay " + file("run.rec") + " 2>&1"));
    EXPECT_EQ(play.exitCode, 0) << play.out;
    // The whole output is compared, not searched, so one extra warning on either stream fails the
    // test as well.
    EXPECT_EQ(play.out,
              "replay 1 of 2: 36000 frames, 30000 fixed steps, every state hash as recorded\n"
              "replay 2 of 2: 36000 frames, 30000 fixed steps, every state hash as recorded\n");

    // The same recording with one recorded hash changed is a failure, with the step.
    std::ifstream in(file("run.rec"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t steps = text.find("steps 30000\n");
    ASSERT_NE(steps, std::string::npos);
    // "steps 30000\n" is 12 characters, and a hash line is 16 hex digits plus a newline, 17 in
    // all. Skipping 1234 lines lands on the first digit of the hash with index 1234, the number
    // the failure message gives because steps count from zero.
    const std::size_t hash = steps + 12 + 17 * 1234;  // the 1235th hash line
    // The new digit is still valid hex, so the file parses and the failure has to come from
    // comparing hashes, with exit code 1 instead of the 3 of a refused file.
    text[hash] = text[hash] == '0' ? '1' : '0';
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next command reads it.
    std::ofstream(file("changed.rec")) << text;
    const auto changed = runShell(gameCommand("replay " + file("changed.rec") + " 2>&1"));
    EXPECT_EQ(changed.exitCode, 1) << changed.out;
    EXPECT_NE(changed.out.find("replay 1 of 2: fixed step 1234 "), std::string::npos) << changed.out;
}

TEST_F(ReplayCommand, TheStateHashIsTheSameOnEveryRunOfOneSeed) {
    const std::string args = "--headless --autopilot --scene 2 --seed 4 --frames 3000 --state-hash";
    const auto a = runShell(gameCommand(args)), b = runShell(gameCommand(args));
    ASSERT_EQ(a.exitCode, 0);
    // Without this check, two outputs that both lack a hash would pass the equality below.
    EXPECT_NE(a.out.find("state_hash "), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
    const auto other = runShell(gameCommand("--headless --autopilot --scene 2 --seed 5 --frames 3000 --state-hash"));
    // A hash that ignored the simulation would satisfy the equality above, so another seed has to
    // give different output.
    EXPECT_NE(other.out, a.out);
    const auto bench = runShell(gameCommand("bench --ships 20 --seconds 5 --state-hash --json"));
    EXPECT_NE(bench.out.find("\"state_hash\":\""), std::string::npos) << bench.out;
}

struct BadRun {
    const char* description;
    // Every "DIR/" in the text stands for the scratch folder, whose path is known only when the
    // test runs.
    std::string args;
    int exitCode;
    const char* message;
};

class ReplayCommandRefuses : public ReplayCommand, public ::testing::WithParamInterface<BadRun> {};

TEST_P(ReplayCommandRefuses, WithAClearMessage) {
    fs::create_directory(dir / "folder");
    std::ofstream(file("foreign.rec")) << "PK\x03\x04 not a recording\n";
    std::string args = GetParam().args;
    // The search restarts after each replacement, so a line with two paths, such as --profile
    // DIR/p.sqlite --record DIR/x.rec, gets both filled in. It relies on the folder's own path not
    // containing "DIR/".
    for (std::size_t at; (at = args.find("DIR/")) != std::string::npos;) args.replace(at, 4, dir.string() + "/");
    const auto r = runShell(gameCommand(args + " 2>&1"));
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

// Exit code 2 marks a command line that is refused for its arguments, and 3 a path or file that
// can't be used. A new row needs a description of its own, because the test's name is made from
// it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayCommandRefuses,
    ::testing::Values(
        BadRun{"no file", "replay", 2, "replay needs one recording file"},
        BadRun{"two files", "replay a b", 2, "replay needs one recording file"},
        BadRun{"missing file", "replay DIR/none.rec", 3, "none.rec: cannot open it"},
        BadRun{"a folder", "replay DIR/folder", 3, "folder: not a regular file"},
        BadRun{"another kind of file", "replay DIR/foreign.rec", 3, "line 1: not a recording of this game"},
        BadRun{"record into a folder", "--headless --frames 5 --record DIR/folder", 3, "folder: not a regular file"},
        BadRun{"record in a window", "--record DIR/x.rec", 2, "--record does not apply to a window run"},
        BadRun{"record on a saved profile", "--headless --profile DIR/p.sqlite --record DIR/x.rec", 2,
               "does not take --profile"},
        BadRun{"record offline", "--headless --offline --record DIR/x.rec", 2, "does not take --offline"},
        BadRun{"state hash of a screenshot", "--screenshot DIR/x.png --state-hash", 2,
               "--state-hash does not apply to a screenshot"}),
    test_names::byDescription);

}  // namespace
