// The built-in player in the hangar, in whole runs of the game: it follows
// the hangar tutorial, shops with what it has through the hangar's buttons,
// and presses Play.
#include "app/autopilot_hangar.h"

#include <gtest/gtest.h>

#include <string>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "content/balance.h"
#include "content/scene_catalog.h"
#include "hangar/upgrade_rules.h"
#include "platform/sdk/event_analytics.h"
#include "platform/store/memory_store.h"
#include "platform/ui/widgets.h"
#include "profile/profile_keys.h"
#include "support/case_names.h"

namespace {

namespace keys = game::keys;
using game::ShipStat;

constexpr float kFrame = 1.0f / 60;

struct CareerRun {
    explicit CareerRun(std::uint64_t seed) : session(seed, store), pilot(session.engine(), session.input(), seed) {
        session.engine().provide<platform::EventAnalytics>(&analytics);
    }
    // Frames until the scene named `scene` is loaded, or `seconds` have passed.
    bool until(const std::string& scene, double seconds) {
        auto& engine = session.engine();
        const double end = engine.preciseTime() + seconds;
        std::uint64_t pressedIn = ~0ull;
        while (engine.preciseTime() < end) {
            if (engine.sceneName() == scene) return true;
            // The results screen is not the hangar's to play: leave it as a player would.
            if (engine.sceneName() == "Reward" && pressedIn != engine.sceneLoadCount()) {
                platform::SceneObject* next = engine.find("b_continue");
                if (auto* b = next ? next->get<platform::Button>() : nullptr; b && b->click())
                    pressedIn = engine.sceneLoadCount();
            }
            session.step(kFrame);
        }
        return engine.sceneName() == scene;
    }
    int stat(int hull, ShipStat s) const { return store.getInt(game::shipStatKey(hull, s)); }

    platform::MemoryStore store;
    game::GameSession session;
    game::Autopilot pilot;
    platform::RecordingEventAnalytics analytics;
};

class HangarCareer : public ::testing::TestWithParam<int> {};

// From the first start: the tutorial match, the first arena, then the
// hangar tutorial played through to a bought step, and on to arena 2.
TEST_P(HangarCareer, PlaysTheHangarTutorialBetweenTheFirstArenaAndTheSecond) {
    CareerRun run(static_cast<std::uint64_t>(GetParam()));
    ASSERT_TRUE(run.session.start(game::kBootScene));
    ASSERT_TRUE(run.until("0", 30)) << "Play starts the tutorial match";
    ASSERT_TRUE(run.until("Menu", 1500)) << "tutorial, arena 1 and its results";
    const int goldBack = run.store.getInt(keys::Gold);  // what the results paid, if anything
    ASSERT_TRUE(run.until("2", 60)) << "the hangar is left by Play, for arena 2";
    EXPECT_EQ(run.store.getInt(keys::TutorMenu), 1);
    EXPECT_EQ(run.store.getInt(keys::StartCounts), 3);
    int tutorialSteps = 0;
    for (const auto& e : run.analytics.events()) tutorialSteps += e.name == "tutorial" ? 1 : 0;
    EXPECT_GE(tutorialSteps, 3 + 3) << "the match tutorial's steps and the hangar's three";
    // The step it bought in the tutorial's window: gold spent on one row of hull 0.
    int spent = 0;
    for (const auto& row : game::balance::upgradeRows) {
        const ShipStat s = *game::statNamed(row.prefName);
        const int start = s == ShipStat::cannons ? 1 : 0;
        spent += (run.stat(0, s) - start) / row.numberPlus * row.price;
    }
    EXPECT_GT(spent, 0) << "a step was bought";
    EXPECT_EQ(run.store.getInt(keys::Gold), goldBack + game::balance::hangarTutorialGold - spent);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HangarCareer, ::testing::Values(4, 11),
                         [](const auto& info) { return test_names::words("seed", info.param); });

// A returning player with gold for everything: over a few visits it buys a
// hull, a captain and steps on more than one row, pays exactly the prices,
// and always leaves by Play.
TEST(HangarShopping, BuysWhatItCanAffordAndPaysExactlyThePrices) {
    int hulls = 0, captains = 0, rowsRaised = 0;
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CareerRun run(static_cast<std::uint64_t>(seed));
        run.store.setInt(keys::firstStart12, 1);
        run.store.setInt(keys::TutorMenu, 1);
        run.store.setInt(keys::StartCounts, 2);
        run.store.setInt(game::shipKey(0), 1);
        run.store.setInt(game::capitanKey(0), 1);
        run.store.setInt(game::shipStatKey(0, ShipStat::cannons), 1);
        run.store.setInt(keys::Gold, 2000);
        ASSERT_TRUE(run.session.start("Menu"));
        ASSERT_TRUE(run.until("2", 30)) << "it leaves by Play";

        int spent = 0;
        for (int i = 1; i < game::balance::hullCount; ++i)
            if (run.store.getInt(game::shipKey(i)) == 1) spent += game::balance::hulls[i].price, ++hulls;
        for (int i = 1; i < game::balance::capitanCount; ++i)
            if (run.store.getInt(game::capitanKey(i)) == 1) spent += game::balance::capitanPrices[i], ++captains;
        for (int hull = 0; hull < game::balance::hullCount; ++hull)
            for (const auto& row : game::balance::upgradeRows) {
                const ShipStat s = *game::statNamed(row.prefName);
                const int start = hull == 0 && s == ShipStat::cannons ? 1 : 0;
                const int steps = (run.stat(hull, s) - start) / row.numberPlus;
                spent += steps * row.price;
                rowsRaised += steps > 0 ? 1 : 0;
            }
        EXPECT_EQ(run.store.getInt(keys::Gold), 2000 - spent);
        EXPECT_LE(run.pilot.hangarPurchases(), game::AutopilotHangar::kMaxPurchases);
    }
    EXPECT_GE(hulls, 1);
    EXPECT_GE(captains, 1);
    EXPECT_GE(rowsRaised, 2);
}

}  // namespace
