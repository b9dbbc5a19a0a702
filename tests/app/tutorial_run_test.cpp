// Whole runs of the game binary: the autopilot plays the tutorial match as a
// new player would, goes on into the first arena and levels up there.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "battle/skills.h"
#include "support/case_names.h"
#include "support/game_binary.h"

namespace {

using testing_game::GameRun;

GameRun runGame(const std::string& args) {
    return testing_game::runShell(testing_game::gameCommand(args) + " 2>/dev/null");
}

class TutorialRun : public ::testing::TestWithParam<int> {};

TEST_P(TutorialRun, CompletesTheTutorialAndPlaysTheFirstArena) {
    const GameRun r = runGame("--headless --autopilot --scene 0 --matches 1 --seconds 900 --json --seed " +
                              std::to_string(GetParam()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << "no match finished";
    const auto m = nlohmann::json::parse(line);
    // The tutorial writes no result of its own: the first one is the arena's.
    EXPECT_EQ(m["scene"], "1");
    EXPECT_EQ(m["arena"], "ice");
    EXPECT_GE(m["level"].get<int>(), 1) << line;
    const auto& skills = m["skills"];
    EXPECT_GE(skills.size(), 1u) << line;
    // A panel may still be open when the match ends, never more than one per level.
    EXPECT_LE(skills.size(), static_cast<std::size_t>(m["level"].get<int>()));
    for (const auto& s : skills)
        EXPECT_NE(std::find(game::kSkillTitles.begin(), game::kSkillTitles.end(), s.get<std::string>()),
                  game::kSkillTitles.end())
            << s;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialRun, ::testing::Values(1, 2, 17),
                         [](const auto& info) { return test_names::words("seed", info.param); });

}  // namespace
