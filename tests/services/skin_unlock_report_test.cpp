// A skin bought in the hangar is reported through the analytics host (the
// skin shop's tests see it arrive), and not at all in a run that has none:
// one started straight in the hangar.
#include <gtest/gtest.h>

#include "hangar/hangar_fixture.h"

namespace hangar_test {
namespace {

TEST_F(HangarFixture, ASkinBoughtWithNoAnalyticsHostIsNotReported) {
    engine.destroyImmediate(*engine.find(game::kAnalyticsHostName));
    returningPlayer(700);
    openHangar();
    ASSERT_TRUE(button("b_ships")->click());
    ASSERT_TRUE(pressCell("Ship1"));
    ASSERT_TRUE(button("ButtonBuy")->click());
    EXPECT_EQ(store.getInt(game::shipKey(1)), 1) << "the purchase itself goes through";
    EXPECT_EQ(unlocksReported(), 0);
}

}  // namespace
}  // namespace hangar_test
