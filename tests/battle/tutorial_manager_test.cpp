/*
 * Drives a TutorialManager through a small hand-built scene frame by frame and checks its stage,
 * panels, sounds, reported events and scene changes. The fixture registers input, recording
 * analytics and silent audio with the engine, then loads scene "0", whose builder creates the
 * objects and keeps pointers to them. The tests tilt a stick axis or destroy a ship, step the
 * engine and look at the outcome. Scene "1" only counts its loads and notes the time, which is how
 * reaching the arena is seen. The raw pointers go stale once a scene is replaced, so after that
 * the tests rely on counters and recorded events.
 */
#include "battle/tutorial_manager.h"

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/sdk/event_analytics.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so the end frame is known

// Returns the step names in the order they were reported. The checks inside are non-fatal, so an
// event of the wrong shape fails the test but the rest are still collected.
std::vector<std::string> stepNames(const platform::RecordingEventAnalytics& a) {
    std::vector<std::string> names;
    for (const auto& e : a.events()) {
        EXPECT_EQ(e.name, "tutorial");
        EXPECT_EQ(e.params.size(), 1u);
        if (!e.params.empty() && e.params[0].first == "step_name")
            names.push_back(std::get<std::string>(e.params[0].second));
    }
    return names;
}

// The tutorial scene's pieces: a director in tutorial mode, three panels,
// the enemy and the tutorial itself with its step sound.
class TutorialTest : public ::testing::Test {
protected:
    // The services go in before the scene is loaded, so they are already there for whatever the
    // new objects look up.
    TutorialTest() {
        engine.provide<platform::Input>(&input);
        engine.addSystem(&input);
        engine.provide<platform::EventAnalytics>(&analytics);
        engine.provide<platform::AudioOutput>(&audio);
        engine.scenes().add("1", [this](platform::Engine& e) {
            ++arenaLoads;
            arenaLoadedAt = e.preciseTime();
        });
        engine.scenes().add("0", [this](platform::Engine& e) { buildTutorial(e); });
        engine.loadSceneNow("0");
    }
    // Runs again when the tutorial starts over, so player, enemy and tutorial then point into the
    // newest scene.
    void buildTutorial(platform::Engine& e) {
        ++tutorialLoads;
        auto& dm = e.createObject("GameManager").add<GameManager>();
        dm.GameScene = true;
        dm.Tutorial = true;
        player = &e.createObject("Player");
        dm.Character = player;
        enemy = &e.createObject("Enemy");
        enemy->setTag("Player");
        auto& obj = e.createObject("TutorialManager");
        obj.add<platform::AudioSource>().clip = "step";
        tutorial = &obj.add<TutorialManager>();
        tutorial->STEP1 = &e.createObject("STEP1");
        tutorial->STEP2 = &e.createObject("STEP2");
        tutorial->STEP3 = &e.createObject("STEP3");
        tutorial->EnemyShip = enemy;
        // Kept as references that test false once the panel is destroyed, which is how a test can
        // ask whether STEP1 is gone.
        step1 = tutorial->STEP1;
        step2 = tutorial->STEP2;
        step3 = tutorial->STEP3;
    }
    // Members are destroyed in reverse order, input before engine, so input leaves the engine's
    // systems while both still exist.
    ~TutorialTest() override { engine.removeSystem(&input); }

    void run(float seconds) {
        // Rounds to the nearest whole frame: 2.4 s is 153.6 frames and runs 154, 0.2 s is 12.8 and
        // runs 13.
        for (int i = 0; i < static_cast<int>(seconds * 64 + 0.5f); ++i) engine.step(kFrame);
    }

    platform::Engine engine;
    platform::Input input;
    platform::RecordingEventAnalytics analytics;
    platform::SilentAudio audio;
    platform::SceneObject* player = nullptr;
    platform::SceneObject* enemy = nullptr;
    TutorialManager* tutorial = nullptr;
    platform::ObjectRef step1, step2, step3;
    int arenaLoads = 0;
    int tutorialLoads = 0;
    double arenaLoadedAt = 0;
};

TEST_F(TutorialTest, JoystickOnTheFirstFrameJumpsToTheAttackStep) {
    input.setAxis("Vertical", 0.4f);
    engine.step(kFrame);

    EXPECT_EQ(tutorial->stage, 2);
    EXPECT_EQ(stepNames(analytics), (std::vector<std::string>{"01_start_tutorial", "02_movement_completed"}));
    // Each report is followed by its own send request.
    ASSERT_EQ(analytics.events().size(), 2u);
    // The first event saw no earlier send and the second saw one, so the two were not batched into
    // a single request.
    EXPECT_EQ(analytics.events()[0].sendsBefore, 0);
    EXPECT_EQ(analytics.events()[1].sendsBefore, 1);
    EXPECT_EQ(analytics.sends(), 2);
    EXPECT_EQ(audio.countOf("step"), 2u);
    EXPECT_FALSE(step1);
    EXPECT_TRUE(step2->activeSelf());
    EXPECT_FALSE(step3->activeSelf());
    EXPECT_TRUE(enemy->activeSelf());
}

