/*
 * Button presses run the registered handlers in order, and an input field edits its UTF-8 text
 * only between focus() and confirm().
 */
#include "platform/ui/widgets.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/text_runs.h"
#include "platform/text/unicode_text.h"

namespace platform {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    if (const Input* input = engine().service<Input>(); input && input->watch())
        input->watch()->buttonPressed(object());
    const auto handlers = handlers_;  // a handler may add or remove handlers
    for (const auto& h : handlers) {
        if (h.fn) h.fn();
        else if (Behaviour* b = h.target.get()) b->callMethod(h.method);
    }
    return true;
}

void InputField::focus() { focused_ = true; }

void InputField::typeText(const std::string& utf8) {
    if (!focused_) return;
    // Typed text is outside input too: broken sequences and controls are
    // dropped, so the field only ever holds valid UTF-8.
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = decodeUtf8At(utf8, i);
        const std::size_t at = i;
        i += step.length;
        if (!step.valid || isControl(step.codePoint)) continue;
        // Counted afresh before each append, and at the limit the rest of the input is dropped:
        // with a limit of 16 and 15 characters held, one more fits.
        if (characterLimit > 0 && utf8Length(text) >= static_cast<std::size_t>(characterLimit)) break;
        text.append(utf8, at, step.length);
    }
}

void InputField::backspace() {
    if (!focused_ || text.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte letter goes as
    // a whole instead of leaving half a sequence.
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

void InputField::confirm() {
    if (!focused_) return;
    // Cleared before the callback, so a confirm() from inside it returns at once and the edit is
    // reported once.
    focused_ = false;
    if (onEndEdit) onEndEdit(text);
}

}  // namespace platform
