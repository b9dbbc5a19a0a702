#pragma once
// Routes pointers and typing to the user interface, the way a player
// expects of buttons and fields:
// - a button is clicked when a pointer goes down and comes back up on it
//   (a press that slides off and is released elsewhere clicks nothing);
// - a press on an input field focuses it; a press anywhere else, Enter, or
//   the field going away ends the edit (InputField::confirm);
// - a press on a joystick area, or with no area in the scene a press in the
//   lower left that no widget catches, starts the on-screen joystick;
// - presses on anything else that catches the pointer (a panel's image)
//   stop there.
// Several pointers (touches) may be down at once: steer with one thumb and
// fire with the other. Widgets are re-found every frame through handles, so
// one destroyed under a finger is simply forgotten.
#include <map>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class UiPointerRouter {
public:
    enum class PressTarget { None, Widget, Joystick };

    PressTarget press(int pointer, Vec2 p, const UiLayout& layout);
    void move(int pointer, Vec2 p);
    void release(int pointer, Vec2 p, const UiLayout& layout);
    // Forgets every pointer without clicking (window lost focus).
    void cancelAll();

    // Typing goes to the focused field, if any; false when none took it.
    bool typeText(const std::string& utf8);
    bool backspace();
    bool enter();
    // Call once a frame: ends the edit of a field that was deactivated.
    void update(const UiLayout& layout);
    InputField* focusedField() const { return focused_.get(); }

    OnScreenJoystick& joystick() { return joystick_; }
    const OnScreenJoystick& joystick() const { return joystick_; }
    bool joystickHeld() const { return joystickPointer_ >= 0; }
    // Whether a pointer is down on this button now (for the pressed look).
    bool isPressed(const Button* button) const;

private:
    struct Held {
        Handle<Button> button;
    };
    void focus(InputField* field, const UiLayout& layout);

    std::map<int, Held> held_;
    Handle<InputField> focused_;
    OnScreenJoystick joystick_;
    int joystickPointer_ = -1;
};

// The widget a press at a node acts on: the node's own or the nearest
// ancestor's button, input field or joystick area (in that order of search
// per object), like an event bubbling up.
struct PressHandler {
    Button* button = nullptr;
    InputField* field = nullptr;
    JoystickArea* joystick = nullptr;
    const UiNode* node = nullptr;  // the node of the object that handles it
};
PressHandler handlerAt(const UiNode& hit, const UiLayout& layout);

}  // namespace platform
