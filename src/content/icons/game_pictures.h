#pragma once
// The game's own pictures, drawn into the engine's picture library the first
// time a scene that shows them is built in a run that draws (a window or a
// screenshot). A headless run has no library and draws nothing.
#include "platform/core/engine.h"

namespace game {

// The arrow, the coin, the upgrade statistics' and the skills' icons.
void drawPaintedPictures(platform::Engine& engine);
// Each hull ("hull0" ...) and captain ("capitan0" ...) from its model.
void drawSkinIcons(platform::Engine& engine);

}  // namespace game
