/*
 * Fixes the exact text of the profile's keys and the order of the ship statistics. Values are
 * found only under the key they were stored with, so a changed spelling would leave existing ones
 * unread.
 */
#include "profile/profile_keys.h"

#include <gtest/gtest.h>

namespace {

using game::ShipStat;

TEST(ProfileKeys, AreBuiltByPlainConcatenation) {
    const std::pair<std::string, std::string> cases[] = {
        {game::shipKey(0), "Ship0"},
        {game::shipKey(3), "Ship3"},
        {game::capitanKey(10), "Capitan10"},
        {game::shipStatKey(2, ShipStat::maxHp), "Ship2maxHp"},
        {game::shipStatKey(3, ShipStat::cannons), "Ship3cannons"},
        {game::shipStatKey(5, ShipStat::backMine), "Ship5backMine"},
        {game::shipStatKey(0, ShipStat::cnippel), "Ship0cnippel"},
    };
    // Indexes are plain decimal with no padding or separator, as in Ship2maxHp.
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(ProfileKeys, StatisticsComeInTheirFixedOrder) {
    std::vector<std::string_view> names;
    for (ShipStat stat : game::kShipStats) names.push_back(game::statName(stat));
    // Comparing whole vectors also catches a statistic added or removed.
    EXPECT_EQ(names, (std::vector<std::string_view>{"maxHp", "damage", "speed", "cannons", "cnippel", "backMine"}));
}

}  // namespace
