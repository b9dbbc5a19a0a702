#pragma once
// Cannons, shells and barrels: small models built once and shared by every
// copy. Cannons stand on their base (y = 0) and aim along +z.
#include "platform/render/components.h"

namespace game {

enum class CannonKind { Broadside, ChainShot, MineDropper };
enum class ShellKind { Cannonball, ChainShot, Mine };
enum class BarrelLook { Experience, Health };

// A broadside gun on its carriage, a long brass bow chaser on a swivel, and
// a stern chute with a mine ready to roll.
platform::MeshPtr cannonModel(CannonKind kind);
// Drawn along +z, the way the shell flies; a mine floats with its middle on y = 0.
platform::MeshPtr shellModel(ShellKind kind);
// Standing barrels, base at y = 0: gold with a star for experience, red with
// a white cross for health, so the two are told apart from across the sea.
platform::MeshPtr barrelModel(BarrelLook look);

}  // namespace game
