#pragma once
// How the five effects, the danger zone and the floating barrels look.
#include "battle/effect_kind.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace game {

// Gives `root` the particle bursts of effect `kind`, one child per burst,
// varied by `seed`; returns the seconds until its last particle has faded.
float addEffectLook(platform::Engine& engine, platform::SceneObject& root, EffectKind kind, unsigned seed);

// A translucent wall of radius 1 that fades upward, over a red tint on the
// water outside it: scaled (r, 1, r), it marks a zone of radius r.
platform::MeshPtr dangerZoneModel();
// A thin bright line on the water at radius 1, for the same scaling.
platform::MeshPtr zoneEdgeModel();

// Rocks what it sits on gently up and down and turns it slowly, as a barrel
// floats. It moves only its own object, so put it on a child that carries
// the look, never on an object whose position the game reads.
class FloatingBob : public platform::Behaviour {
public:
    float amplitude = 0.12f;  // units up and down
    float period = 2.2f;      // seconds per bob
    float spin = 25;          // degrees per second about the vertical
    float tilt = 6;           // degrees of rocking
    void onStart() override;
    // Bobs only while its model is in a camera's view: a look nobody sees
    // costs nothing, and headless runs draw nothing. The pose follows the
    // clock, so a barrel coming into view is already where it should be.
    void onFrame() override;
    void onBecameVisible() override { seen_ = true; }
    void onBecameInvisible() override { seen_ = false; }

private:
    float phase_ = 0;
    platform::Vec3 rest_{};
    bool seen_ = false;
};

}  // namespace game
