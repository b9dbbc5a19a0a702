#include "profile/profile_values.h"

#include <gtest/gtest.h>

#include <climits>

#include "content/balance.h"
#include "platform/store/memory_store.h"

namespace {

using game::ShipStat;

struct SelectionCase {
    const char* what;
    int stored;
    bool owned;
    int expected;
};

// A selection outside the catalogue or of something not owned reads as the
// first hull or captain, which every profile owns.
TEST(ProfileValues, ASelectionOutsideTheCatalogueOrNotOwnedReadsAsTheFirst) {
    const SelectionCase cases[] = {
        {"an owned hull", 3, true, 3},
        {"a hull not owned", 3, false, 0},
        {"the last hull, owned", 5, true, 5},
        {"one past the last", 6, true, 0},
        {"negative", -1, true, 0},
        {"the integer limit", INT_MAX, true, 0},
        {"the lowest integer", INT_MIN, true, 0},
    };
    // The same cases for captains, the last hull's standing for the last
    // captain and one past it for one past the last captain.
    const auto capitanOf = [](int hull) { return hull == 5 ? 10 : hull == 6 ? 11 : hull; };
    for (const SelectionCase& c : cases) {
        platform::MemoryStore store;
        store.setInt("CurShips", c.stored);
        store.setInt("CurCapitan", capitanOf(c.stored));
        if (c.owned) store.setInt(game::shipKey(c.stored), 1);
        if (c.owned) store.setInt(game::capitanKey(capitanOf(c.stored)), 1);
        EXPECT_EQ(game::selectedHull(store), c.expected) << c.what;
        EXPECT_EQ(game::selectedCapitan(store), c.expected == 5 ? 10 : c.expected) << c.what;
    }
}

// The ranges follow the balance values: cannon, chain-shot and mine bonuses
// fit the hull's positions, the others stay where every match still ends.
TEST(ProfileValues, StatRangesComeFromTheBalanceValues) {
    for (int hull = 0; hull < game::kHullCount; ++hull) {
        const auto& values = game::balance::hulls[hull];
        EXPECT_EQ(game::statRange(hull, ShipStat::cannons).high + game::balance::cannons, values.maxCannons);
        EXPECT_EQ(game::statRange(hull, ShipStat::cnippel).high, values.maxCnippel);
        EXPECT_EQ(game::statRange(hull, ShipStat::backMine).high, values.maxBackMine);
        EXPECT_LE(game::balance::speed + static_cast<float>(game::statRange(hull, ShipStat::speed).high), 15.0f);
        for (ShipStat stat : game::kShipStats) EXPECT_EQ(game::statRange(hull, stat).low, 0);
    }
    EXPECT_EQ(game::statRange(6, ShipStat::maxHp).high, 0) << "no hull, no bonus";
}

struct StatCase {
    const char* what;
    ShipStat stat;
    int stored;
    int expected;  // on hull 2
};

TEST(ProfileValues, StatisticsAreBroughtIntoTheirRange) {
    const StatCase cases[] = {
        {"hit points at the integer limit", ShipStat::maxHp, INT_MAX, game::balance::maxHpBonus},
        {"negative hit points", ShipStat::maxHp, -100, 0},
        {"a usual hit point bonus", ShipStat::maxHp, 80, 80},
        {"speed at the limit", ShipStat::speed, INT_MAX, game::balance::maxSpeedBonus},
        {"damage at the lowest integer", ShipStat::damage, INT_MIN, 0},
        {"cannons at the limit fit the hull", ShipStat::cannons, INT_MAX, 4},
        {"chain shot at the limit fits the bow", ShipStat::cnippel, INT_MAX, 2},
        {"mines within the stern", ShipStat::backMine, 1, 1},
    };
    for (const StatCase& c : cases) {
        platform::MemoryStore store;
        store.setInt(game::shipStatKey(2, c.stat), c.stored);
        EXPECT_EQ(game::checkedShipStat(store, 2, c.stat), c.expected) << c.what;
    }
}

// The match counter at the integer limit used to overflow on the next match.
TEST(ProfileValues, TheMatchCountStaysInRangeAtEveryEdge) {
    const struct {
        int stored, read, afterAMatch;
    } cases[] = {
        {0, 0, 1},
        {-7, 0, 1},
        {INT_MAX, game::balance::maxLevelCount, game::balance::maxLevelCount},
        {game::balance::maxLevelCount - 1, game::balance::maxLevelCount - 1, game::balance::maxLevelCount},
    };
    for (const auto& c : cases) {
        platform::MemoryStore store;
        store.setInt("level_count", c.stored);
        EXPECT_EQ(game::checkedLevelCount(store), c.read) << c.stored;
        EXPECT_EQ(game::countArenaMatch(store), c.afterAMatch) << c.stored;
        EXPECT_EQ(store.getInt("level_count"), c.afterAMatch) << c.stored;
    }
}

}  // namespace
