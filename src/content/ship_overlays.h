#pragma once
// What floats over and around a ship: the status bar and the target pointer.
// Both start as direct children of the ship and leave it on their first frame.
#include "platform/core/engine.h"

namespace game {

// The status bar with its hit-point bar and number, name, reload gauge and
// slowed icon; it registers itself with the ship's controller at once.
platform::SceneObject& buildInfoBar(platform::Engine& engine, platform::SceneObject& ship);
// The pointer toward the ship's target (kept on the player's ship only).
platform::SceneObject& buildEnemyArrow(platform::Engine& engine, platform::SceneObject& ship);

}  // namespace game
