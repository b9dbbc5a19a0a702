#pragma once
// A small match-like scene built only from platform pieces: sea, islands,
// ships with sails and status bars, shells, a splash, the zone wall, a
// range marker and a user interface. Render tests look at it; it is also
// the picture to open when judging the look.
#include "platform/core/color.h"
#include "platform/core/engine.h"

namespace render_test {

struct DemoScene {
    platform::SceneObject* hero = nullptr;
    platform::SceneObject* camera = nullptr;
};

// The camera trails the hero as the game's follow camera does.
DemoScene buildDemoScene(platform::Engine& engine);
platform::SceneObject& buildDemoShip(platform::Engine& engine, platform::Vec3 at, float yaw, platform::Color hull,
                                     platform::Color sail, const char* name);

}  // namespace render_test
