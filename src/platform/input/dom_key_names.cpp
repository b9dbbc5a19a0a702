/*
 * Translates the page's key strings into the game's key names, and tells typed characters from
 * named keys. keyNameFromDom tries the fixed table, then single letters and digits, then function
 * keys, and gives an empty string when none match. The two functions are independent: "é" has no
 * key name but can still type text.
 */
#include "platform/input/dom_key_names.h"

#include <array>
#include <utility>

#include "platform/text/unicode_text.h"

namespace platform {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNamed{{
    {"ArrowLeft", "left"},
    {"ArrowRight", "right"},
    {"ArrowUp", "up"},
    {"ArrowDown", "down"},
    {" ", "space"},
    {"Escape", "escape"},
    {"Enter", "return"},
    {"Backspace", "backspace"},
    {"Tab", "tab"},
    {"Spacebar", "space"},  // what older browsers call it
}};

bool isAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string keyNameFromDom(std::string_view domKey) {
    for (const auto& [dom, name] : kNamed)
        if (domKey == dom) return std::string(name);
    // Size counts bytes, so "é", two bytes in UTF-8, does not get in here.
    if (domKey.size() == 1 && isAsciiLetterOrDigit(domKey[0])) {
        const char c = domKey[0];
        return std::string(1, c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    // Function keys F1 to F12.
    if ((domKey.size() == 2 || domKey.size() == 3) && domKey[0] == 'F') {
        int n = 0;
        for (char c : domKey.substr(1)) {
            if (c < '0' || c > '9') return {};
            n = n * 10 + (c - '0');
        }
        // "F12" builds 1, then 12, and gives "f12". The range refuses "F13", and the test for a
        // leading zero refuses "F01".
        if (n >= 1 && n <= 12 && domKey[1] != '0') return "f" + std::to_string(n);
    }
    return {};
}

bool domKeyTypesText(std::string_view domKey) {
    // Named keys ("Enter", "Shift", "Dead") are words; a character is one code point.
    if (domKey.empty() || !isValidUtf8(domKey)) return false;
    // Decoded only after the validity check above, so broken UTF-8 is turned away first.
    const std::u32string letters = decodeUtf8Strict(domKey);
    // "Enter" decodes to five code points and fails; "é" decodes to one and passes the count.
    return letters.size() == 1 && !isControl(letters[0]) && !isInvisible(letters[0]);
}

}  // namespace platform
