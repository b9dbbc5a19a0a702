// The upgrade prices, limits and steps against the rules they are chosen by,
// over every hull's first-start profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/balance.h"
#include "hangar/menu_manager.h"
#include "hangar/upgrade_rules.h"
#include "profile/hangar_setup.h"

namespace {

using game::balance::upgradeRows;

// Steps a hull can still buy on a row: the limit less the steps its first-start bonus already
// holds. With a limit of 5, a stored bonus of 6 and numberPlus 2, that is 5 - 6 / 2 = 2. A
// numberPlus of zero or less gives 0 instead of a division by zero. The row's name must be a known
// stat, because the lookup is dereferenced at once.
int stepsLeft(const game::balance::UpgradeRow& row, int hull) {
    const game::ShipStat stat = *game::statNamed(row.prefName);
    const int stored = game::kFirstStartHullBonus[hull][static_cast<std::size_t>(stat)];
    const int limit = game::rowLimit(stat, hull, row.maxLevel).steps;
    return row.numberPlus > 0 ? limit - stored / row.numberPlus : 0;
}

TEST(HangarBalance, EveryHullStartsWithAStepLeftOnEveryRow) {
    for (int hull = 0; hull < game::balance::hullCount; ++hull)
        for (const auto& row : upgradeRows) {
            SCOPED_TRACE(std::string(row.prefName) + " on hull " + std::to_string(hull));
            ASSERT_TRUE(game::statNamed(row.prefName));
            EXPECT_GT(row.numberPlus, 0);
            EXPECT_GE(stepsLeft(row, hull), 1);
        }
}

TEST(HangarBalance, TheTutorialsGoldPaysAStepOfTheFirstHull) {
    // Starts above any sensible price, so if no row has a step left it stays there and the check
    // fails.
    int cheapest = 1 << 30;
    for (const auto& row : upgradeRows)
        if (stepsLeft(row, 0) > 0) cheapest = std::min(cheapest, row.price);
    EXPECT_LE(cheapest, game::balance::hangarTutorialGold);
}

TEST(HangarBalance, AStepEveryTwoOrThreeMatchesAndTheLastStepsTakeMany) {
    for (const auto& row : upgradeRows) {
        SCOPED_TRACE(row.prefName);
        EXPECT_GE(row.price, 2 * game::balance::typicalMatchPay);
        EXPECT_LE(row.price, 3 * game::balance::typicalMatchPay);
    }
    for (int hull = 0; hull < game::balance::hullCount; ++hull) {
        long long all = 0;
        // Widened before the multiplication, so that neither a product nor the sum is held to the
        // range of int.
        for (const auto& row : upgradeRows) all += static_cast<long long>(stepsLeft(row, hull)) * row.price;
        EXPECT_GE(all, 50LL * game::balance::typicalMatchPay) << "hull " << hull << ": fifty matches at least";
    }
}

TEST(HangarBalance, EveryPriceIsBelowTheNoPriceMark) {
    // A price equal to the mark could not be told from having no price.
    for (const auto& hull : game::balance::hulls) EXPECT_LT(hull.price, game::MenuManager::kNoPrice) << hull.name;
    for (int price : game::balance::capitanPrices) EXPECT_LT(price, game::MenuManager::kNoPrice);
}

}  // namespace
