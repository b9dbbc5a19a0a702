#include "profile/start_counts.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/store/memory_store.h"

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

// Play and the results screen's Next both advance the counter through the
// store in one group: Play starts the scene it named, Next the one it names now.
TEST(StartCounts, AdvancingThroughTheStoreNeverOverflows) {
    const struct { int stored, named, next; } cases[] = {{0, 0, 1}, {3, 3, 1}, {INT_MAX, 1, 2}, {INT_MIN, 1, 2}};
    for (const auto& c : cases) {
        platform::MemoryStore store;
        store.setInt("StartCounts", c.stored);
        const StartCountsStep step = advanceStartCounts(store);
        EXPECT_EQ(step.named, c.named) << c.stored;
        EXPECT_EQ(step.next, c.next) << c.stored;
        EXPECT_EQ(store.getInt("StartCounts"), c.next) << c.stored;
    }
}

}  // namespace
}  // namespace game
