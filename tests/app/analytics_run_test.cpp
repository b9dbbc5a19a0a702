// Whole runs and what they leave for `broadside analytics dump`: the level
// events of every match from the start-up scene, the tutorial's steps in
// order, and nothing at all on disk for a run without a profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/analytics_command.h"
#include "app/game_session.h"
#include "battle/game_manager.h"
#include "content/scene_catalog.h"
#include "platform/store/profile_file.h"
#include "platform/store/profile_fixtures.h"
#include "profile/profile_keys.h"
#include "support/case_names.h"
#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;
using testing_files::TempFolder;

struct Dumped {
    int code;
    std::vector<nlohmann::ordered_json> events;
    std::string err;
};

Dumped dumpOutbox(const fs::path& profile) {
    std::ostringstream out, err;
    Dumped d{app::runAnalyticsCommand({"--profile", profile.string(), "dump"}, out, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) d.events.push_back(nlohmann::ordered_json::parse(line));
    return d;
}

std::vector<std::string> namesOf(const std::vector<nlohmann::ordered_json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e["name"]);
    return out;
}

std::vector<std::string> tutorialSteps(const std::vector<nlohmann::ordered_json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e["name"] == "tutorial") out.push_back(e["params"]["step_name"]);
    return out;
}

// A session on a profile file, from the start-up scene, playing arenas one
// after another and leaving each at once, as the exit button does.
TEST(AnalyticsRun, EveryMatchFromTheStartUpSceneLeavesItsStartAndFinishInOrder) {
    TempFolder folder;
    const fs::path profilePath = folder / "p.sqlite";
    {
        platform::GameProfile profile = platform::openOrRecoverProfile(profilePath);
        ASSERT_TRUE(profile.store) << profile.error;
        game::GameSession session(5, *profile.store);
        std::ostringstream notices;
        session.useAnalyticsBeside(profilePath, notices);
        EXPECT_EQ(notices.str(), "");
        ASSERT_TRUE(session.start(game::kBootScene));
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) session.step(1.0f / 60);
        };
        frames(2);
        for (const char* arena : {"2", "3", "1"}) {
            ASSERT_TRUE(session.engine().loadSceneNow(arena));
            frames(30);
            auto* director = session.engine().find("GameManager")->get<game::GameManager>();
            director->leave = 1;
            director->timerEnd = 0.01f;
            frames(200);
            ASSERT_EQ(session.engine().sceneName(), "Reward") << arena;
        }
    }
    Dumped d = dumpOutbox(profilePath);
    ASSERT_EQ(d.code, 0) << d.err;
    // The run's one progression, started by the ads manager a few seconds in,
    // sits among them wherever those seconds fell.
    const auto progression =
        std::find_if(d.events.begin(), d.events.end(), [](const auto& e) { return e["name"] == "progression"; });
    ASSERT_NE(progression, d.events.end());
    EXPECT_EQ(progression->dump(), R"({"name":"progression","params":{"status":"start","progression":"1"}})");
    d.events.erase(progression);
    ASSERT_EQ(namesOf(d.events), (std::vector<std::string>{"level_start", "level_finish", "level_start", "level_finish",
                                                           "level_start", "level_finish"}));
    const std::vector<std::string> arenas = {"summer", "storm", "ice"};
    for (std::size_t i = 0; i < d.events.size(); ++i) {
        const auto& params = d.events[i]["params"];
        EXPECT_EQ(params["level_name"], arenas[i / 2]);
        EXPECT_EQ(params["level_count"], static_cast<int>(i / 2) + 1);
        if (i % 2 == 1) {
            EXPECT_EQ(params["result"], "leave");
        }
    }
    EXPECT_TRUE(fs::exists(folder / "p.analytics-sent.jsonl")) << "each level event was sent at once";
}

// The game binary, with standard error folded into what is returned.
testing_game::GameRun runGame(const std::string& args) {
    return testing_game::runShell(testing_game::gameCommand(args) + " 2>&1");
}

class TutorialAnalyticsRun : public ::testing::TestWithParam<int> {};

