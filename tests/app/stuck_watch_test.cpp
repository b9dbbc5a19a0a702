#include "app/stuck_watch.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace battle_test {
namespace {

// An island at the origin; ships are placed at its shore or out at sea.
class StuckWatchTest : public BattleFixture {
protected:
    StuckWatchTest() {
        director();
        SceneObject& island = engine.createObject("Island");
        island.add<SphereCollider>().radius = 6;
    }
    game::StuckWatch watch{engine};
};

TEST_F(StuckWatchTest, RecordsABotHeldAtAShoreForMoreThanTenSeconds) {
    Controll& held = ship({0, 0, 8}, true);  // 2 units off the shore, and it cannot move
    frames(1);
    held.object().setName("Pinned");  // after set-up, which draws a bot name
    seconds(9.5f);
    EXPECT_TRUE(watch.stuck().empty());
    seconds(1.5f);
    ASSERT_EQ(watch.stuck().size(), 1u);  // once for the stretch, not once per sample
    seconds(5);
    ASSERT_EQ(watch.stuck().size(), 1u);
    const game::StuckShip& s = watch.stuck()[0];
    EXPECT_EQ(s.name, "Pinned");
    EXPECT_NEAR(s.position.z, 8, 1e-3);
    EXPECT_GT(s.seconds, game::StuckWatch::kStuckSeconds);
    EXPECT_EQ(game::StuckWatch::describe(s).rfind("ship 'Pinned' stuck against an island at (0.0, 8.0)", 0), 0u);
}

TEST_F(StuckWatchTest, ShipsThatGetAnywhereOrStandClearAreNotStuck) {
    Controll& sailing = ship({0, 0, 9}, true, 90);
    sailing.speed = 1;                                                // slow, but it leaves the shore behind
    Controll& resting = ship({40, 0, 0}, true);                       // at rest, but out at sea
    Controll& player = ship({-8, 0, 0}, false);                       // stopped at the shore by choice: no throttle
    for (Controll* c : {&sailing, &resting, &player}) c->damage = 0;  // nobody sinks meanwhile
    const platform::Handle<Controll> stopped = &player;
    seconds(25);
    EXPECT_TRUE(watch.stuck().empty());
    ASSERT_TRUE(stopped);
    EXPECT_FLOAT_EQ(stopped->coef, 0);
}

// A player pushing the stick toward a shore it cannot leave is stuck like a bot.
TEST_F(StuckWatchTest, APlayerUnderWayAtTheShoreCounts) {
    ship({-8, 0, 0}, false);  // speed 0: the throttle opens, the ship stays
    input.setPointer(true, {});
    input.setAxis("Vertical", 1);
    seconds(11);
    EXPECT_EQ(watch.stuck().size(), 1u);
}

}  // namespace
}  // namespace battle_test
