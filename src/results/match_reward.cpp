/*
 * Stores a finished match's result and later moves its gold into the balance; RewardDue carries
 * the amount between the two.
 */
#include "results/match_reward.h"

#include <algorithm>

#include "profile/gold.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"
#include "results/reward_amounts.h"

namespace game {

void recordMatchResult(platform::KeyValueStore& store, int place, int kills) {
    store.writeGroup([&] {
        store.setInt(keys::place, place);
        store.setInt(keys::kills, kills);
        store.setInt(keys::RewardDue, baseReward(place));
    });
}

int payRewardDue(platform::KeyValueStore& store) {
    int balance = 0;
    store.writeGroup([&] {
        // If saving() turns false across the read, the read counts as failed, and its value is not
        // taken as the amount due.
        const bool savingBefore = store.saving();
        const int stored = store.getInt(keys::RewardDue);
        const bool readFailed = savingBefore && !store.saving();
        // No match pays more than a win, so a hand-edited amount cannot mint gold.
        const int due = readFailed ? 0 : std::clamp(stored, 0, baseReward(1));
        balance = due > 0 ? addGold(store, due) : checkedGold(store);
        // A negative amount pays nothing but is still cleared.
        if (!readFailed && stored != 0) store.setInt(keys::RewardDue, 0);
    });
    return balance;
}

}  // namespace game
