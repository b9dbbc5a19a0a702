#pragma once
// The upgrade rows' arithmetic: which statistic a row names, the value it
// shows, how many steps its limit allows on a hull, and whether one more
// step may be bought.
#include <optional>
#include <string_view>

#include "profile/profile_keys.h"

namespace game {

std::optional<ShipStat> statNamed(std::string_view prefName);

// The ship template's value of a statistic before any hull bonus.
float templateBase(ShipStat stat);

// What a row shows for a stored bonus: the whole part of base + stored.
int shownStatValue(ShipStat stat, int stored);

struct RowLimit {
    int steps = 0;                    // the row's MaxLevel
    std::optional<int> countMaximum;  // for the cannon counts: the hull's maximum, shown after the value
};

// For hit points, damage and speed the row's own limit holds. For the
// cannon counts the limit is the hull's maximum less the template's own
// cannons, so that every step bought puts one more cannon on the ship: a
// step past that would take gold for a cannon the hull has no place for.
RowLimit rowLimit(ShipStat stat, int hull, int ownMaxLevel);

// One more step is allowed while stored / step is below the limit; a row
// whose step adds nothing is never live.
bool stepAllowed(int stored, int step, int maxLevel);

}  // namespace game
