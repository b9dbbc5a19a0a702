#pragma once
// The options of a game opened in a browser, read from the page's address
// (`index.html?autopilot=1&seed=7&fixed=1`). The address is typed or linked
// by anyone, so it is read as strictly as the command line: whole decimal
// numbers only, values in range, and an unknown, repeated or malformed key
// is refused with a message the page shows, never silently ignored.
//
// Keys:
//   autopilot=0|1  the built-in player drives the ship, as --autopilot
//   seed=N         the match seed, as --seed
//   scene=NAME     the first scene, as --scene
//   offline=0|1    the device reports no network, as --offline
//   fixed=0|1      engine frames of 1/60 s, as in headless runs, instead of
//                  the browser's clock: a seed then gives its match
//   steps=N        engine frames per animation frame (1 to 64, default 8),
//                  only with fixed=1, so a test need not wait in real time
//   hashes=N       the state hash written to the console after every N-th
//                  fixed step (1 to 216000), only with fixed=1: two pages
//                  laid side by side show the first step where they part
#include <string>
#include <string_view>

#include "app/options.h"

namespace game {

inline constexpr int kDefaultWebSteps = 8;
inline constexpr int kMaxWebSteps = 64;
inline constexpr int kMaxWebHashEvery = 216000;  // an hour of fixed frames

struct WebRunOptions {
    // What the command line gives a window run (mode Window): scene, seed,
    // autopilot, offline.
    Options options;
    // Seconds per engine frame; 0 follows the browser's clock.
    float fixedFrameTime = 0.0f;
    // Engine frames stepped per animation frame (more than 1 only with a
    // fixed frame time).
    int stepsPerFrame = 1;
    // The state hash is written after every this many engine frames; 0 never.
    int hashEvery = 0;
};

struct WebOptionsResult {
    WebRunOptions run;
    std::string error;  // empty when the address was understood; else shown on the page
};

// `query` is the address's search part, with or without its leading '?'.
WebOptionsResult webRunOptions(std::string_view query);

// The keys the page understands, for the page that shows a refused address.
std::string webOptionsHelp();

}  // namespace game
