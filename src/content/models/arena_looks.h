#pragma once
// Each arena theme's light, sea, sky and fog, and its islands: ice floes
// under snow for "ice", sand beaches with palms and rocks for "summer",
// dark basalt cliffs for "storm". An unknown theme looks like "ice".
#include <string>

#include "content/arena_layout.h"
#include "platform/render/components.h"

namespace game {

struct ArenaLook {
    platform::Color sea, sky, fog;
    float fogStart, fogEnd;
    float waveHeight;  // the water's "_WaveHeight"
    float seaGloss;    // the water's "_Glossiness": sharper sun glints
    platform::Color sun, ambient;
    float sunIntensity;
    platform::Vec3 sunEuler;  // the light travels along the sun object's forward axis
};

ArenaLook arenaLook(const std::string& theme);

// The sea surface, white: the water material's tint gives it its colour.
platform::MeshPtr seaModel();

// An island filling its placement: a round one within the diameter size.x and
// height size.y, a block one within its box; the shore dips below the water.
// The same theme, shape, size and position give the same (shared) mesh.
platform::MeshPtr islandModel(const std::string& theme, const IslandPlacement& placed);

}  // namespace game
