#pragma once
// Marks where the on-screen joystick may start: a press on this widget's
// rect (its UiRect, or the whole canvas without one) sets the stick's base
// there. Without any such widget in the scene, presses that miss every
// widget in the lower left of the window start it.
#include "platform/core/behaviour.h"
#include "platform/core/color.h"

namespace platform {

class JoystickArea : public Behaviour {
public:
    static constexpr float kDefaultRadius = 120;
    static constexpr float kDefaultDeadZone = 0.08f;
    float radius = kDefaultRadius;      // reference pixels to full deflection
    float deadZone = kDefaultDeadZone;  // fraction of the radius
    bool showIdle = false;              // draw a faint stick at the area's centre while untouched
    Color color{1, 1, 1, 0.55f};
};

}  // namespace platform
