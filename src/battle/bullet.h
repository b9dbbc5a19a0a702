#pragma once
// A shell or a mine in flight. A shell flies along its own forward axis and
// sinks at a constant rate, so it meets the water at about its cannon's
// range whatever its speed; a mine floats for liveTime and then sinks. Both
// splash once at the water. Its object name is the firing ship's name, which
// is how ships tell their own shells from others'.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace game {

class GameManager;

// Below this height a shell or a mine is in the water.
inline constexpr float kWaterLine = -0.2f;

class Bullet : public platform::Behaviour {
public:
    float speed = 0;           // x10 units per second along its forward axis
    float bulletGravity = 0;   // sink per unit of speed; mines sink this many units per second
    bool Static = false;       // a mine
    float liveTime = 0;        // seconds a mine floats
    float slowEffectTime = 0;  // seconds of slowing for the ship it hits; 0 none
    float Damage = 0;          // hit points it takes from the ship it hits (Controll::damage: the firer's)
    bool off = false;          // has splashed
    // The match director whose splash effect it shows; the firing cannon
    // hands it over so that no shell searches the scene.
    platform::Handle<GameManager> director;

    void onFrame() override;

private:
    void splash();
};

}  // namespace game
