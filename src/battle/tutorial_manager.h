#pragma once
// The tutorial match: three instruction panels one after another (steer,
// attack, done). The lone enemy ship is released once the player has
// steered; two seconds after it has sunk the director is asked to end the
// tutorial, which loads the first arena. Each step is reported once.
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class TutorialManager : public platform::Behaviour {
public:
    static constexpr float kEndDelay = 2;  // seconds on the last panel
    // The director never ends a tutorial match, so a player sunk before the
    // end (by the zone) would be stuck; the tutorial starts over instead.
    static constexpr float kRetryDelay = 2.5f;

    platform::ObjectRef STEP1;  // steer; visible at start
    platform::ObjectRef STEP2;  // attack
    platform::ObjectRef STEP3;  // done
    platform::ObjectRef EnemyShip;
    int stage = 0;    // 0 to 4, only ever increases
    float timer = 0;  // seconds spent in stage 3

    void onStart() override;
    // The checks run in order, so several steps can pass in one frame.
    void onFrame() override;

private:
    bool joystickMoved() const;
    void watchPlayer();
    void playStepSound();

    bool playerSeen_ = false;
    bool retrying_ = false;
};

}  // namespace game
