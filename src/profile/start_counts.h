#pragma once
// "StartCounts" names the match scene the hangar's Play starts next: 0 the
// tutorial, then the arenas 1, 2 and 3 in turn.
#include "platform/store/key_value_store.h"

namespace game {

inline constexpr int kLastArena = 3;

// The match scene a counter names. A value outside 0 to 3 (a profile edited
// by hand) names arena 1, so Play never waits for a scene that is not there.
int matchSceneOf(int startCounts);

// The counter once a match in `scene` has been started: the next arena,
// the last one wrapping round to 1.
int startCountsAfter(int scene);

// Reads the counter and advances it in one group, so a second game on the
// same profile cannot start the same scene from the same count, and a
// hand-edited count at the integer limit never overflows. Play starts
// `named`, the scene the counter held; the results screen's Next starts
// `next`, the one it holds now.
struct StartCountsStep {
    int named = 0;
    int next = 1;
};
StartCountsStep advanceStartCounts(platform::KeyValueStore& store);

}  // namespace game
