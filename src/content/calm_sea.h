#pragma once
// The quiet bay behind the screens between matches: sun, a calm sea, a few
// far islands and the main camera, placed where each screen wants it.
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace game {

struct CalmSeaView {
    platform::Vec3 cameraPosition{0, 3.4f, -14};
    float cameraPitch = 5;  // degrees down from level, looking along +z
    float seaLevel = 0;     // height of the water (and the islands on it)
};

void buildCalmSea(platform::Engine& engine, const CalmSeaView& view = {});

}  // namespace game
