#include "platform/input/web/browser_input.h"

#include <emscripten/html5.h>

#include <emscripten/em_js.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/input/dom_key_names.h"

namespace platform {

namespace {

// The hidden text box a phone's keyboard types into. What the keyboard
// does is read back as the change of the box's text, since keyboards that
// suggest words report no keys: the box keeps one space in front, so that
// a deletion in an empty field still shows, and every change becomes
// deletions ("\b") and text in a queue the frame takes. Enter, and every key
// of a real keyboard, come as keys (BrowserInput::key).
// clang-format off
EM_JS(void, showTextEntry, (int on), {
    var box = document.getElementById("platform-text-entry");
    if (!box) {
        box = document.createElement("input");
        box.id = "platform-text-entry";
        box.type = "text";
        box.setAttribute("autocomplete", "off");
        box.setAttribute("autocapitalize", "off");
        box.setAttribute("autocorrect", "off");
        box.setAttribute("aria-hidden", "true");
        box.spellcheck = false;
        box.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
                            "font-size:16px;pointer-events:none;";
        box.platformQueue = "";
        box.platformLast = " ";
        box.addEventListener("input", function() {
            var before = Array.from(box.platformLast), after = Array.from(box.value);
            var same = 0;
            while (same < before.length && same < after.length && before[same] === after[same]) same++;
            var out = "";
            for (var i = same; i < before.length; i++) out += "\b";
            // The leading space is the box's own, never the field's.
            out += after.slice(Math.max(same, 1)).join("").replace(new RegExp("[\\b\\n\\r]", "g"), "");
            if (after.length === 0 || after[0] !== " ") { box.value = " " + box.value; }
            box.platformLast = box.value;
            box.platformQueue += out;
        });
        document.body.appendChild(box);
    }
    if (on) {
        box.value = " ";
        box.platformLast = " ";
        box.focus({preventScroll: true});
    } else if (document.activeElement === box) {
        box.blur();
    }
});
// clang-format on

// What was typed since the last call, as malloc'd UTF-8 (the caller frees), or null.
// clang-format off
EM_JS(char*, takeTypedText, (), {
    var box = document.getElementById("platform-text-entry");
    if (!box || !box.platformQueue) return 0;
    var text = box.platformQueue;
    box.platformQueue = "";
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
// clang-format on

constexpr int kMousePointer = 0;
constexpr float kPadAxisMax = 1.0f;

// The standard gamepad mapping's buttons that the game knows as keys.
struct PadButton {
    int index;
    const char* key;
};
constexpr PadButton kPadButtons[] = {{0, "space"}, {1, "escape"}, {12, "up"},
                                     {13, "down"}, {14, "left"},  {15, "right"}};

}  // namespace

BrowserInput::~BrowserInput() { stop(); }

bool BrowserInput::listen(const std::string& canvasSelector, std::string& error) {
    stop();
    canvas_ = canvasSelector;
    const char* c = canvas_.c_str();
    // Touches and the mouse on the canvas only: a press elsewhere (the
    // page's own notices) is not the game's.
    bool ok = emscripten_set_touchstart_callback(c, this, true, &BrowserInput::onTouch) == EMSCRIPTEN_RESULT_SUCCESS;
    if (!ok) {
        error = "the page has no canvas '" + canvas_ + "'";
        return false;
    }
    emscripten_set_touchmove_callback(c, this, true, &BrowserInput::onTouch);
    emscripten_set_touchend_callback(c, this, true, &BrowserInput::onTouch);
    emscripten_set_touchcancel_callback(c, this, true, &BrowserInput::onTouch);
    emscripten_set_mousedown_callback(c, this, true, &BrowserInput::onMouse);
    // Moves and releases on the whole window, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &BrowserInput::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &BrowserInput::onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &BrowserInput::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &BrowserInput::onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &BrowserInput::onFocusLost);
    listening_ = true;
    return true;
}

void BrowserInput::stop() {
    if (!listening_) return;
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, true, nullptr);
    emscripten_set_touchend_callback(c, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    listening_ = false;
}

void BrowserInput::connect(UiPointerRouter* router, InputFeed* feed, Input* input) {
    router_ = router;
    feed_ = feed;
    input_ = input;
}

int BrowserInput::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    return static_cast<BrowserInput*>(self)->touch(type, *e) ? EM_TRUE : EM_FALSE;
}
int BrowserInput::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    return static_cast<BrowserInput*>(self)->mouseEvent(type, *e) ? EM_TRUE : EM_FALSE;
}
int BrowserInput::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<BrowserInput*>(self)->key(type, *e) ? EM_TRUE : EM_FALSE;
}
int BrowserInput::onFocusLost(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<BrowserInput*>(self)->releaseEverything();
    return EM_FALSE;
}

void BrowserInput::press(int id, bool down, Vec2 p) {
    if (!takesPointers()) return;
    if (down) router_->press(id, p, *layout_);
    else router_->release(id, p, *layout_);
}

