#include "profile/gold.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>

#include "platform/store/memory_store.h"
#include "platform/store/profile_fixtures.h"
#include "platform/store/sqlite_store.h"

namespace {

struct GoldCase {
    const char* what;
    std::optional<int> start;  // nullopt: "Gold" never written
    int amount;
    int expected;
};

// Gold never leaves 0 to INT_MAX, whatever the stored value and the amount;
// a balance edited outside that range counts as the nearer limit.
const GoldCase kAddCases[] = {
    {"a first payout on a fresh profile", std::nullopt, 300, 300},
    {"a payout added to a balance", 150, 150, 300},
    {"a price taken off", 100, -30, 70},
    {"a price taken off exactly", 100, -100, 0},
    {"a price larger than the balance stops at zero", 100, -101, 0},
    {"a negative amount on a fresh profile stops at zero", std::nullopt, -5, 0},
    {"the gold code near the limit stops at the limit", INT_MAX - 1, 999999, INT_MAX},
    {"one more at the limit stays at the limit", INT_MAX, 1, INT_MAX},
    {"the largest fall from the limit", INT_MAX, INT_MIN, 0},
    {"a hand-edited negative balance counts as zero", -500, 100, 100},
    {"the lowest integer stored counts as zero", INT_MIN, -1, 0},
    {"nothing added leaves a balance as it is", 42, 0, 42},
};

template <typename Make>
void checkAdds(Make make) {
    for (const GoldCase& c : kAddCases) {
        auto store = make();
        if (c.start) store->setInt("Gold", *c.start);
        EXPECT_EQ(game::addGold(*store, c.amount), c.expected) << c.what;
        EXPECT_EQ(store->getInt("Gold"), c.expected) << c.what;
        EXPECT_TRUE(store->saving()) << c.what;
    }
}

TEST(AddGold, KeepsGoldBetweenZeroAndTheLimitInMemory) {
    checkAdds([] { return std::make_unique<platform::MemoryStore>(); });
}

// The file store does the add in one statement of its own; it must agree.
TEST(AddGold, KeepsGoldBetweenZeroAndTheLimitOnFile) {
    testing_files::TempFolder folder;
    int n = 0;
    checkAdds(
        [&] { return std::move(platform::SqliteStore::open(folder / ("p" + std::to_string(n++) + ".sqlite")).store); });
}

TEST(AddGold, AGoldKeyHoldingTextCountsAsZero) {
    platform::MemoryStore store;
    store.setText("Gold", "lots");
    EXPECT_EQ(game::addGold(store, 7), 7);
    EXPECT_EQ(store.getInt("Gold"), 7);
}

struct SpendCase {
    const char* what;
    int gold;
    int price;
    bool paid;
    int left;
};

TEST(SpendGold, TakesThePriceOnlyWhenTheBalanceCoversIt) {
    const SpendCase cases[] = {
        {"exactly the price leaves nothing", 600, 600, true, 0},
        {"more than the price", 601, 600, true, 1},
        {"one short is refused", 599, 600, false, 599},
        {"a free item", 0, 0, true, 0},
        {"a negative price is refused, never paid out", 10, -5, false, 10},
        {"a hand-edited negative balance counts as zero", -50, 0, true, 0},
        {"the largest balance buys the largest price", INT_MAX, INT_MAX, true, 0},
    };
    for (const SpendCase& c : cases) {
        platform::MemoryStore store;
        store.setInt("Gold", c.gold);
        EXPECT_EQ(game::spendGold(store, c.price), c.paid) << c.what;
        EXPECT_EQ(store.getInt("Gold"), c.left) << c.what;
    }
}

// A purchase is the price and the ownership in one group: a write failing
// between them leaves neither, never a free hull or lost gold.
TEST(SpendGold, JoinsThePurchasesGroupSoAFailedWriteKeepsBoth) {
    platform::MemoryStore store;
    store.setInt("Gold", 700);
    store.failWritesAfter(1);
    const bool landed = store.writeGroup([&] {
        if (game::spendGold(store, 600)) store.setInt("Ship1", 1);
    });
    EXPECT_FALSE(landed);
    EXPECT_EQ(store.getInt("Gold"), 700);
    EXPECT_EQ(store.getInt("Ship1"), 0);
}

}  // namespace
