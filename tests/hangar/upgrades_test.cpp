// Upgrade rows and the window that buys their steps.
#include "hangar/upgrades.h"

#include <gtest/gtest.h>

#include "content/balance.h"
#include "hangar/hangar_fixture.h"
#include "hangar/upgrade_rules.h"

namespace hangar_test {
namespace {

using game::ShipStat;

// gold and stored go into the profile before the hangar opens; live is the answer expected from
// the row, its button and its arrow alike.
struct LiveCase {
    const char* name;
    int gold;
    int stored;
    bool live;
};

// maxHp: 160 a step, 10 per step, 40 steps.
TEST_F(HangarFixture, ARowIsLiveExactlyWhileAStepIsAffordableAndLeft) {
    // The stored value counts points, not steps. At 10 points a step the limit is 40 * 10 = 400,
    // so 390 leaves one step to buy, and 900, a value beyond the limit, must count as full rather
    // than as room for more.
    const LiveCase cases[] = {
        {"a coin short", 159, 0, false},    {"exactly the price", 160, 0, true},  {"one step left", 1000, 390, true},
        {"at the limit", 1000, 400, false}, {"past the limit", 1000, 900, false},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store, so no gold or points carry over from the case
        // before it.
        store = MemoryStore();
        returningPlayer(c.gold);
        store.setInt(game::shipStatKey(0, ShipStat::maxHp), c.stored);
        openHangar();
        ASSERT_TRUE(button("b_ships")->click());
        frames(1);
        game::ButtonUpgrade* hp = row("maxHp");
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(hp->live(), c.live);
        EXPECT_EQ(hp->object().get<Button>()->interactable, c.live);
        EXPECT_EQ(hp->object().findChild("upgradeArrow")->get<Image>()->enabled(), c.live);
        EXPECT_EQ(text("t_gold"), std::to_string(c.gold));
    }
}

TEST_F(HangarFixture, RowsShowTheSelectedHullsValuesAndItsCannonMaximum) {
    // Hull 3 is made owned, then selected, and given points of its own, so a row that read the
    // first hull would show other numbers.
    returningPlayer(0);
    store.setInt(game::shipKey(3), 1);
    store.setInt(keys::CurShips, 3);
    store.setInt(game::shipStatKey(3, ShipStat::maxHp), 130);
    store.setInt(game::shipStatKey(3, ShipStat::cannons), 3);
    store.setInt(game::shipStatKey(3, ShipStat::cnippel), 1);
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    // A row shows the hull's base plus the stored points: 230 with 130 stored leaves a base of
    // 100.
    EXPECT_EQ(row("maxHp")->object().findChild("t_count")->get<Text>()->text, "230");
    EXPECT_EQ(row("damage")->object().findChild("t_count")->get<Text>()->text, "12");
    EXPECT_EQ(row("speed")->object().findChild("t_count")->get<Text>()->text, "4") << "4.5 shows its whole part";
    // The ship's own cannon is counted on top of the stored ones, so 3 stored shows as 4. The
    // cnippel row has no such extra, and its stored 1 shows as 1.
    EXPECT_EQ(row("cannons")->object().findChild("t_count")->get<Text>()->text, "4 / 6");
    EXPECT_EQ(row("cnippel")->object().findChild("t_count")->get<Text>()->text, "1 / 3");
    EXPECT_EQ(row("maxHp")->object().findChild("t_price")->get<Text>()->text, "160");
}

TEST_F(HangarFixture, TheWindowBuysStepsUntilTheGoldRunsShortThenCloses) {
    returningPlayer(330);  // two steps of 160, and 10 over
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    frames(1);
    ASSERT_TRUE(row("maxHp")->object().get<Button>()->click());
    game::UpgradeWindow* window = upgradeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PrefName, "Ship0maxHp");
    EXPECT_EQ(text("t_from"), "100");
    EXPECT_EQ(text("t_to"), "110");
    EXPECT_EQ(text("price"), "160");

    ASSERT_TRUE(engine.find("b_buy")->get<Button>()->click());
    // 330 - 160 leaves 170, which still covers another 160, so the window has to stay open and
    // move its values on by one step.
    EXPECT_EQ(gold(), 170);
    EXPECT_EQ(store.getInt("Ship0maxHp"), 10);
    EXPECT_EQ(text("t_from"), "110");
    EXPECT_EQ(text("t_to"), "120");
    EXPECT_FALSE(window->object().destroyQueued()) << "another step is affordable";
    EXPECT_EQ(row("maxHp")->object().findChild("t_count")->get<Text>()->text, "110");

