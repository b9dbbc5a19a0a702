/*
 * Turns presses, moves and releases into button clicks, field focus and joystick motion, using a
 * layout passed in with the calls that need one. A press records its pointer in held_ and the
 * release takes that record out, so a click is decided from both ends of the gesture. The joystick
 * belongs to one pointer at a time, kept in joystickPointer_, with -1 for none. Typing goes
 * through focused_, which update() brings back in step with the fields' own flags.
 */
#include "platform/ui/pointer_router.h"

#include <algorithm>

namespace platform {

// Climbs from the hit node towards the root, so a press on an image inside a button reaches the
// button. The layout stores only enabled widgets, so a disabled one is passed over, while a button
// that is merely not interactable still catches the press.
PressHandler handlerAt(const UiNode& hit, const UiLayout& layout) {
    for (const SceneObject* o = hit.object; o; o = o->parent()) {
        const UiNode* n = o == hit.object ? &hit : layout.find(o);
        if (!n) break;  // left the canvas
        if (n->button) return {n->button, nullptr, nullptr, n};
        if (n->field) return {nullptr, n->field, nullptr, n};
        if (n->joystick) return {nullptr, nullptr, n->joystick, n};
    }
    return {};
}

void UiPointerRouter::focus(InputField* field, const UiLayout& layout) {
    // Focus moves: every other field that holds it ends its edit first.
    for (const UiNode& n : layout.nodes())
        if (n.field && n.field != field && n.field->focused()) n.field->confirm();
    // The loop sees only fields in this layout; a field whose panel was just hidden is reached
    // through the handle.
    if (InputField* old = focused_.get(); old && old != field && old->focused()) old->confirm();
    focused_ = field;
    if (field && !field->focused()) field->focus();
}

UiPointerRouter::PressTarget UiPointerRouter::press(int pointer, Vec2 p, const UiLayout& layout) {
    const UiNode* hit = layout.hit(p);
    const PressHandler h = hit ? handlerAt(*hit, layout) : PressHandler{};
    if (!h.field) focus(nullptr, layout);
    held_[pointer] = {};
    if (h.button) {
        held_[pointer].button = h.button;
        return PressTarget::Widget;
    }
    if (h.field) {
        focus(h.field, layout);
        return PressTarget::Widget;
    }
    if (joystickPointer_ >= 0) return hit ? PressTarget::Widget : PressTarget::None;  // one stick, one thumb
    if (h.joystick) {
        joystick_.radius = h.joystick->radius * h.node->scale.y;
        joystick_.deadZone = h.joystick->deadZone;
        if (joystick_.press(p, h.node->rect)) joystickPointer_ = pointer;
        return PressTarget::Joystick;
    }
    if (!hit && !layout.hasJoystickArea()) {
        // There is no node to take a scale from, so the default radius is scaled as a canvas at
        // match 0.5 would be: a 960x540 window halves it.
        joystick_.radius = JoystickArea::kDefaultRadius * canvasScaleFor(layout.width(), layout.height(), 0.5f);
        joystick_.deadZone = JoystickArea::kDefaultDeadZone;
        if (joystick_.press(p, defaultJoystickArea(layout.width(), layout.height()))) {
            joystickPointer_ = pointer;
            return PressTarget::Joystick;
        }
    }
    return hit ? PressTarget::Widget : PressTarget::None;
}

void UiPointerRouter::move(int pointer, Vec2 p) {
    if (pointer == joystickPointer_) joystick_.drag(p);
}

void UiPointerRouter::release(int pointer, Vec2 p, const UiLayout& layout) {
    auto it = held_.find(pointer);
    if (pointer == joystickPointer_) {
        joystick_.release();
        joystickPointer_ = -1;
    }
    if (it == held_.end()) return;
    // Copied out because erasing the entry ends it, and erased before the click so handlers no
    // longer see this pointer as holding the button.
    const Handle<Button> pressed = it->second.button;
    held_.erase(it);
    Button* b = pressed.get();
    if (!b) return;
    const UiNode* hit = layout.hit(p);
    if (hit && handlerAt(*hit, layout).button == b) b->click();
}

void UiPointerRouter::cancelAll() {
    held_.clear();
    joystick_.release();
    joystickPointer_ = -1;
}

bool UiPointerRouter::typeText(const std::string& utf8) {
    InputField* f = focused_.get();
    if (!f || !f->focused()) return false;
    f->typeText(utf8);
    return true;
}

bool UiPointerRouter::backspace() {
    InputField* f = focused_.get();
    if (!f || !f->focused()) return false;
    f->backspace();
    return true;
}

bool UiPointerRouter::enter() {
    InputField* f = focused_.get();
    if (!f || !f->focused()) return false;
    f->confirm();
    focused_ = nullptr;
    return true;
}

void UiPointerRouter::update(const UiLayout& layout) {
    // A field focused from code (a script, a test) is the one typing goes to.
    if (!focused_ || !focused_->focused()) {
        focused_ = nullptr;
        // There is no early exit, so with several focused fields the last in layout order wins.
        for (const UiNode& n : layout.nodes())
            if (n.field && n.field->focused()) focused_ = n.field;
    }
    InputField* f = focused_.get();
    if (f && f->focused() && !layout.find(&f->object())) {
        f->confirm();  // closed with its panel: the edit ends as on focus loss
        focused_ = nullptr;
    }
}

bool UiPointerRouter::isPressed(const Button* button) const {
    return std::any_of(held_.begin(), held_.end(), [&](const auto& kv) { return kv.second.button.get() == button; });
}

}  // namespace platform
