#include "profile/gold.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/store/memory_store.h"

namespace {

struct GoldCase {
    std::optional<int> start;  // nullopt: "Gold" never written
    int amount;
    int expected;
};

TEST(AddGold, AddsAndSaturatesAtTheLimitsOfInt) {
    const GoldCase cases[] = {
        {std::nullopt, 300, 300},
        {150, 150, 300},
        {100, -30, 70},
        {INT_MAX - 1, 999999, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MIN + 1, -5, INT_MIN},
        {INT_MAX, INT_MIN, -1},
    };
    for (const GoldCase& c : cases) {
        platform::MemoryStore store;
        if (c.start) store.setInt("Gold", *c.start);
        EXPECT_EQ(game::addGold(store, c.amount), c.expected) << "start " << c.start.value_or(0) << " + " << c.amount;
        EXPECT_EQ(store.getInt("Gold"), c.expected);
    }
}

}  // namespace
