// The analytics reporter: every event's keys in order with their value
// types, the "progress" rule, one send after each event but a skin bought;
// the start-up scene's host; the director's and the tutorial's reports as a
// run makes them.
#include "services/analytics_reporter.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/game_session.h"
#include "battle/battle_fixture.h"
#include "content/scene_catalog.h"
#include "platform/sdk/event_analytics.h"
#include "platform/sdk/progression_analytics.h"
#include "platform/store/memory_store.h"
#include "services/tutorial_steps.h"
#include "support/case_names.h"

namespace {

using platform::AnalyticsParams;
using platform::RecordingEventAnalytics;
using Text = std::string;

// Sends asked for after each event, up to the next one.
std::vector<int> sendsAfterEach(const RecordingEventAnalytics& a) {
    // Each recorded event carries the number of sends asked for before it, so the sends that
    // belong to an event are the next event's number minus its own. The last event has no
    // successor and is measured against the total instead.
    std::vector<int> out;
    const auto& events = a.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const int next = i + 1 < events.size() ? events[i + 1].sendsBefore : a.sends();
        out.push_back(next - events[i].sendsBefore);
    }
    return out;
}

class ReporterTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the reporter is already on its host when the
    // service is provided. The tests therefore also rely on the reporter finding the service when
    // an event is reported, not when it is created.
    ReporterTest() { engine.provide<platform::EventAnalytics>(&analytics); }
    platform::Engine engine;
    RecordingEventAnalytics analytics;
    // Must stay below engine: members are built in the order they are declared, and this one
    // creates its host object inside that engine.
    game::EventAnalyticsReporter& reporter =
        engine.createObject(game::kAnalyticsHostName).add<game::EventAnalyticsReporter>();
};

// One call on the reporter and the exact record it must leave. The call goes through the
// AnalyticsReporter interface, as game code would make it, and not through the concrete class.
struct EventCase {
    const char* name;
    std::function<void(game::AnalyticsReporter&)> call;
    const char* event;
    AnalyticsParams params;  // exact: keys, their order and each value's type
    int sendsAfter;
};

// The seven pairs that both level events begin with; only the name and the count vary. Strings are
// wrapped in Text so that each value is stored as a string, because the comparison covers value
// types as well as contents.
AnalyticsParams levelKeys(const Text& name, int count) {
    return {{"level_name", name}, {"level_count", count},         {"level_diff", Text("easy")},  {"level_loop", 1},
            {"level_random", 1},  {"level_type", Text("normal")}, {"game_mode", Text("classic")}};
}

// Appends the four result pairs behind the seven level pairs, giving eleven in all with "result"
// at index 7. The order matters, since the parameters are compared as a sequence.
AnalyticsParams finishKeys(const Text& name, int count, const Text& result, int progress, int time, int continues) {
    AnalyticsParams p = levelKeys(name, count);
    p.insert(p.end(), {{"result", result}, {"progress", progress}, {"time", time}, {"continue", continues}});
    return p;
}

// The finish cases pin down the progress rule: the exact result "win" turns a passed 87 into 100,
// while "Win" keeps its 87 and "win " with a trailing space keeps its 65. Other results pass
// progress through unchanged, even -1.
const EventCase kEvents[] = {
    {"LevelStart", [](auto& r) { r.level_start(1, "ice", 4); }, "level_start", levelKeys("ice", 4), 1},
    {"LevelStartIgnoresTheLevelNumber", [](auto& r) { r.level_start(9, "storm", 12); }, "level_start",
     levelKeys("storm", 12), 1},
    {"LevelFinishWinReportsProgress100", [](auto& r) { r.level_finish(1, "ice", 2, "win", 87, 95, 0); }, "level_finish",
     finishKeys("ice", 2, "win", 100, 95, 0), 1},
    {"LevelFinishLoseKeepsProgress", [](auto& r) { r.level_finish(1, "summer", 3, "lose", 87, 61, 0); }, "level_finish",
     finishKeys("summer", 3, "lose", 87, 61, 0), 1},
    {"LevelFinishCapitalWinIsNotWin", [](auto& r) { r.level_finish(1, "ice", 1, "Win", 87, 10, 0); }, "level_finish",
     finishKeys("ice", 1, "Win", 87, 10, 0), 1},
    {"LevelFinishWinWithASpaceIsNotWin", [](auto& r) { r.level_finish(1, "ice", 1, "win ", 65, 10, 0); },
     "level_finish", finishKeys("ice", 1, "win ", 65, 10, 0), 1},
    {"LevelFinishLeaveKeepsANegativeProgress", [](auto& r) { r.level_finish(1, "storm", 7, "leave", -1, 3, 2); },
     "level_finish", finishKeys("storm", 7, "leave", -1, 3, 2), 1},
    {"SkinUnlockIsNotSentAtOnce", [](auto& r) { r.skin_unlock("ship", "Ship3", "common", "specific_currency"); },
     "skin_unlock",
     AnalyticsParams{{"skin_type", Text("ship")},
                     {"skin_name", Text("Ship3")},
                     {"skin_rarity", Text("common")},
                     {"unlock_type", Text("specific_currency")}},
     0},
};

