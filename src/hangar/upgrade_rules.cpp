/*
 * Works out what an upgrade row shows and how far it may go, without touching profile or scene.
 * The template's base value links the two: shownStatValue adds the stored bonus to it, and
 * rowLimit takes it off the hull's maximum.
 */
#include "hangar/upgrade_rules.h"

#include <cmath>

#include "content/balance.h"

namespace game {

std::optional<ShipStat> statNamed(std::string_view prefName) {
    for (ShipStat stat : kShipStats)
        if (statName(stat) == prefName) return stat;
    return std::nullopt;
}

float templateBase(ShipStat stat) {
    switch (stat) {
        case ShipStat::maxHp:
            return balance::maxHp;
        case ShipStat::damage:
            return balance::damage;
        case ShipStat::speed:
            return balance::speed;
        case ShipStat::cannons:
            return static_cast<float>(balance::cannons);
        case ShipStat::cnippel:
            return static_cast<float>(balance::cnippelCount);
        case ShipStat::backMine:
            return static_cast<float>(balance::backMineCount);
    }
    return 0;
}

int shownStatValue(ShipStat stat, int stored) {
    return static_cast<int>(std::trunc(templateBase(stat) + static_cast<float>(stored)));
}

RowLimit rowLimit(ShipStat stat, int hull, int ownMaxLevel) {
    if (stat == ShipStat::maxHp || stat == ShipStat::damage || stat == ShipStat::speed) return {ownMaxLevel, {}};
    // An unknown hull gets no steps, and the check keeps the index inside the table.
    if (hull < 0 || hull >= balance::hullCount) return {0, 0};
    const balance::HullValues& h = balance::hulls[hull];
    const int maximum = stat == ShipStat::cannons   ? h.maxCannons
                        : stat == ShipStat::cnippel ? h.maxCnippel
                                                    : h.maxBackMine;
    // A maximum of 5 with 1 cannon on the template leaves 4 steps.
    return {maximum - static_cast<int>(templateBase(stat)), maximum};
}

// Testing the step first avoids dividing by zero. With step 2 and limit 3, a stored 4 allows
// another step and 6 does not.
bool stepAllowed(int stored, int step, int maxLevel) { return step > 0 && stored / step < maxLevel; }

}  // namespace game
