/*
 * A press sets base and finger to one point, drags move only the finger, and the knob and value
 * are worked out from the two on request, so the radius limit in knob() also bounds value().
 */
#include "platform/input/on_screen_joystick.h"

#include <algorithm>

namespace platform {

bool OnScreenJoystick::press(Vec2 p, const ScreenRect& area) {
    if (!area.contains(p)) return false;
    active_ = true;
    base_ = finger_ = p;
    return true;
}

void OnScreenJoystick::drag(Vec2 p) {
    if (active_) finger_ = p;
}

void OnScreenJoystick::release() { active_ = false; }

Vec2 OnScreenJoystick::knob() const {
    if (!active_) return base_;
    const Vec2 d = finger_ - base_;
    const float len = d.length();
    const float r = std::max(radius, 1.0f);
    return len > r ? base_ + d * (r / len) : finger_;
}

Vec2 OnScreenJoystick::value() const {
    if (!active_) return {};
    const float r = std::max(radius, 1.0f);
    const Vec2 d = (knob() - base_) * (1.0f / r);
    const float len = d.length();
    // The second test protects the division by len below when deadZone is negative.
    if (len <= deadZone || len <= 0) return {};
    // Past the dead zone the value starts from zero again, so small moves stay fine.
    const float scaled = std::min((len - deadZone) / (1 - deadZone), 1.0f) / len;
    // With the defaults, a finger 55 pixels above the base gives (0.5 - 0.08) / 0.92, about 0.46
    // up.
    return {std::clamp(d.x * scaled, -1.0f, 1.0f), std::clamp(-d.y * scaled, -1.0f, 1.0f)};
}

ScreenRect defaultJoystickArea(float width, float height) { return {0, height * 0.35f, width * 0.5f, height * 0.65f}; }

}  // namespace platform
