#pragma once
// The hangar's 3D stage, placed around its camera views.
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace game {

struct MenuStageLayout {
    platform::Vec3 mainView{-1, 43, -36};  // where the camera stands in the main view
    float cameraPitch = 12;                // degrees down, in every view
    float seaLevel = 39;
    platform::Vec3 ship{-1, 0, -24};  // the ship's anchor on the water (x, z)
    float dockRadius = 4.2f;
    float minAspect = 0.85f;                        // the camera's width kept in an upright window
    platform::Vec3 capitan{-37.6f, 43.1f, -28.5f};  // the captain's plinth top
    float capitanScale = 1.4f;
};

// Sun, sea, the main camera, the dock with "ShipResp" and the plinth with "CapitanResp".
void buildMenuStage(platform::Engine& engine, const MenuStageLayout& layout = {});

}  // namespace game
