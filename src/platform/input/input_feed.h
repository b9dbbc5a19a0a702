#pragma once
// Turns devices into what the game reads from Input: the on-screen
// joystick, a gamepad's left stick and the keyboard (WASD and arrows) all
// steer through the axes "Horizontal" and "Vertical", first one active wins
// in that order.
//
// Pointer steering holds only while the primary pointer is held and an axis
// is off centre; a steering arrow parks when the pointer is released.
// Keyboard or stick steering has no pointer, so while either steers the
// pointer is reported held, and released when the last steering key or the
// stick lets go. A real pointer keeps its own presses and releases: each
// device event reaches Input at once, so a click inside one frame still
// shows both edges.
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace platform {

// The keyboard's steering from the keys Input holds: each axis -1, 0 or 1.
Vec2 keyboardAxes(const Input& input);
// A stick value with its dead zone removed and rescaled, inside the unit circle.
Vec2 stickWithDeadZone(Vec2 raw, float deadZone);

class InputFeed {
public:
    static constexpr float kStickDeadZone = 0.2f;

    explicit InputFeed(Input& input) : input_(&input) {}

    // Device events, as they arrive.
    void pointer(bool held, Vec2 position);
    void pointerMoved(Vec2 position);
    void key(std::string_view name, bool down);
    void gamepadStick(Vec2 raw);  // y up
    void joystick(bool active, Vec2 value);

    // Once per frame, before the engine steps: axes and the pointer.
    void update();

    bool pointerHeld() const { return pointerHeld_; }
    bool steeringWithoutPointer() const { return synthetic_; }

private:
    Input* input_;
    bool pointerHeld_ = false;
    Vec2 pointerPosition_{};
    Vec2 stick_{};
    bool joystickActive_ = false;
    Vec2 joystick_{};
    bool synthetic_ = false;
};

}  // namespace platform
