#pragma once
// The follow camera: trails the player's ship at a fixed offset, never turns,
// and can glide its orthographic size to a new value when the scene asks.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace game {

class CameraMovement : public platform::Behaviour {
public:
    // Up and behind the ship: the match is watched from above its stern.
    static constexpr platform::Vec3 kOffset{0, 78, -51.5f};
    static constexpr float kViewRate = 7;  // orthographic size units per second per unit of correct

    void onFixedStep() override;

    // Starts a size change toward vec.x; vec.y gives the direction and rate.
    void SetFieldView(platform::Vec2 vec);

    // Follow stiffness: each 0.02 s step closes 8 % of the gap, so a ship at
    // full speed stays within about a unit and a half of the frame's centre.
    float speed = 4;
    platform::ObjectRef hero;  // the ship to follow
    float view = 0;
    bool doview = false;
    float correct = 0;

private:
    void follow(const platform::SceneObject& ship);
    void changeView();
};

}  // namespace game
