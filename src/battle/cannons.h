#pragma once
// The cannon battery: the child object of a ship whose children are its
// cannons. The ship controller hands it the current target and its fire
// orders. This first version only keeps what it is told; aiming the
// individual cannons and firing shells come with the cannons themselves.
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class Cannons : public platform::Behaviour {
public:
    // The ship the battery aims at; empty to stop aiming.
    void SetTargetCannons(platform::ObjectRef target);
    // One fire order, already checked against the ship's reload.
    void Fire();

    const platform::ObjectRef& target() const { return target_; }
    int fireOrders() const { return fireOrders_; }

private:
    platform::ObjectRef target_;
    int fireOrders_ = 0;
};

}  // namespace game
