#pragma once
// Every change of the player's gold goes through here, so that no sum can
// wrap round: the hidden +999999 code can be entered any number of times.
#include "platform/store/key_value_store.h"

namespace game {

// Adds `amount` (which may be negative) to "Gold", saturating at the limits
// of int, and returns the new balance. Callers check a purchase is affordable.
int addGold(platform::KeyValueStore& store, int amount);

}  // namespace game
