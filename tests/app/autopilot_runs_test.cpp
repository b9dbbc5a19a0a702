// Whole matches played by the autopilot through the game binary, as
// `broadside --headless --autopilot --scene S --seed N --json` runs them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "support/case_names.h"
#include "support/game_binary.h"

namespace {

struct GameRun : testing_game::GameRun {
    std::string err;
};

GameRun runGame(const std::string& args) {
    static int runs = 0;  // test processes may run side by side: one file each
    const std::string errFile =
        testing::TempDir() + "autopilot_run_" + std::to_string(getpid()) + "_" + std::to_string(runs++) + ".txt";
    GameRun r{testing_game::runShell(testing_game::gameCommand(args) + " 2>" + errFile), {}};
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::fgets(buf.data(), buf.size(), f)) r.err += buf.data();
        std::fclose(f);
    }
    std::remove(errFile.c_str());
    return r;
}

std::string matchArgs(const std::string& scene, int seed) {
    return "--headless --autopilot --scene " + scene + " --seed " + std::to_string(seed) + " --json";
}

TEST(AutopilotRuns, TheSameSeedGivesTheSameReportByteForByte) {
    const GameRun a = runGame(matchArgs("1", 5));
    const GameRun b = runGame(matchArgs("1", 5));
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
}

// A few seeds on every arena (one test per arena, so they run side by side):
// each run plays one match to its end within the time a match should take,
// with a consistent report, no ship is ever held against an island or
// jammed against another hull for more than ten seconds, and no frame has
// two hulls overlapping or a hull inside an island.
class AutopilotArenaRuns : public testing::TestWithParam<const char*> {};

TEST_P(AutopilotArenaRuns, MatchesEndWellAndNoShipGetsStuck) {
    const std::string scene = GetParam();
    for (int seed : {2, 9}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GameRun r = runGame(matchArgs(scene, seed));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");  // stuck ships would be named here
        const auto report = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(report.is_object()) << r.out;
        EXPECT_EQ(report["scene"], scene);
        EXPECT_EQ(report["stuck_ships"], 0);
        EXPECT_EQ(report["overlap_frames"], 0);
        EXPECT_GE(report["place"].get<int>(), 1);
        EXPECT_LE(report["place"].get<int>(), 10);
        EXPECT_EQ(report["result"] == "win", report["place"] == 1);
        EXPECT_LE(report["hits"].get<long long>(), report["shells_fired"].get<long long>());
        EXPECT_GT(report["seconds"].get<double>(), 15);
        EXPECT_LT(report["seconds"].get<double>(), 400);
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, AutopilotArenaRuns, testing::Values("1", "2", "3"),
                         [](const auto& info) { return test_names::words("arena", info.param); });

// Matches in which a bot was held against another hull, or against a shore
// with another hull beside it, for over ten seconds while its pilot had no
// way out of a jam with a hull: slow bots milling round the ship they fight,
// or round each other, in open water and along a shore.
struct OnceHeld {
    const char* what;
    const char* scene;
    int seed;
};

void PrintTo(const OnceHeld& o, std::ostream* os) { *os << o.what; }

class AutopilotOnceHeld : public testing::TestWithParam<OnceHeld> {};

TEST_P(AutopilotOnceHeld, NoShipStaysHeld) {
    const GameRun r = runGame(matchArgs(GetParam().scene, GetParam().seed));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");  // a held ship would be named here
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["stuck_ships"], 0);
}

INSTANTIATE_TEST_SUITE_P(Matches, AutopilotOnceHeld,
                         testing::Values(OnceHeld{"ice_a_bot_jammed_in_open_water", "1", 25},
                                         OnceHeld{"ice_three_bots_in_a_scrum", "1", 27},
                                         OnceHeld{"ice_a_slow_bot_at_a_shore_with_another_circling_it", "1", 28},
                                         OnceHeld{"summer_a_bot_jammed_in_open_water", "2", 32},
                                         OnceHeld{"summer_a_bot_milling_with_another_then_along_a_shore", "2", 47}),
                         [](const auto& info) { return std::string(info.param.what); });

// A match in which a light hull held against a shore by a heavier one, the
// heavier pressed from its other side by a third hull held against another
// shore, had no room: every push gave way only on the heavier hull, which
// was shoved back and forth between the two held ones and stayed inside one.
TEST(AutopilotSqueezedBetweenHeldHulls, NoHullsOverlap) {
    const GameRun r = runGame(matchArgs("1", 29));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["overlap_frames"], 0);
    EXPECT_EQ(report["stuck_ships"], 0);
}

}  // namespace
