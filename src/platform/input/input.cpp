/*
 * Keeps the current input state and the edges derived from it. Feeding calls tell the watch first,
 * if there is one, then update the state; an edge is raised only when the state really changes.
 * endFrame and endFixedStep each clear their own set of edges, so neither takes away what the
 * other's readers have yet to see.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

float Input::axis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.name == name) return a.value;
    return 0.0f;
}

bool Input::keyHeld(std::string_view key) const { return held_.find(key) != held_.end(); }
bool Input::keyDownThisFrame(std::string_view key) const { return downFrame_.find(key) != downFrame_.end(); }
bool Input::keyDownSinceFixedStep(std::string_view key) const { return downFixed_.find(key) != downFixed_.end(); }

void Input::setAxis(std::string_view name, float value) {
    if (watch_) watch_->axisSet(name, value);
    // The watch has been given the value as passed in; only the stored one is limited.
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    for (Axis& a : axes_)
        if (a.name == name) {
            a.value = clamped;
            return;
        }
    axes_.push_back({std::string(name), clamped});
}

void Input::setPointer(bool held, Vec2 position) {
    if (watch_) watch_->pointerSet(held, position);
    pointerPosition_ = position;
    // Edges come from comparing with the previous state, so pointerHeld_ must be updated last.
    // Repeating the same held value raises no new edge.
    if (held && !pointerHeld_) pointerPressedFrame_ = true;
    if (!held && pointerHeld_) pointerReleasedFrame_ = pointerReleasedFixed_ = true;
    pointerHeld_ = held;
}

void Input::setPointerPosition(Vec2 position) {
    if (watch_) watch_->pointerMoved(position);
    pointerPosition_ = position;
}

void Input::typeText(std::string_view utf8) {
    if (watch_) watch_->textTyped(utf8);
    typedText_ += utf8;
}

void Input::pressKey(std::string_view key) {
    if (watch_) watch_->keyPressed(key);
    // insert reports false for a key already held, so a keyboard's auto-repeat does not count as a
    // new press.
    if (held_.insert(std::string(key)).second) {
        downFrame_.insert(std::string(key));
        downFixed_.insert(std::string(key));
    }
}

void Input::releaseKey(std::string_view key) {
    if (watch_) watch_->keyReleased(key);
    auto it = held_.find(key);
    // Only the held state goes. The down edges stay, so a key pressed and released within one
    // frame is still seen as pressed.
    if (it != held_.end()) held_.erase(it);
}

void Input::endFrame() {
    downFrame_.clear();
    pointerPressedFrame_ = pointerReleasedFrame_ = false;
    typedText_.clear();
}

void Input::endFixedStep() {
    downFixed_.clear();
    pointerReleasedFixed_ = false;
}

}  // namespace platform
