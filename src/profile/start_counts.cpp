#include "profile/start_counts.h"

#include "profile/profile_keys.h"

namespace game {

int matchSceneOf(int startCounts) { return startCounts >= 0 && startCounts <= kLastArena ? startCounts : 1; }

int startCountsAfter(int scene) {
    const int next = matchSceneOf(scene) + 1;
    return next > kLastArena ? 1 : next;
}

}  // namespace game

namespace game {

int advanceStartCounts(platform::KeyValueStore& store) {
    int scene = 0;
    store.writeGroup([&] {
        scene = matchSceneOf(store.getInt(keys::StartCounts));
        store.setInt(keys::StartCounts, startCountsAfter(scene));
    });
    return scene;
}

}  // namespace game
