/*
 * Runs the real tutorial scene headless and follows it from its opening state to the first arena.
 * The fixture loads the scene, runs one frame and looks up the two managers that the tests read.
 * One test checks the opening state; the other steers, sinks the target and waits for the scene
 * change.
 */
#include "content/tutorial_scene.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/tutorial_manager.h"
#include "platform/sdk/event_analytics.h"

namespace game {
namespace {

using battle_test::BattleWorld;

struct TutorialScene : ::testing::Test, BattleWorld {
    TutorialScene() {
        // Provided before the scene loads, so that events sent from its first frame on are
        // recorded too.
        engine.provide<platform::EventAnalytics>(&analytics);
        EXPECT_TRUE(engine.loadSceneNow(kTutorialScene));
        frames(1);
        director = engine.find("GameManager")->get<GameManager>();
        tutorial = engine.find("TutorialManager")->get<TutorialManager>();
    }
    platform::RecordingEventAnalytics analytics;
    // Both point into the tutorial scene, so they are not read once the next scene has loaded.
    GameManager* director = nullptr;
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialScene, OneHarmlessTargetHeldBackUntilThePlayerSteers) {
    ASSERT_NE(director, nullptr);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(director->Tutorial);
    ASSERT_TRUE(director->Character);
    EXPECT_FALSE(director->Character->get<Controll>()->Bot);

    ASSERT_TRUE(tutorial->EnemyShip);
    const Controll* enemy = tutorial->EnemyShip->get<Controll>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->Bot);
    EXPECT_FLOAT_EQ(enemy->maxHp, 65);
    EXPECT_FLOAT_EQ(enemy->damage, 0);
    EXPECT_FALSE(tutorial->EnemyShip->activeSelf());
    EXPECT_EQ(tutorial->stage, 1);

    for (const auto& panel : {tutorial->STEP1, tutorial->STEP2, tutorial->STEP3}) {
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->parent(), engine.find("Canvas"));
    }
    EXPECT_TRUE(tutorial->STEP1->activeSelf());
    EXPECT_FALSE(tutorial->STEP2->activeSelf());
    EXPECT_FALSE(tutorial->STEP3->activeSelf());
}

TEST_F(TutorialScene, SteeringAndSinkingTheTargetLeadToTheFirstArena) {
    input.setPointer(true, {});
    input.setAxis("Vertical", 1);
    frames(5);
    EXPECT_EQ(tutorial->stage, 2);
    ASSERT_TRUE(tutorial->EnemyShip);
    EXPECT_TRUE(tutorial->EnemyShip->activeSelf());

    // Far more than the target's 65 hit points, so one blow sinks it.
    tutorial->EnemyShip->get<Controll>()->DoDamage(1000);
    frames(2);
    EXPECT_EQ(tutorial->stage, 3);
    seconds(2.2f);
    EXPECT_EQ(engine.sceneName(), "1");
    // Three events by now; the last one, at index 2, reports the finished attack.
    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(std::get<std::string>(analytics.events()[2].params[0].second), "03_attack_completed");
    EXPECT_TRUE(reporter.finished().empty());  // the tutorial writes no result
}

}  // namespace
}  // namespace game
