#pragma once
// Flat markers drawn just above the waves round the player's ship: the
// range ring, the bow and stern firing arcs, and the steering arrow. All
// lie on y = 0, facing up; draw them transparent and unlit.
#include "platform/render/components.h"

namespace game {

// A dashed white ring of radius 1, to be scaled to the firing range.
platform::MeshPtr rangeRingModel();
// A band between 0.6 and 0.97 of the ring's radius, `halfAngle` degrees
// either side of straight ahead (bow) or astern, drawn from a point `offset`
// along the ship's axis (where the arc's object sits), in ring units.
platform::MeshPtr rangeArcModel(bool bow, float halfAngle, float offset);
// A chevron pointing along +z, about 1 unit long and wide.
platform::MeshPtr steeringArrowModel();

}  // namespace game
