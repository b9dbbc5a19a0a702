// Whole runs from the start-up scene through hangar, matches, results
// screens and ads, as `broadside --headless --autopilot --matches 10 --json
// --profile P` plays them: every line's gold adds up to what its results
// screen and videos paid, and the profile ends with the last line's gold.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/balance.h"
#include "support/game_binary.h"

namespace {

int payout(int place) {
    if (place < 2) return 160;
    return std::max(0, 140 - 15 * place);
}

class ResultsRun : public ::testing::TestWithParam<int> {};

TEST_P(ResultsRun, EveryLinesGoldAddsUpAndTheProfileKeepsTheLast) {
    const int seed = GetParam();
    const std::string profile =
        testing::TempDir() + "results_run_" + std::to_string(getpid()) + "_" + std::to_string(seed) + ".sqlite";
    std::remove(profile.c_str());
    const auto run = testing_game::runShell(testing_game::gameCommand(
        "--headless --autopilot --seed " + std::to_string(seed) + " --matches 10 --json --profile " + profile));
    ASSERT_EQ(run.exitCode, 0) << run.out;

    std::istringstream lines(run.out);
    std::string line;
    int count = 0, doubled = 0, lastGold = -1, hangarGifts = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        const auto m = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(m.is_object());
        ++count;
        const int place = m["place"].get<int>();
        const bool x2 = m["x2"].get<bool>();
        doubled += x2 ? 1 : 0;
        const int gained = m["gold_after"].get<int>() - m["gold_before"].get<int>();
        EXPECT_EQ(gained, payout(place) * (x2 ? 3 : 1) + 150 * m["gold_videos"].get<int>());
        if (lastGold >= 0) {
            // Between matches only the hangar changes gold: its tutorial pays
            // once, its videos pay, and purchases spend.
            const int between = m["gold_before"].get<int>() - lastGold;
            const int gift = between - 150 * m["hangar_videos"].get<int>() + m["gold_spent"].get<int>();
            if (gift != 0) {
                EXPECT_EQ(gift, game::balance::hangarTutorialGold);
                ++hangarGifts;
            }
        }
        lastGold = m["gold_after"].get<int>();
    }
    EXPECT_EQ(count, 10);
    EXPECT_LE(hangarGifts, 1) << "the hangar tutorial pays once per installation";
    EXPECT_GE(doubled, 1);

    const auto gold = testing_game::runShell(testing_game::gameCommand("profile --profile " + profile + " get Gold"));
    EXPECT_EQ(gold.exitCode, 0);
    EXPECT_EQ(std::stoi(gold.out), lastGold);
    std::remove(profile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ResultsRun, ::testing::Values(1, 4), [](const ::testing::TestParamInfo<int>& info) {
    return "seed_" + std::to_string(info.param);
});

// With nobody at the controls a match's line comes as soon as its results
// screen has paid, and a run with no limit stops there.
TEST(ResultsRunMatches, WithoutThePlayerTheLineComesWhenTheResultsScreenHasPaid) {
    const auto run = testing_game::runShell(testing_game::gameCommand("--headless --scene 2 --seed 3 --json"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto m = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(m.is_object()) << run.out << "one line, then the run stopped";
    EXPECT_EQ(m["gold_after"].get<int>() - m["gold_before"].get<int>(), payout(m["place"].get<int>()));
    EXPECT_FALSE(m["x2"].get<bool>());
    EXPECT_EQ(m["gold_videos"], 0);
}

// Ads, videos and the screens between matches keep a run reproducible.
TEST(ResultsRunMatches, TheSameSeedGivesTheSameRunLineForLine) {
    const auto a =
        testing_game::runShell(testing_game::gameCommand("--headless --autopilot --seed 6 --matches 3 --json"));
    const auto b =
        testing_game::runShell(testing_game::gameCommand("--headless --autopilot --seed 6 --matches 3 --json"));
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
