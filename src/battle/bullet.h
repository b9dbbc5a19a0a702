#pragma once
// A shell in flight. Ships read these two values when a shell touches them;
// the shell's object name is the name of the ship that fired it, and its
// object carries the tag "Bullet". Flight, splashes and mines come with the
// cannon battery.
#include "platform/core/behaviour.h"

namespace game {

class Bullet : public platform::Behaviour {
public:
    float Damage = 0;          // hit points taken from the ship it strikes
    float slowEffectTime = 0;  // seconds the struck ship sails slowed; 0 for a plain ball
};

}  // namespace game