    // Drops the sounds of opening the window and of the first purchase, so that the exact count
    // below covers the second purchase alone.
    audio.clear();
    ASSERT_TRUE(engine.find("b_buy")->get<Button>()->click());
    EXPECT_EQ(gold(), 10);
    EXPECT_EQ(store.getInt("Ship0maxHp"), 20);
    EXPECT_TRUE(window->object().destroyQueued()) << "10 gold buys no further step";
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].clip, "coins");
    EXPECT_EQ(audio.played()[1].clip, "click");
    // The purchase only queues the window's destruction. The object is gone once this frame has
    // run, so window must not be used after it.
    frames(1);
    EXPECT_EQ(upgradeWindow(), nullptr);
}

TEST_F(HangarFixture, TheLastStepClosesTheWindowAndNoStepIsSoldPastTheLimit) {
    returningPlayer(5000);
    store.setInt(game::shipStatKey(0, ShipStat::speed), 2);  // speed: 3 steps of 1
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    frames(1);
    ASSERT_TRUE(row("speed")->object().get<Button>()->click());
    game::UpgradeWindow* window = upgradeWindow();
    ASSERT_NE(window, nullptr);
    window->BuyThis();
    EXPECT_EQ(store.getInt("Ship0speed"), 3);
    EXPECT_TRUE(window->object().destroyQueued());
    // No frame has run since the window was queued for destruction, so it can still be called. The
    // limit itself has to refuse this step, as there is gold enough for it.
    window->BuyThis();  // a press that arrives anyway
    EXPECT_EQ(store.getInt("Ship0speed"), 3);
    // One step of 240 is paid for, and the refused press takes nothing.
    EXPECT_EQ(gold(), 5000 - 240);
    frames(1);
    EXPECT_FALSE(row("speed")->live());
}

// Every step puts one more cannon on the ship: the hull's maximum counts
// the template's own cannon, so no step is sold for a cannon with no place.
TEST_F(HangarFixture, CannonStepsStopWhereTheHullIsFull) {
    returningPlayer(5000);
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    frames(1);
    ASSERT_TRUE(row("cannons")->live()) << "2 / 3 on the first hull";
    ASSERT_TRUE(row("cannons")->object().get<Button>()->click());
    upgradeWindow()->BuyThis();
    // One cannon was already stored before the purchase, shown as 2 / 3 together with the ship's
    // own. The purchase makes that 2 stored and 3 / 3 shown, so this hull is full at 2 stored
    // cannons, not 3.
    EXPECT_EQ(store.getInt("Ship0cannons"), 2);
    EXPECT_EQ(row("cannons")->object().findChild("t_count")->get<Text>()->text, "3 / 3");
    EXPECT_TRUE(upgradeWindow() == nullptr || upgradeWindow()->object().destroyQueued());
    frames(1);
    EXPECT_FALSE(row("cannons")->live());
}

TEST_F(HangarFixture, AStepKilledHalfWayTakesNoGoldAndAddsNothing) {
    returningPlayer(500);
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    frames(1);
    ASSERT_TRUE(row("damage")->object().get<Button>()->click());
    // One write goes through and the next fails, which breaks the purchase between taking the gold
    // and adding the step. Both must then read as they did before. The failure is switched on only
    // around the purchase, so opening the hangar is not affected.
    store.failWritesAfter(1);
    upgradeWindow()->BuyThis();
    store.failWritesAfter(-1);
    EXPECT_EQ(gold(), 500);
    EXPECT_EQ(store.getInt("Ship0damage"), 0);
    EXPECT_EQ(text("t_info"), "NOT SAVED, TRY AGAIN");
}

TEST(UpgradeRules, AStepOfNothingIsNeverLiveAndTheLevelCountsWholeSteps) {
    struct Case {
        int stored, step, maxLevel;
        bool allowed;
    };
    // Only whole steps count towards the level: 39 stored at 10 a step is level 3 of 4 and may go
    // on, while 40 is level 4 and full. A step of zero or less is refused whatever is stored, and
    // a limit of 0 allows no step at all.
    const Case cases[] = {{0, 0, 5, false},   {0, -3, 5, false}, {39, 10, 4, true},
                          {40, 10, 4, false}, {0, 1, 0, false},  {2, 1, 3, true}};
    for (const Case& c : cases)
        EXPECT_EQ(game::stepAllowed(c.stored, c.step, c.maxLevel), c.allowed)
            << c.stored << " stored, step " << c.step << ", limit " << c.maxLevel;
}

TEST_F(HangarFixture, AnUnknownStatisticShowsItsValueUnchanged) {
    returningPlayer(0);
    openHangar();
    game::ButtonUpgrade* hp = row("maxHp");
    // The row is renamed after it was built, so Refresh() meets a name that is no ship statistic.
    // The label must then be the bare number, with no maximum after it.
    hp->PrefName = "luck";
    hp->Refresh();
    EXPECT_EQ(hp->object().findChild("t_count")->get<Text>()->text, std::to_string(hp->shownValue()));
    EXPECT_FALSE(hp->live());
}

}  // namespace
}  // namespace hangar_test
