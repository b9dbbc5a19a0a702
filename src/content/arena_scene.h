#pragma once
// Builds a match scene from an arena layout, wherever the layout came from:
// sea, light and camera, islands, spawn points (tag "Respawn"), waypoints
// (tag "Pivot"), barrel spawners, the zone's edge "_PivotEnemy", the pickup
// sound "s_pickItem", the director "GameManager" and the match interface.
// Needs the battle templates registered first.
#include "content/arena_layout.h"
#include "platform/core/engine.h"

namespace game {

void buildArenaScene(platform::Engine& engine, const ArenaLayout& layout);

}  // namespace game
