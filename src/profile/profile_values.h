#pragma once
// The one reader of checked profile values: every number the game takes from
// the profile comes through here, brought into the range the game can use,
// so a profile edited by hand or damaged can neither overflow a sum nor make
// a ship that cannot sink. The ranges come from the balance values
// (content/balance.h).
#include "content/balance.h"
#include "platform/store/key_value_store.h"
#include "profile/profile_keys.h"

namespace game {

struct ValueRange {
    int low = 0;
    int high = 0;
};

// Gold: never below 0, never past the largest integer a key holds.
inline constexpr ValueRange kGoldRange{0, INT_MAX};
inline constexpr ValueRange kLevelCountRange{0, balance::maxLevelCount};

// The range of hull `hull`'s bonus for `stat`; {0, 0} for a hull outside
// the catalogue.
ValueRange statRange(int hull, ShipStat stat);

// The selected hull ("CurShips") or captain ("CurCapitan"); 0 when the
// stored one is outside the catalogue or not owned.
int selectedHull(const platform::KeyValueStore& store);
int selectedCapitan(const platform::KeyValueStore& store);
int checkedShipStat(const platform::KeyValueStore& store, int hull, ShipStat stat);
int checkedLevelCount(const platform::KeyValueStore& store);
int checkedGold(const platform::KeyValueStore& store);

// Counts an arena match started: "level_count" + 1 in one step of the store,
// within its range. Returns the count the session now holds.
int countArenaMatch(platform::KeyValueStore& store);

}  // namespace game
