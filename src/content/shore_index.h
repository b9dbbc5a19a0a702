#pragma once
// Which islands lie close to a point, for checking that every spawn point,
// waypoint and barrel of an arena is on open water. A grid over the
// islands' bounds answers each point from the islands around it, so a file
// of tens of thousands of islands and points is checked in a blink rather
// than comparing every point with every island.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/arena_layout.h"

namespace game {

class ShoreIndex {
public:
    // `reach`: the largest distance from a shore that queries ask about.
    ShoreIndex(const std::vector<IslandPlacement>& islands, float reach);

    // Of the islands whose shore lies less than `clearance` (at most the
    // reach) from p, the nearest (the first of equals) and its distance;
    // {islands.size(), +infinity} when there is none.
    std::pair<std::size_t, float> nearestWithin(platform::Vec3 p, float clearance) const;

private:
    std::int64_t cellKey(double x, double z) const;

    const std::vector<IslandPlacement>& islands_;
    double cellSize_ = 1;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> wide_;  // islands spanning too many cells to list in each
};

// Distance from a point on the water to an island's shore; negative inside.
float shoreDistance(platform::Vec3 point, const IslandPlacement& island);

}  // namespace game
