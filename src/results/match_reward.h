#pragma once
// A match's gold is owed from the moment the match ends, not from the moment
// its results screen opens: the place, the kills and the amount due are
// written together, and the amount is paid and cleared together, so a window
// closed (or a process killed) in between pays it at the next start, once.
#include "platform/store/key_value_store.h"

namespace game {

// Written by the match director when an arena match ends.
void recordMatchResult(platform::KeyValueStore& store, int place, int kills);

// Pays whatever is due into "Gold" and clears it, in one group. A stored
// amount outside what a match can pay counts as the nearer bound; an amount
// that could not be read is neither paid nor cleared. Returns the balance.
int payRewardDue(platform::KeyValueStore& store);

}  // namespace game