// Straight into the tutorial match: no start-up scene, so no host, and the
// steps still reach the outbox; then the first arena, which reports no
// level events either, for the same reason.
TEST_P(TutorialAnalyticsRun, TheTutorialsStepsReachTheOutboxInOrder) {
    TempFolder folder;
    const fs::path profile = folder / "p.sqlite";
    const auto r = runGame("--headless --autopilot --scene 0 --matches 1 --seconds 900 --json --profile " +
                           profile.string() + " --seed " + std::to_string(GetParam()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Dumped d = dumpOutbox(profile);
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(tutorialSteps(d.events),
              (std::vector<std::string>{"01_start_tutorial", "02_movement_completed", "03_attack_completed"}));
    EXPECT_EQ(namesOf(d.events), (std::vector<std::string>{"tutorial", "tutorial", "tutorial"}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialAnalyticsRun, ::testing::Values(1, 4),
                         [](const auto& info) { return test_names::words("seed", info.param); });

class WholeAnalyticsRun : public ::testing::TestWithParam<int> {};

// From the start-up scene through the tutorial, the hangar and three
// matches: each match the run printed has its start and its finish in the
// outbox, in order, with the same arena and result, and the tutorials'
// steps are there in the order they are taken.
TEST_P(WholeAnalyticsRun, ListsEveryMatchPlayedAndTheTutorialSteps) {
    TempFolder folder;
    const fs::path profile = folder / "p.sqlite";
    const auto r =
        testing_game::runShell(testing_game::gameCommand("--headless --autopilot --matches 3 --json --profile " +
                                                         profile.string() + " --seed " + std::to_string(GetParam())) +
                               " 2>/dev/null");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<nlohmann::json> matches;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) matches.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(matches.size(), 3u) << r.out;

    const Dumped d = dumpOutbox(profile);
    ASSERT_EQ(d.code, 0) << d.err;
    std::vector<nlohmann::ordered_json> levels;
    for (const auto& e : d.events)
        if (e["name"] == "level_start" || e["name"] == "level_finish") levels.push_back(e);
    ASSERT_EQ(levels.size(), 2 * matches.size());
    for (std::size_t m = 0; m < matches.size(); ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        const auto& start = levels[2 * m];
        const auto& finish = levels[2 * m + 1];
        EXPECT_EQ(start["name"], "level_start");
        EXPECT_EQ(finish["name"], "level_finish");
        EXPECT_EQ(start["params"]["level_name"], matches[m]["arena"]);
        EXPECT_EQ(finish["params"]["level_name"], matches[m]["arena"]);
        EXPECT_EQ(start["params"]["level_count"], static_cast<int>(m) + 1);
        EXPECT_EQ(finish["params"]["level_count"], static_cast<int>(m) + 1);
        EXPECT_EQ(finish["params"]["result"], matches[m]["result"]);
        EXPECT_NEAR(finish["params"]["time"].get<int>(), matches[m]["seconds"].get<double>(), 1.0);
    }
    const std::vector<std::string> allSteps = {"01_start_tutorial",      "02_movement_completed",
                                               "03_attack_completed",    "04_start_tutorial_upgrade",
                                               "05_tap_to_ships_button", "06_item_upgraded"};
    // The match tutorial before the first arena, the hangar's after it.
    EXPECT_EQ(tutorialSteps(d.events), allSteps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeAnalyticsRun, ::testing::Values(3, 11),
                         [](const auto& info) { return test_names::words("seed", info.param); });

// Without --profile a run keeps its analytics in memory: with the data
// folder and the working folder both pointed at an empty scratch folder,
// nothing appears in either.
TEST(AnalyticsRun, ARunWithoutAProfileWritesNoFile) {
    TempFolder folder;
    const std::string env = "cd " + folder.path().string() + " && HOME=" + folder.path().string() +
                            " XDG_DATA_HOME=" + folder.path().string() + " ";
    const auto r = testing_game::runShell(env +
                                          testing_game::gameCommand("--headless --autopilot --scene 0 "
                                                                    "--seconds 60") +
                                          " 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(folder.names().empty());
}

TEST(AnalyticsRun, OfflineIsAcceptedHeadless) {
    const auto r = runGame("--headless --offline --scene 1 --frames 30");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(AnalyticsRun, ADamagedOutboxIsSetAsideWithAMessageAndTheRunGoesOn) {
    TempFolder folder;
    const fs::path profile = folder / "p.sqlite";
    testing_files::writeBytes(folder / "p.analytics.sqlite", "scribbled over");
    const auto r = runGame("--headless --autopilot --scene 0 --seconds 30 --profile " + profile.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("analytics outbox"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("kept, unchanged"), std::string::npos) << r.out;
    bool setAside = false;
    for (const auto& name : folder.names()) {
        if (name.rfind("p.analytics.sqlite.damaged-", 0) == 0) {
            setAside = true;
            EXPECT_EQ(testing_files::readBytes(folder / name), "scribbled over");
        }
    }
    EXPECT_TRUE(setAside);
    const Dumped d = dumpOutbox(profile);
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(tutorialSteps(d.events).at(0), "01_start_tutorial");
}

TEST(AnalyticsRun, TheDumpCommandsExitCodes) {
    TempFolder folder;
    EXPECT_EQ(runGame("analytics --profile " + (folder / "none.sqlite").string() + " dump").exitCode, 3);
    EXPECT_EQ(runGame("analytics frobnicate").exitCode, 2);
    EXPECT_EQ(runGame("analytics --help").exitCode, 0);
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
