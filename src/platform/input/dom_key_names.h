#pragma once
// Keys as the page reports them (KeyboardEvent.key: "ArrowLeft", " ", "a",
// "Escape", "é") put into the names the desktop uses for the same keys, so
// the game reads one set of names whatever the machine.
#include <string>
#include <string_view>

namespace platform {

// "left" / "right" / "up" / "down", "space", "escape", "return",
// "backspace", "tab", "f1".."f12", and a single letter or digit in lower
// case; empty for every other key (modifiers, media keys, or text that is
// not one plain character), which the game then never sees as held.
std::string keyNameFromDom(std::string_view domKey);

// Whether a key press carries text to type into a field: a single
// character (any alphabet), not a named key such as "Enter" or "Shift".
bool domKeyTypesText(std::string_view domKey);

}  // namespace platform
