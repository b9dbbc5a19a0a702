#pragma once
// Arena layouts written into the game, for arenas without a layout file.
#include "content/arena_layout.h"

namespace game {

// Arena "1": ice floes scattered round a clear centre.
ArenaLayout iceArenaLayout();

}  // namespace game
