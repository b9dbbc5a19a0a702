/*
 * Adds and spends gold through the store, reading the balance with checkedGold() before a price is
 * compared with it or taken.
 */
#include "profile/gold.h"

#include "profile/profile_keys.h"
#include "profile/profile_values.h"

namespace game {

int addGold(platform::KeyValueStore& store, int amount) {
    const auto gold = store.addInt(keys::Gold, amount, kGoldRange.low, kGoldRange.high);
    return gold ? *gold : checkedGold(store);
}

bool spendGold(platform::KeyValueStore& store, int price) {
    if (price < 0) return false;
    bool paid = false;
    store.writeGroup([&] {
        const int gold = checkedGold(store);
        // Leaves only the lambda: nothing is written and paid stays false.
        if (gold < price) return;
        store.setInt(keys::Gold, gold - price);
        paid = true;
    });
    return paid;
}

}  // namespace game
