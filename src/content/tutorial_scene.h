#pragma once
// The tutorial match, scene "0": an arena with one spawn point, the lone
// target ship, the three instruction panels and the tutorial behaviour. The
// director runs in tutorial mode: no experience and no end of its own.
#include "content/arena_layout.h"
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kTutorialScene = "0";

void buildTutorialScene(platform::Engine& engine, const ArenaLayout& layout);
// The tutorial's layout from its arena file, or a plain open sea when the
// file cannot be read (the reason goes to the debug log).
ArenaLayout tutorialLayout(platform::Engine& engine);

}  // namespace game
