#include "results/reward_amounts.h"

#include <algorithm>

#include "content/balance.h"

namespace game {

bool isWinningPlace(int place) { return place < 2; }

int baseReward(int place) {
    if (isWinningPlace(place)) return balance::winReward;
    // Clamped before multiplying, so no stored place can overflow the sum.
    const int p = std::min(place, balance::placeRewardBase / balance::placeRewardStep + 1);
    return std::max(0, balance::placeRewardBase - balance::placeRewardStep * p);
}

int doubledReward(int place) { return 2 * baseReward(place); }

}  // namespace game
