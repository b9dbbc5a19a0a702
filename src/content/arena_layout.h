#pragma once
// One arena as plain data: its look, the danger zone, islands, spawn points,
// bot waypoints and barrel spawners. Where a layout comes from (built in, or
// read from a file) is kept apart from building a scene out of it.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace game {

enum class IslandShape { Round, Block };

struct IslandPlacement {
    platform::Vec3 position{};     // centre at the waterline
    platform::Vec3 size{8, 3, 8};  // width (x), height above water, depth (z); a round island uses x as diameter
    IslandShape shape = IslandShape::Round;
};

enum class BarrelKind { Exp, Hp };

struct BarrelPlacement {
    BarrelKind kind = BarrelKind::Exp;
    platform::Vec3 position{};
    float respawnTime = 10;  // seconds from a barrel being taken to the next one
};

struct ArenaLayout {
    std::string theme;        // look of sea and islands: "ice", "summer", "storm"
    float startRadial = 110;  // zone radius at the start
    float minRadial = 12;     // radius where the zone stops shrinking
    float speedZone = 0.5f;   // radius units per second
    std::vector<IslandPlacement> islands;
    std::vector<platform::Vec3> spawnPoints;  // one ship each; the player's is drawn at random
    std::vector<platform::Vec3> waypoints;    // where bots roam
    std::vector<BarrelPlacement> barrels;
    std::optional<platform::Vec3> tutorialEnemy;  // the tutorial match's lone target; unused by the arenas
};

}  // namespace game
