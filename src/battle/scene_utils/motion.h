#pragma once
// Simple motion: spinning, a growing tiled sprite, following a former parent.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace game {

// Turns its object about its own x, y and z axes, degrees per second.
class Rotate : public platform::Behaviour {
public:
    platform::Vec3 RotVector3{};
    void onFrame() override;
};

// Grows the height of the tiled sprite on its object by one unit a second.
class TileMove : public platform::Behaviour {
public:
    void onFrame() override;
};

// Leaves its parent on the first frame and then follows the parent's
// position (never its rotation) until the parent is gone; the object then
// stays where it last was.
class PosToPos : public platform::Behaviour {
public:
    platform::ObjectRef prt;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
