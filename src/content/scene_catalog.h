#pragma once
// Every scene of the game by name, in one table.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kBootScene = "Boot";

// Registers every scene builder and template with the engine.
void registerContent(platform::Engine& engine);

}  // namespace game
