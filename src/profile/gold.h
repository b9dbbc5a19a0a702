#pragma once
// Every change of the player's gold goes through here: one checked add that
// keeps 0 <= gold <= the largest integer a key holds, done by the store in
// one step so that two games on one profile lose nothing, and a spend that
// checks the price and takes it under the same lock.
#include "platform/store/key_value_store.h"

namespace game {

// Adds `amount` (which may be negative) to "Gold", saturating at 0 and at
// the limit; a stored balance outside them counts as the nearer limit.
// Returns the balance the session now holds.
int addGold(platform::KeyValueStore& store, int amount);

// Takes `price` from "Gold" when the balance covers it, in one group, so it
// can join a purchase's group with the ownership it pays for. False, and
// nothing taken, when it does not cover it or `price` is negative.
bool spendGold(platform::KeyValueStore& store, int price);

}  // namespace game
