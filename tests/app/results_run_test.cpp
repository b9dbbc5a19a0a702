// Whole runs from the start-up scene through hangar, matches, results
// screens and ads, as `broadside --headless --autopilot --matches 10 --json
// --profile P` plays them: the profile's gold at the end is what the results
// screens and videos paid, plus the hangar tutorial's gift, less the price
// of everything bought in the hangar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

#include "content/balance.h"
#include "profile/hangar_setup.h"
#include "profile/profile_keys.h"
#include "support/game_binary.h"

namespace {

int payout(int place) {
    if (place < 2) return 160;
    return std::max(0, 140 - 15 * place);
}

// What the hangar took for everything the profile holds beyond a first start.
int hangarSpending(const nlohmann::json& entries) {
    const auto value = [&](const std::string& key) {
        for (const auto& e : entries)
            if (e["key"] == key && e["type"] == "integer") return e["value"].get<int>();
        return 0;
    };
    int spent = 0;
    for (int i = 1; i < game::balance::hullCount; ++i) spent += value(game::shipKey(i)) == 1 ? game::balance::hulls[i].price : 0;
    for (int i = 1; i < game::balance::capitanCount; ++i)
        spent += value(game::capitanKey(i)) == 1 ? game::balance::capitanPrices[i] : 0;
    for (int hull = 0; hull < game::balance::hullCount; ++hull)
        for (std::size_t k = 0; k < game::kShipStats.size(); ++k) {
            const game::ShipStat stat = game::kShipStats[k];
            for (const auto& row : game::balance::upgradeRows)
                if (game::statName(stat) == row.prefName) {
                    const int bought = value(game::shipStatKey(hull, stat)) - game::kFirstStartHullBonus[hull][k];
                    spent += bought / row.numberPlus * row.price;
                }
        }
    return spent;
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
    int count = 0, doubled = 0, paid = 0, gifts = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        const auto m = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(m.is_object());
        ++count;
        const int place = m["place"].get<int>();
        const bool x2 = m["x2"].get<bool>();
        doubled += x2 ? 1 : 0;
        const int owed = payout(place) * (x2 ? 3 : 1) + 150 * m["gold_videos"].get<int>();
        paid += owed;
        // A line ends on the first frame of the next screen, where the
        // hangar tutorial, once, gives its gold.
        const int gained = m["gold_after"].get<int>() - m["gold_before"].get<int>();
        if (gained == owed + game::balance::hangarTutorialGold) ++gifts;
        else EXPECT_EQ(gained, owed);
    }
    EXPECT_LE(gifts, 1);
    EXPECT_EQ(count, 10);
    EXPECT_GE(doubled, 1);

    const auto dump = testing_game::runShell(testing_game::gameCommand("profile --profile " + profile + " dump"));
    ASSERT_EQ(dump.exitCode, 0);
    const auto entries = nlohmann::json::parse(dump.out)["entries"];
    int gold = -1, gift = 0;
    for (const auto& e : entries) {
        if (e["key"] == "Gold") gold = e["value"].get<int>();
        if (e["key"] == "TutorMenuGold" && e["value"] == 1) gift = game::balance::hangarTutorialGold;
    }
    const int spent = hangarSpending(entries);
    EXPECT_GT(spent, 0) << "the hangar was played, its tutorial at least";
    EXPECT_EQ(gold, paid + gift - spent);
    std::remove(profile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ResultsRun, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "seed_" + std::to_string(info.param); });

// Ads, videos and the screens between matches keep a run reproducible.
TEST(ResultsRunMatches, TheSameSeedGivesTheSameRunLineForLine) {
    const auto a = testing_game::runShell(testing_game::gameCommand("--headless --autopilot --seed 6 --matches 3 --json"));
    const auto b = testing_game::runShell(testing_game::gameCommand("--headless --autopilot --seed 6 --matches 3 --json"));
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