TEST_F(TutorialTest, WholeTutorialEndsOnceTwoSecondsAfterTheEnemySinks) {
    engine.step(kFrame);
    EXPECT_EQ(tutorial->stage, 1);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_FALSE(step2->activeSelf());

    run(5);  // no steering, no progress: the enemy stays out of reach
    EXPECT_EQ(tutorial->stage, 1);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_EQ(analytics.events().size(), 1u);

    // A tilt to the negative side counts as steering too, and one frame of it is enough: the stage
    // holds after the stick is released.
    input.setAxis("Horizontal", -1);
    engine.step(kFrame);
    input.setAxis("Horizontal", 0);
    EXPECT_EQ(tutorial->stage, 2);
    EXPECT_TRUE(enemy->activeSelf());
    run(3);
    EXPECT_EQ(tutorial->stage, 2);  // the enemy still floats

    engine.destroy(*enemy);
    engine.step(kFrame);  // gone at the end of this frame
    // The manager first misses the enemy one frame after this moment, so the arena is due about 2
    // + 1/64 s from here; the upper bound of 2 + 2/64 s leaves one frame to spare.
    const double sunkAt = engine.preciseTime();
    engine.step(kFrame);
    EXPECT_EQ(tutorial->stage, 3);
    EXPECT_FALSE(step2->activeSelf());
    EXPECT_TRUE(step3->activeSelf());

    // The scene change destroys the component, so the raw pointer must not be used after the run;
    // the handle can still be asked.
    const platform::Handle<TutorialManager> alive(tutorial);
    run(4);
    EXPECT_FALSE(alive);  // the arena replaced the tutorial scene
    EXPECT_EQ(arenaLoads, 1);
    // Counted from the first frame without the enemy: just over 2 s.
    EXPECT_GT(arenaLoadedAt - sunkAt, 2.0);
    EXPECT_LE(arenaLoadedAt - sunkAt, 2.0 + 2 * kFrame);
    EXPECT_EQ(stepNames(analytics),
              (std::vector<std::string>{"01_start_tutorial", "02_movement_completed", "03_attack_completed"}));
    EXPECT_EQ(analytics.sends(), 3);
    EXPECT_EQ(audio.countOf("step"), 3u);
}

TEST_F(TutorialTest, RunsWithoutAnAnalyticsService) {
    // Replaces the recorder after the scene has loaded. The recorder itself stays alive, so the
    // empty list at the end also shows that nothing was reported during the load.
    engine.provide<platform::EventAnalytics>(nullptr);
    input.setAxis("Vertical", 1);
    engine.step(kFrame);
    engine.destroyImmediate(*enemy);
    run(3);
    EXPECT_EQ(arenaLoads, 1);
    EXPECT_TRUE(analytics.events().empty());
}

// The director never ends a tutorial match by itself: a player sunk before
// the end would be left on the water for good, so the tutorial starts over.
TEST_F(TutorialTest, PlayerSunkBeforeTheEndStartsTheTutorialOver) {
    input.setAxis("Vertical", 1);
    engine.step(kFrame);
    input.setAxis("Vertical", 0);
    run(1);
    engine.destroy(*player);
    engine.step(kFrame);
    const double sunkAt = engine.preciseTime();
    engine.destroy(*enemy);  // too late to count
    // The two runs bracket the restart: 154 frames are 2.406 s, still too early, and 13 more make
    // 2.609 s, by which time the scene has been built again.
    run(2.4f);
    EXPECT_EQ(tutorialLoads, 1);
    run(0.2f);
    EXPECT_EQ(tutorialLoads, 2);
    EXPECT_EQ(arenaLoads, 0);
    EXPECT_LT(engine.preciseTime() - sunkAt, 2.7);
    EXPECT_EQ(stepNames(analytics),
              (std::vector<std::string>{"01_start_tutorial", "02_movement_completed", "01_start_tutorial"}));
}

TEST_F(TutorialTest, PlayerSunkAfterTheEnemyStillEndsTheTutorial) {
    input.setAxis("Vertical", 1);
    engine.step(kFrame);
    engine.destroy(*enemy);
    // Half a second is enough for the manager to notice the loss of the enemy, so the ending is
    // already under way when the player sinks.
    run(0.5f);
    engine.destroy(*player);
    run(3);
    EXPECT_EQ(arenaLoads, 1);
    EXPECT_EQ(tutorialLoads, 1);
}

}  // namespace
}  // namespace game
