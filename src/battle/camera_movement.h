#pragma once
// The follow camera on the main camera object. The player's ship puts
// itself in `hero` when it starts; following it comes with the camera work.
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class CameraMovement : public platform::Behaviour {
public:
    platform::ObjectRef hero;  // the ship to follow
};

}  // namespace game
