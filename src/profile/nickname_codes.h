#pragma once
// Hidden codes that the hangar's nickname field accepts, for testers and
// support: a code word alone gives gold, and the word followed by a suffix
// resets gold or sets one of the match flags. The hangar still stores the
// entered text as the nickname afterwards, as with any other entry.
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace game {

struct NicknameCodeSettings {
    // The built-in word comes from the build (BROADSIDE_NICKNAME_CODE_WORD);
    // an empty word switches every code off.
    std::string word = BROADSIDE_NICKNAME_CODE_WORD;
};

enum class NicknameCodeEffect {
    None,       // not a code
    GoldAdded,  // word:          "Gold" += 999999
    GoldReset,  // word "clear":  "Gold" = 500
    Exp,        // word "lvl":    "Exp" = 1
    BigDamage,  // word "attack": "BigDamage" = 1
    BigShips,   // word "hulls":  "BigShips" = 1
};

// Applies the code `entered` matches exactly, if any, and says which it was.
NicknameCodeEffect applyNicknameCode(platform::KeyValueStore& store, std::string_view entered,
                                     const NicknameCodeSettings& settings = {});

// Whether the hangar's gold display must be refreshed after `effect`.
bool changesGold(NicknameCodeEffect effect);

}  // namespace game
