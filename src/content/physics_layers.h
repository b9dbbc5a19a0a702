#pragma once
// The physics layers the game puts things on, and which of them touch.
namespace platform {
class Engine;
}

namespace game::layers {

// Ships' trigger volumes. The bots' obstacle rays ignore this layer, so
// ships never steer round each other as if they were islands.
inline constexpr int kShip = 8;
// Shells and mines.
inline constexpr int kShell = 9;
// Islands.
inline constexpr int kLand = 10;
// Pickup barrels.
inline constexpr int kItem = 11;
// The solid hull colliders of a ship's model. They block islands and other
// hulls and meet nothing else, so a shell or a barrel still meets a ship once,
// at its trigger. The bots' rays ignore them too.
inline constexpr int kHull = 12;

// Only three kinds of meeting mean anything: a ship and a shell, a ship and
// a barrel, an island and a shell. Every other pair of these layers is set
// apart, which spares the physics pass most of its contact tests. Hulls
// block islands and each other.
void setUpContacts(platform::Engine& engine);

}  // namespace game::layers
