#pragma once
// The cannon battery: the child object of a ship whose direct children are
// its cannons (each an OnCannon). The ship controller hands it the target
// and its fire orders; the battery passes both on to every cannon.
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class GameManager;

class Cannons : public platform::Behaviour {
public:
    // Every cannon aims at target from now on; empty to stop aiming.
    void SetTargetCannons(platform::ObjectRef target);
    // One fire order, already checked against the ship's reload: each cannon
    // whose target lies in its arc starts a volley.
    void Fire();

    // The match director, found once for all the battery's cannons.
    GameManager* director();

    // What the battery was last told, for the ship's own checks and tests.
    const platform::ObjectRef& target() const { return target_; }
    int fireOrders() const { return fireOrders_; }

private:
    platform::Handle<GameManager> director_;
    platform::ObjectRef target_;
    int fireOrders_ = 0;
};

}  // namespace game
