/*
 * Turns raw profile integers into numbers the game can use: a reader fetches its key from the
 * store and clamps the value to a range or, for a selection, falls back to 0. Ranges for hull
 * statistics come from the balance table, the others from constants. A corrected value is not
 * written back; countArenaMatch alone changes the store.
 */
#include "profile/profile_values.h"

#include <algorithm>

#include "content/balance.h"

namespace game {
namespace {

// selectedHull accepts hulls by kHullCount while statRange indexes balance::hulls by hullCount, so
// the two must agree.
static_assert(balance::hullCount == kHullCount && balance::capitanCount == kCapitanCount);

int within(int value, ValueRange range) { return std::clamp(value, range.low, range.high); }

// Ownership must be exactly 1: a stored CurShips of 3 gives 3 if Ship3 holds 1, otherwise 0, and a
// 7 gives 0. Index 0 comes back whether or not it is owned.
int ownedOrFirst(const platform::KeyValueStore& store, std::string_view selectionKey, int count,
                 std::string (*ownershipKey)(int)) {
    const int chosen = store.getInt(selectionKey);
    if (chosen < 0 || chosen >= count) return 0;
    return store.getInt(ownershipKey(chosen)) == 1 ? chosen : 0;
}

}  // namespace

ValueRange statRange(int hull, ShipStat stat) {
    if (hull < 0 || hull >= balance::hullCount) return {};
    const balance::HullValues& values = balance::hulls[hull];
    switch (stat) {
        case ShipStat::maxHp:
            return {0, balance::maxHpBonus};
        case ShipStat::damage:
            return {0, balance::maxDamageBonus};
        case ShipStat::speed:
            return {0, balance::maxSpeedBonus};
        // The template's own cannon takes one of the hull's positions.
        case ShipStat::cannons:
            return {0, values.maxCannons - balance::cannons};
        case ShipStat::cnippel:
            return {0, values.maxCnippel};
        case ShipStat::backMine:
            return {0, values.maxBackMine};
    }
    return {};
}

int selectedHull(const platform::KeyValueStore& store) {
    return ownedOrFirst(store, keys::CurShips, kHullCount, shipKey);
}

int selectedCapitan(const platform::KeyValueStore& store) {
    return ownedOrFirst(store, keys::CurCapitan, kCapitanCount, capitanKey);
}

int checkedShipStat(const platform::KeyValueStore& store, int hull, ShipStat stat) {
    // A hull outside the catalogue has the range {0, 0}, so its bonus reads 0 whatever is stored.
    return within(store.getInt(shipStatKey(hull, stat)), statRange(hull, stat));
}

int checkedLevelCount(const platform::KeyValueStore& store) {
    return within(store.getInt(keys::level_count), kLevelCountRange);
}

int checkedGold(const platform::KeyValueStore& store) { return within(store.getInt(keys::Gold), kGoldRange); }

int countArenaMatch(platform::KeyValueStore& store) {
    const auto count = store.addInt(keys::level_count, 1, kLevelCountRange.low, kLevelCountRange.high);
    return count ? *count : checkedLevelCount(store);
}

}  // namespace game
