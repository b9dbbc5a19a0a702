/*
 * Builds the profile's hull, statistic and captain keys by plain concatenation; an index is used
 * as given, with no range check.
 */
#include "profile/profile_keys.h"

namespace game {

std::string_view statName(ShipStat stat) {
    // Indexed by the enum's value, so the order must follow ShipStat.
    static constexpr std::array<std::string_view, kShipStats.size()> kNames = {"maxHp",   "damage",  "speed",
                                                                               "cannons", "cnippel", "backMine"};
    return kNames[static_cast<std::size_t>(stat)];
}

std::string shipKey(int hull) { return "Ship" + std::to_string(hull); }

std::string shipStatKey(int hull, ShipStat stat) { return shipKey(hull).append(statName(stat)); }

std::string capitanKey(int capitan) { return "Capitan" + std::to_string(capitan); }

}  // namespace game