bool BrowserInput::touch(int type, const EmscriptenTouchEvent& e) {
    // Claimed even when ignored: the page must neither scroll, zoom nor
    // turn the touch into a mouse click under the game.
    const int count = std::clamp(e.numTouches, 0, 32);
    for (int i = 0; i < count; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        const Vec2 p{static_cast<float>(t.targetX) * scale_, static_cast<float>(t.targetY) * scale_};
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (accepts_ == Accepts::Nothing || fingers_.count(t.identifier)) continue;
            const bool first = fingers_.empty();
            const int id = fingers_[t.identifier] = nextFinger_++;
            press(id, true, p);
            if (first && feedsGame()) feed_->pointer(true, p);
            continue;
        }
        auto it = fingers_.find(t.identifier);
        if (it == fingers_.end()) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            if (router_) router_->move(it->second, p);
            if (feedsGame()) feed_->pointerMoved(p);
            continue;
        }
        // A cancelled touch (the browser took it over) clicks nothing.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) press(it->second, false, p);
        fingers_.erase(it);
        if (fingers_.empty() && feedsGame()) feed_->pointer(false, p);
    }
    return true;
}

bool BrowserInput::mouseEvent(int type, const EmscriptenMouseEvent& e) {
    if (accepts_ == Accepts::Nothing) return false;
    // Window-wide events report positions on the page; the canvas fills it from its top left.
    const Vec2 p{static_cast<float>(e.targetX) * scale_, static_cast<float>(e.targetY) * scale_};
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        mouse_ = p;
        if (router_) router_->move(kMousePointer, p);
        if (feedsGame()) feed_->pointerMoved(p);
        return false;
    }
    if (e.button != 0) return false;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (!down && !mouseDown_) return false;  // a release of a press made elsewhere on the page
    mouseDown_ = down;
    mouse_ = p;
    press(kMousePointer, down, p);
    if (feedsGame()) feed_->pointer(down, p);
    return true;
}

void BrowserInput::steeringKey(const std::string& name, bool down) {
    if (down) heldKeys_.insert(name);
    else heldKeys_.erase(name);
    if (feed_) feed_->key(name, down);
}

bool BrowserInput::key(int type, const EmscriptenKeyboardEvent& e) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const std::string dom = e.key;
    const std::string name = keyNameFromDom(dom);
    if (accepts_ != Accepts::Everything) {
        // A key let go while paused must still let go, or it would stick.
        if (!down && heldKeys_.count(name)) steeringKey(name, false);
        return false;
    }
    if (down && router_ && router_->focusedField()) {
        // Typing into a field: its keys edit the text and do not reach the game.
        if (name == "backspace") router_->backspace();
        else if (name == "return" || name == "escape") router_->enter();
        else if (domKeyTypesText(dom) && !e.ctrlKey && !e.metaKey) {
            router_->typeText(dom);
            if (input_) input_->typeText(dom);
        } else {
            return false;
        }
        return true;
    }
    if (name.empty()) return false;
    // Browser shortcuts (reload, full screen, zoom, the developer tools) stay the browser's.
    if (e.ctrlKey || e.metaKey || e.altKey || (name.size() > 1 && name[0] == 'f')) return false;
    if (!e.repeat) steeringKey(name, down);
    return true;
}

void BrowserInput::pollGamepad() {
    if (!feed_ || accepts_ != Accepts::Everything) return;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    EmscriptenGamepadEvent pad{};
    bool found = false;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && !found; ++i)
        found = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected &&
                std::string(pad.mapping) == "standard";
    std::set<std::string> now;
    if (found) {
        for (const PadButton& b : kPadButtons)
            if (b.index < pad.numButtons && pad.digitalButton[b.index]) now.insert(b.key);
        const float x = pad.numAxes > 0 ? static_cast<float>(pad.axis[0]) : 0.0f;
        const float y = pad.numAxes > 1 ? static_cast<float>(pad.axis[1]) : 0.0f;
        feed_->gamepadStick({std::clamp(x, -kPadAxisMax, kPadAxisMax), std::clamp(-y, -kPadAxisMax, kPadAxisMax)});
        padSteering_ = true;
    } else if (padSteering_) {
        feed_->gamepadStick({});
        padSteering_ = false;
    }
    for (const std::string& k : padKeys_)
        if (!now.count(k)) feed_->key(k, false);
    for (const std::string& k : now)
        if (!padKeys_.count(k)) feed_->key(k, true);
    padKeys_ = std::move(now);
}

void BrowserInput::updateTextEntry() {
    const bool want = router_ && router_->focusedField() != nullptr && accepts_ != Accepts::Nothing;
    if (want != textEntry_) {
        textEntry_ = want;
        showTextEntry(want ? 1 : 0);
    }
    if (!textEntry_) return;
    const std::unique_ptr<char, decltype(&std::free)> typed(takeTypedText(), &std::free);
    if (!typed) return;
    std::string run;
    const auto flush = [&] {
        if (run.empty()) return;
        router_->typeText(run);
        if (input_) input_->typeText(run);
        run.clear();
    };
    for (const char* c = typed.get(); *c; ++c) {
        if (*c == '\b') {
            flush();
            router_->backspace();
        } else {
            run += *c;
        }
    }
    flush();
}

void BrowserInput::releaseEverything() {
    // Keys and buttons let go while the page had no focus would stick.
    if (router_) router_->cancelAll();
    fingers_.clear();
    mouseDown_ = false;
    if (!feed_) {
        heldKeys_.clear();
        padKeys_.clear();
        return;
    }
    for (const std::string& k : heldKeys_) feed_->key(k, false);
    for (const std::string& k : padKeys_) feed_->key(k, false);
    feed_->pointer(false, mouse_);
    feed_->gamepadStick({});
    heldKeys_.clear();
    padKeys_.clear();
}

}  // namespace platform
