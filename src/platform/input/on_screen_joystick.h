#pragma once
// The on-screen joystick: a press inside its area sets the stick's base
// where the finger came down, dragging moves the knob, and the knob's offset
// over the radius is the stick value, held inside the unit circle. A small
// dead zone keeps a resting thumb from steering. Positions are window
// pixels with y down; the value has y up (drag up: positive "Vertical").
// Knows nothing of any device: the window back-end, tests and code that
// drives the game feed it the same pointer positions.
#include "platform/core/math.h"

namespace platform {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // top-left corner, y down
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class OnScreenJoystick {
public:
    float radius = 110;      // pixels from base to full deflection
    float deadZone = 0.08f;  // fraction of the radius

    // Starts a drag when `p` lies in `area`; returns whether it did.
    bool press(Vec2 p, const ScreenRect& area);
    void drag(Vec2 p);
    void release();

    bool active() const { return active_; }
    Vec2 base() const { return base_; }
    Vec2 knob() const;   // where to draw the knob: the base plus the clamped offset
    Vec2 value() const;  // each component in [-1, 1], inside the unit circle

private:
    bool active_ = false;
    Vec2 base_{}, finger_{};
};

// Where presses start the joystick when the scene names no area: the lower
// left of the window, under the part the top bar and buttons use.
ScreenRect defaultJoystickArea(float width, float height);

}  // namespace platform
