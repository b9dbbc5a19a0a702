#pragma once
// The browser's input devices, read through Emscripten's HTML5 events, into
// the same places the desktop's go: presses to the user interface's router,
// steering and keys to the engine's Input through an InputFeed.
// Supports:
// - touches, each its own pointer, so one thumb holds the on-screen
//   joystick while another presses FIRE; the first finger down is the
//   primary pointer, as on the desktop;
// - the mouse's left button as pointer 0;
// - keys by the desktop's names ("space", "escape", "left", "a"), typing into
//   a focused field, Backspace and Enter;
// - the first standard-mapped gamepad: left stick steers, A is "space", B
//   "escape", the pad arrows are the arrow keys;
// - a phone's on-screen keyboard while a field is focused: a hidden text
//   box of the page takes the focus, and what the keyboard does to it
//   (letters, words from suggestions, deletions, Enter) reaches the field;
// - letting go of everything when the page loses the focus or is hidden.
// Positions are in the canvas's drawing pixels (CSS pixels times the device
// pixel ratio), the frame's own units.
// Does not: use more than one gamepad, nor the right stick.
#include <map>
#include <set>
#include <string>

#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_layout.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;
struct EmscriptenGamepadEvent;

namespace platform {

class BrowserInput {
public:
    // Which events reach anything: all of them while the game runs; only
    // presses on the interface while it is paused under an overlay (so the
    // game beneath sees none when it resumes); none when something else
    // (the built-in player) drives.
    enum class Accepts { Everything, InterfaceOnly, Nothing };

    BrowserInput() = default;
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // Starts listening: pointers on the canvas, keys on the window. False
    // with a message when the page has no such canvas.
    bool listen(const std::string& canvasSelector, std::string& error);
    void stop();

    // Where events go; feed and input may be null (no game attached).
    void connect(UiPointerRouter* router, InputFeed* feed, Input* input);
    void setLayout(const UiLayout* layout) { layout_ = layout; }
    void setPixelScale(float drawingPixelsPerCssPixel) { scale_ = drawingPixelsPerCssPixel; }
    void setAccepts(Accepts a) { accepts_ = a; }

    // Once a frame: browsers only offer gamepads by asking.
    void pollGamepad();
    // Once a frame: opens the on-screen keyboard while a field is focused,
    // closes it after, and hands on what was typed on it.
    void updateTextEntry();
    // Forgets every held key, finger and button without clicking.
    void releaseEverything();

    Vec2 mouse() const { return mouse_; }

private:
    static int onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static int onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static int onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static int onFocusLost(int type, const EmscriptenFocusEvent* e, void* self);

    bool touch(int type, const EmscriptenTouchEvent& e);
    bool mouseEvent(int type, const EmscriptenMouseEvent& e);
    bool key(int type, const EmscriptenKeyboardEvent& e);
    void press(int id, bool down, Vec2 p);
    void steeringKey(const std::string& name, bool down);
    bool feedsGame() const { return feed_ && accepts_ == Accepts::Everything; }
    bool takesPointers() const { return router_ && layout_ && accepts_ != Accepts::Nothing; }

    std::string canvas_;
    bool listening_ = false;
    UiPointerRouter* router_ = nullptr;
    InputFeed* feed_ = nullptr;
    Input* input_ = nullptr;
    const UiLayout* layout_ = nullptr;
    Accepts accepts_ = Accepts::Everything;
    float scale_ = 1;
    std::map<long, int> fingers_;  // browser touch id -> our pointer id
    int nextFinger_ = 1;
    std::set<std::string> heldKeys_;
    std::set<std::string> padKeys_;  // the gamepad's buttons held as keys
    Vec2 mouse_{-1, -1};
    bool mouseDown_ = false;
    bool padSteering_ = false;
    bool textEntry_ = false;
};

}  // namespace platform
