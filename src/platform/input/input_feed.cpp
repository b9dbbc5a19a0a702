/*
 * Merges keyboard, gamepad stick, on-screen joystick and pointer into the two axes and one pointer
 * of Input. Device calls store the latest values or pass them on; update then picks one source for
 * the axes. Steering by keys or stick also holds the pointer down, which synthetic_ remembers
 * between updates.
 */
#include "platform/input/input_feed.h"

#include <algorithm>

namespace platform {

Vec2 keyboardAxes(const Input& in) {
    auto held = [&](std::string_view a, std::string_view b) { return in.keyHeld(a) || in.keyHeld(b); };
    // Opposite keys cancel out: "d" and "a" held together give 1 - 1 = 0.
    const float x = (held("d", "right") ? 1.0f : 0.0f) - (held("a", "left") ? 1.0f : 0.0f);
    const float y = (held("w", "up") ? 1.0f : 0.0f) - (held("s", "down") ? 1.0f : 0.0f);
    return {x, y};
}

Vec2 stickWithDeadZone(Vec2 raw, float deadZone) {
    const float len = raw.length();
    if (len <= deadZone || len <= 0) return {};
    // Rescales so that output starts from 0 at the edge of the dead zone. With a zone of 0.2, a
    // raw (0.6, 0) gives (0.4 / 0.8) / 0.6, and multiplying by 0.6 yields 0.5.
    const float scaled = std::min((len - deadZone) / (1 - deadZone), 1.0f) / len;
    return raw * scaled;
}

void InputFeed::pointer(bool held, Vec2 position) {
    pointerHeld_ = held;
    pointerPosition_ = position;
    // Without synthetic_ here, a real pointer release would end a hold that keys or stick still
    // keep up.
    input_->setPointer(held || synthetic_, position);
}

void InputFeed::pointerMoved(Vec2 position) {
    pointerPosition_ = position;
    input_->setPointerPosition(position);
}

void InputFeed::key(std::string_view name, bool down) {
    if (down) input_->pressKey(name);
    else input_->releaseKey(name);
}

void InputFeed::gamepadStick(Vec2 raw) { stick_ = stickWithDeadZone(raw, kStickDeadZone); }

void InputFeed::joystick(bool active, Vec2 value) {
    joystickActive_ = active;
    joystick_ = active ? value : Vec2{};
}

void InputFeed::update() {
    const Vec2 keys = keyboardAxes(*input_);
    Vec2 axes = keys;
    bool synthetic = false;
    // An active joystick wins even when centred, and leaves `synthetic` false.
    if (joystickActive_) {
        axes = joystick_;
    } else if (stick_.x != 0 || stick_.y != 0) {
        axes = stick_;
        synthetic = true;
    } else if (keys.x != 0 || keys.y != 0) {
        synthetic = true;
    }
    input_->setAxis("Horizontal", axes.x);
    input_->setAxis("Vertical", axes.y);
    synthetic_ = synthetic;
    // Once keys and stick are back at rest, this call raises the release edge, unless the real
    // pointer is still held.
    input_->setPointer(pointerHeld_ || synthetic_, pointerPosition_);
}

}  // namespace platform
