#include "profile/start_counts.h"

namespace game {

int matchSceneOf(int startCounts) { return startCounts >= 0 && startCounts <= kLastArena ? startCounts : 1; }

int startCountsAfter(int scene) {
    const int next = matchSceneOf(scene) + 1;
    return next > kLastArena ? 1 : next;
}

}  // namespace game
