#pragma once
// The target pointer: sits on the player's ship and points at the ship its
// cannons are aimed at. It starts as a direct child of a ship and leaves it
// for the scene root on its first frame, so only its own yaw turns it. Bots
// need no pointer: on a bot it removes itself at once.
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class EnemyArrow : public platform::Behaviour {
public:
    static constexpr float kHideHeight = 999;

    platform::ObjectRef heroObj;  // the ship the pointer belongs to

    void onStart() override;
    void onFrame() override;
};

}  // namespace game
