#pragma once
// The on-screen interface of a match: ship and kill counts, the experience
// bar and level caption, the automatic-fire toggle and the fire button, all
// under the object "Canvas". Objects are named as the director looks them up.
#include "battle/game_manager.h"
#include "platform/core/engine.h"

namespace game {

// Builds the canvas and wires its buttons to `director`.
void buildMatchUi(platform::Engine& engine, GameManager& director);

}  // namespace game
