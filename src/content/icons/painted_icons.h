#pragma once
// Icons drawn in code from a few flat shapes (discs, rings, polygons, bars):
// the hangar's arrow and coin, the upgrade statistics, and the level-up
// skills. White shapes keep the colour the screen gives them; coloured ones
// carry their own.
#include <string>
#include <vector>

#include "platform/render/picture.h"

namespace game {

platform::Picture arrowIcon(int size);
platform::Picture coinIcon(int size);
// The upgrade rows in balance order: hit points, damage, speed, cannons, chain shot, mines.
platform::Picture statIcon(int row, int size);
// The level-up skills in the skill panel's order.
platform::Picture skillIcon(int skill, int size);

}  // namespace game
