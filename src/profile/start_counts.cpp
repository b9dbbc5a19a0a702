/*
 * Maps the stored counter to a match scene and steps it on: 0 to 1, 1 to 2, 2 to 3 and 3 back to
 * 1, never back to 0.
 */
#include "profile/start_counts.h"

#include "profile/profile_keys.h"

namespace game {

int matchSceneOf(int startCounts) { return startCounts >= 0 && startCounts <= kLastArena ? startCounts : 1; }

int startCountsAfter(int scene) {
    // Mapping before the + 1 keeps it from overflowing: INT_MAX names 1 and gives 2.
    const int next = matchSceneOf(scene) + 1;
    return next > kLastArena ? 1 : next;
}

}  // namespace game

namespace game {

StartCountsStep advanceStartCounts(platform::KeyValueStore& store) {
    StartCountsStep step;
    store.writeGroup([&] {
        step.named = matchSceneOf(store.getInt(keys::StartCounts));
        step.next = startCountsAfter(step.named);
        store.setInt(keys::StartCounts, step.next);
    });
    return step;
}

}  // namespace game
