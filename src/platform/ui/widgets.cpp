#include "platform/ui/widgets.h"

#include "platform/core/scene_object.h"
#include "platform/render/text_runs.h"

namespace platform {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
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
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (c < 0x20 || i + len > utf8.size()) break;  // control bytes and cut sequences are dropped
        if (characterLimit > 0 && utf8Length(text) >= static_cast<std::size_t>(characterLimit)) break;
        text.append(utf8, i, len);
        i += len;
    }
}

void InputField::backspace() {
    if (!focused_ || text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

void InputField::confirm() {
    if (!focused_) return;
    focused_ = false;
    if (onEndEdit) onEndEdit(text);
}

}  // namespace platform
