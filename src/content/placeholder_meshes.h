#pragma once
// Plain shapes that stand in for authored models until the real looks land:
// enough to see where things are and how big they are. Y is up, +z forward.
#include "platform/core/color.h"
#include "platform/render/components.h"

namespace game {

// Centred on the origin.
platform::MeshPtr placeholderBox(platform::Vec3 size, platform::Color color);
// Standing on y = 0. Without caps it is a wall seen from both sides.
platform::MeshPtr placeholderCylinder(float radius, float height, int sides, platform::Color color, bool caps);
// A flat ring on y = 0, facing up.
platform::MeshPtr placeholderRing(float innerRadius, float outerRadius, int sides, platform::Color color);

}  // namespace game