// Every case gets a new engine and recorder from the fixture, so the counts of events and sends
// start at zero each time.
class ReporterEventTest : public ReporterTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ReporterEventTest, ReportsTheseKeysInOrderAndSendsAsMuchAfter) {
    GetParam().call(reporter);
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, GetParam().event);
    EXPECT_EQ(analytics.events()[0].params, GetParam().params);
    // Zero sends before the event shows that it is recorded first and sent afterwards; in the
    // opposite order a send would go out without it.
    EXPECT_EQ(analytics.events()[0].sendsBefore, 0);
    EXPECT_EQ(analytics.sends(), GetParam().sendsAfter);
}

INSTANTIATE_TEST_SUITE_P(Events, ReporterEventTest, ::testing::ValuesIn(kEvents), test_names::byDescription);

TEST_F(ReporterTest, EachEventButASkinIsFollowedByExactlyOneSend) {
    reporter.skin_unlock("capitan", "Capitan2", "common", "specific_currency");
    reporter.level_start(1, "ice", 1);
    reporter.skin_unlock("ship", "Ship1", "common", "specific_currency");
    reporter.skin_unlock("ship", "Ship2", "common", "specific_currency");
    reporter.level_finish(1, "ice", 1, "lose", 76, 80, 0);
    // Goes through the engine and not the reporter, yet lands in the same recorder and is followed
    // by a send like the level events.
    game::reportTutorialStep(engine, "05_tap_to_ships_button");
    reporter.level_start(1, "summer", 2);
    // The sends noted before the seven events are 0, 0, 1, 1, 1, 2 and 3, with 4 in total at the
    // end. The differences give 0, 1, 0, 0, 1, 1, 1, so skins wait for the send of the next level
    // event.
    EXPECT_EQ(sendsAfterEach(analytics), (std::vector<int>{0, 1, 0, 0, 1, 1, 1}));
}

TEST_F(ReporterTest, WithoutAnAnalyticsServiceNothingHappens) {
    // Takes the service away after the reporter was created, so each call below must cope with
    // finding none. The recorder itself still exists and shows that nothing reached it.
    engine.provide<platform::EventAnalytics>(nullptr);
    reporter.level_start(1, "ice", 1);
    reporter.level_finish(1, "ice", 1, "win", 100, 5, 0);
    reporter.skin_unlock("ship", "Ship1", "common", "specific_currency");
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_EQ(analytics.sends(), 0);
}

// ---- in a run -------------------------------------------------------------------

class ReporterRunTest : public ::testing::Test {
protected:
    // Provided before any test starts the session, so that events from the very first frames are
    // recorded too.
    ReporterRunTest() { session.engine().provide<platform::EventAnalytics>(&analytics); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.step(battle_test::kFrame);
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : analytics.events()) out.push_back(e.name);
        return out;
    }
    // Declared before session, whose initializer takes it, so it is built first and outlives the
    // session.
    platform::MemoryStore store;
    game::GameSession session{1, store};
    RecordingEventAnalytics analytics;
};

TEST_F(ReporterRunTest, TheStartUpSceneKeepsItsHostAndHandsOverToTheHangar) {
    ASSERT_TRUE(session.start(game::kBootScene));
    frames(2);
    EXPECT_EQ(session.engine().sceneName(), "Menu");
    platform::SceneObject* host = session.engine().find(game::kAnalyticsHostName);
    ASSERT_NE(host, nullptr);
    // An object in the kept scene is not destroyed when another scene loads, which is what carries
    // the reporter from the start-up scene into later matches.
    EXPECT_EQ(&host->scene(), &session.engine().keptScene());
    EXPECT_NE(host->get<game::AnalyticsReporter>(), nullptr);

    // A match and a return to the hangar make two more loads. Finding the same address afterwards
    // shows that the host survived them and was not built anew.
    ASSERT_TRUE(session.engine().loadSceneNow("1"));
    frames(2);
    ASSERT_TRUE(session.engine().loadSceneNow("Menu"));
    frames(1);
    EXPECT_EQ(session.engine().find(game::kAnalyticsHostName), host) << "one host, through every load";
}

