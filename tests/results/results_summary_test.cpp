/*
 * Writes a match result into the store, enters the "Reward" scene and reads its labels back, to
 * show that the screen displays the stored place and kills and leaves gold and place as they were.
 * The labels are checked right after entry, so each case has to store its values first and enter
 * afterwards. The win rule is also checked by itself, without a scene.
 */
#include "results/results_summary.h"

#include <gtest/gtest.h>

#include "hangar/hangar_world.h"

namespace hangar_test {
namespace {

namespace keys = game::keys;

class ResultsSummaryTest : public ::testing::Test, protected HangarWorld {
protected:
    ResultsSummaryTest() { store.setInt(keys::firstStart12, 1); }
};

struct ResultCase {
    int place, kills;
    const char* status;
};

TEST_F(ResultsSummaryTest, ShowsTheStoredResultAndPaysNothing) {
    const ResultCase cases[] = {
        {1, 4, "VICTORY!"},
        {2, 1, "YOU LOSE"},  // second place already loses
        {9, 0, "YOU LOSE"},
        {0, 0, "VICTORY!"},  // nothing written: counts as first place
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.place);
        store.setInt(keys::place, c.place);
        store.setInt(keys::kills, c.kills);
        store.setInt(keys::Gold, 50);
        enter("Reward");
        EXPECT_EQ(text("t_place"), std::to_string(c.place));
        EXPECT_EQ(text("t_kills"), std::to_string(c.kills));
        EXPECT_EQ(text("t_status"), c.status);
        // Sixty more frames give a delayed or counted-up payment time to land; the gold must still
        // be the 50 stored above.
        frames(60);
        EXPECT_EQ(store.getInt(keys::Gold), 50);
        EXPECT_EQ(store.getInt(keys::place), c.place) << "the result is only read";
    }
}

TEST_F(ResultsSummaryTest, ContinueClicksAndGoesBackToTheHangar) {
    store.setInt(keys::place, 3);
    enter("Reward");
    ASSERT_NE(button("b_continue"), nullptr);
    ASSERT_TRUE(button("b_continue")->click());
    EXPECT_EQ(audio.countOf("click"), 1u);
    frames(1);
    EXPECT_EQ(engine.sceneName(), "Menu");
    EXPECT_NE(engine.find("b_play"), nullptr);
}

TEST(ResultsSummary, APlaceBelowTwoWins) {
    EXPECT_TRUE(game::isWinningPlace(0));
    EXPECT_TRUE(game::isWinningPlace(1));
    EXPECT_FALSE(game::isWinningPlace(2));
}

}  // namespace
}  // namespace hangar_test
