#include "profile/start_counts.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct CounterCase {
    int stored;
    int scene;  // the match Play starts
    int after;  // the counter it leaves
};

TEST(StartCounts, NamesTheSceneAndAdvancesThroughTheArenas) {
    const CounterCase cases[] = {
        {0, 0, 1},  // a fresh profile plays the tutorial first
        {1, 1, 2},
        {2, 2, 3},
        {3, 3, 1},  // the last arena wraps round to the first
        // Hand-edited values name arena 1, so Play never waits for a missing scene.
        {4, 1, 2},
        {-1, 1, 2},
        {1000, 1, 2},
    };
    for (const CounterCase& c : cases) {
        EXPECT_EQ(matchSceneOf(c.stored), c.scene) << "stored " << c.stored;
        EXPECT_EQ(startCountsAfter(matchSceneOf(c.stored)), c.after) << "stored " << c.stored;
    }
}

}  // namespace
}  // namespace game
