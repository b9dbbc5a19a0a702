#include "profile/gold.h"

#include <algorithm>
#include <climits>

#include "profile/profile_keys.h"

namespace game {

int addGold(platform::KeyValueStore& store, int amount) {
    const long long sum = static_cast<long long>(store.getInt(keys::Gold)) + amount;
    const int gold = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    store.setInt(keys::Gold, gold);
    return gold;
}

}  // namespace game