TEST_F(ReporterRunTest, TheDirectorsLevelReportsReachTheHost) {
    ASSERT_TRUE(session.start(game::kBootScene));
    frames(2);
    ASSERT_TRUE(session.engine().loadSceneNow("2"));
    frames(3);
    auto* director = session.engine().find("GameManager")->get<game::GameManager>();
    director->leave = 1;
    // With leave set, the match ends as a "leave" once this countdown runs out, and 0.01 s is
    // short enough for that to happen within the two frames below.
    director->timerEnd = 0.01f;
    frames(2);
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"level_start", "level_finish"}));
    // Arena scene "2" is reported under the level name "summer", and the first match on an empty
    // store counts as 1.
    EXPECT_EQ(analytics.events()[0].params, levelKeys("summer", 1));
    const AnalyticsParams& finish = analytics.events()[1].params;
    ASSERT_EQ(finish.size(), 11u);
    // Index 7 is the first pair after the seven level keys, the result. The values behind it are
    // left unchecked here because they depend on how the match went.
    EXPECT_EQ(finish[7].second, platform::AnalyticsValue(Text("leave")));
    EXPECT_EQ(sendsAfterEach(analytics), (std::vector<int>{1, 1}));
}

TEST_F(ReporterRunTest, TutorialStepsAreReportedWithNoHost) {
    ASSERT_TRUE(session.start("0"));  // straight into the tutorial match: no start-up scene
    frames(3);
    // No host means no reporter component, so the step below must have reached the analytics
    // service directly through the engine.
    EXPECT_EQ(session.engine().find(game::kAnalyticsHostName), nullptr);
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"tutorial"}));
    EXPECT_EQ(analytics.events()[0].params, (AnalyticsParams{{"step_name", Text("01_start_tutorial")}}));
    EXPECT_EQ(sendsAfterEach(analytics), (std::vector<int>{1}));
}

// The ads manager on the start-up scene starts the progression analytics
// once, 4 s after its first frame, with progression "1".
TEST_F(ReporterRunTest, TheProgressionStartsOnceFourSecondsIntoARunFromTheStartUpScene) {
    platform::RecordingProgressionAnalytics progression;
    session.engine().provide<platform::ProgressionAnalytics>(&progression);
    ASSERT_TRUE(session.start(game::kBootScene));
    // 230 frames are about 3.83 s at 60 frames a second, just short of the start; the 20 frames
    // further down bring it to about 4.17 s, just past it.
    frames(3 * 60 + 50);
    EXPECT_EQ(progression.initializations(), 0);
    EXPECT_TRUE(progression.events().empty());
    frames(20);
    EXPECT_EQ(progression.initializations(), 1);
    ASSERT_EQ(progression.events().size(), 1u);
    EXPECT_EQ(progression.events()[0].status, platform::ProgressionStatus::Start);
    EXPECT_EQ(progression.events()[0].progression, "1");
    // The recorder notes whether the service had been initialized when the event came, so this
    // checks the order of the two calls and not merely that both were made.
    EXPECT_TRUE(progression.events()[0].afterInitialize);
    ASSERT_TRUE(session.engine().loadSceneNow("1"));
    // Ten seconds in a new scene would be ample for a second four-second countdown, had the load
    // set one going.
    frames(10 * 60);
    EXPECT_EQ(progression.events().size(), 1u) << "once per run";
}

TEST_F(ReporterRunTest, ARunStartedInAnotherSceneStartsNoProgression) {
    platform::RecordingProgressionAnalytics progression;
    session.engine().provide<platform::ProgressionAnalytics>(&progression);
    ASSERT_TRUE(session.start("Menu"));
    // Well past the four seconds after which a run from the start-up scene would have initialized
    // the service.
    frames(10 * 60);
    EXPECT_EQ(progression.initializations(), 0);
}

TEST_F(ReporterRunTest, AMatchStartedWithoutTheStartUpSceneReportsNoLevels) {
    // The analytics service is provided here, but the host with the reporter comes from the
    // start-up scene. Without it the director's level reports have no receiver, unlike tutorial
    // steps, which need no host.
    ASSERT_TRUE(session.start("1"));
    frames(3);
    EXPECT_TRUE(analytics.events().empty());
}

}  // namespace
