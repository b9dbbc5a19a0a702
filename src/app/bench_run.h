#pragma once
// The arena benchmark: one arena match, headless, with any number of ships,
// each with its real behaviours and the player's ship on the autopilot. The
// arena grows with the crowd so that each ship has the room it has in a
// ten-ship match: every position, island footprint and zone radius (and the
// zone's speed, so a match lasts as long) is scaled by sqrt(ships / 10), and
// the spawn points are laid out anew, evenly over the scaled spawn area.
#include <cstdint>
#include <string>

#include "content/arena_layout.h"

namespace game {

struct BenchConfig {
    int ships = 10;
    double seconds = 120;  // simulated time limit
    std::uint64_t seed = 1;
    std::string arena = "1";  // the arena file the match is scaled from
    bool stateHash = false;   // hash the simulation's state at the end
};

struct BenchResult {
    int ships = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    double simPerWall = 0;
    unsigned long long frames = 0;
    long long shellsFired = 0;
    long long hits = 0;
    double peakRssMb = 0;
    std::string endedBy;          // "match" (its result was written) or "seconds"
    std::uint64_t stateHash = 0;  // when asked for
    std::string error;            // set when the arena could not be loaded; nothing ran
};

// `base` made room for `ships` ships, as described above.
ArenaLayout scaledArena(const ArenaLayout& base, int ships);

BenchResult runBench(const BenchConfig& config);

}  // namespace game
