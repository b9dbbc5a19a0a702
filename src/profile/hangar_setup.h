#pragma once
// The profile's share of the hangar's set-up: the three match flags are
// cleared on every visit, and a profile that has never started is filled
// with its first-start values.
#include <array>

#include "platform/core/random.h"
#include "platform/store/key_value_store.h"
#include "profile/profile_keys.h"

namespace game {

// Each hull's first-start bonus per statistic, indexed [hull][ShipStat]:
// bigger hulls start tougher, harder-hitting and with more main cannons.
inline constexpr std::array<std::array<int, kShipStats.size()>, kHullCount> kFirstStartHullBonus = {{
    //  maxHp damage speed cannons cnippel backMine
    {0, 0, 0, 1, 0, 0},
    {30, 4, 0, 2, 0, 0},
    {80, 6, 0, 2, 0, 0},
    {130, 8, 0, 3, 0, 0},
    {180, 10, 0, 4, 0, 0},
    {250, 10, 0, 4, 0, 0},
}};

// A first nickname is "Player" and a number drawn from [min, max).
inline constexpr int kNicknameNumberMin = 32341;
inline constexpr int kNicknameNumberMax = 99898;

// Runs each time the hangar's menu manager is created, before its first frame.
// Draws one random number, and only on the first start.
void hangarSetup(platform::KeyValueStore& store, platform::Random& random);

}  // namespace game
