#include "profile/hangar_setup.h"

#include <string>

namespace game {
namespace {

// The cheat flags last from the nickname code to the next hangar visit.
void clearMatchFlags(platform::KeyValueStore& store) {
    store.setInt(keys::Exp, 0);
    store.setInt(keys::BigDamage, 0);
    store.setInt(keys::BigShips, 0);
}

// The order of these writes is the order an old profile was filled in.
void firstStart(platform::KeyValueStore& store, platform::Random& random) {
    store.setInt(keys::firstStart12, 1);
    store.setInt(keys::CurShip, 0);
    store.setInt(keys::level_count, 0);
    store.setInt(keys::StartCounts, 0);
    store.setText(keys::Nickname, "Player" + std::to_string(random.rangeInt(kNicknameNumberMin, kNicknameNumberMax)));
    store.setInt(keys::Auto, 0);
    for (int hull = 0; hull < kHullCount; ++hull) store.setInt(shipKey(hull), hull == 0 ? 1 : 0);
    for (int capitan = 0; capitan < kCapitanCount; ++capitan) store.setInt(capitanKey(capitan), capitan == 0 ? 1 : 0);
    store.setInt(keys::Gold, 0);
    store.setInt(keys::Cannons, 3);
    store.setInt(keys::Cnippel, 1);
    store.setInt(keys::BackMine, 1);
    for (int hull = 0; hull < kHullCount; ++hull) {
        for (ShipStat stat : kShipStats) {
            store.setInt(shipStatKey(hull, stat), kFirstStartHullBonus[hull][static_cast<std::size_t>(stat)]);
        }
    }
    clearMatchFlags(store);
}

}  // namespace

// One group, the first-start flag inside it: a start killed half-way leaves
// a profile that has not started at all, and the next start fills it whole.
// A flag that could not be read is not a fresh profile: filling it would
// put the first-start values over the player's progress. A store that had
// already stopped saving still reads what it holds, so a fresh profile that
// cannot be saved gets its first-start values for the session.
void hangarSetup(platform::KeyValueStore& store, platform::Random& random) {
    store.writeGroup([&] {
        clearMatchFlags(store);
        const bool savingBefore = store.saving();
        const bool started = store.getInt(keys::firstStart12) != 0;
        const bool readFailed = savingBefore && !store.saving();
        if (!started && !readFailed) firstStart(store, random);
    });
}

}  // namespace game
