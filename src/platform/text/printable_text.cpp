/*
 * Turns untrusted text into a short form fit for a message. Both public functions use show, which
 * escapes one decoded character at a time and keeps the note about a cut apart from the body, so
 * that quoted can close its quotes before the note.
 */
#include "platform/text/printable_text.h"

#include <cstdio>

#include "platform/text/unicode_text.h"

namespace platform {
namespace {

struct Shown {
    std::string body;
    std::string note;  // about the cut, empty when the whole text is shown
};

Shown show(std::string_view text, std::size_t maxCharacters) {
    Shown s;
    std::size_t count = 0, i = 0;
    char hex[16];
    for (; i < text.size() && count < maxCharacters; ++count) {
        const Utf8Step step = decodeUtf8At(text, i);
        const char32_t c = step.codePoint;
        if (!step.valid) {
            for (std::size_t k = 0; k < step.length; ++k) {
                // Each byte of a broken sequence is written out, though the whole sequence counts
                // as one character. The cast keeps bytes from 0x80 up from printing as negative
                // numbers.
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i + k]));
                s.body += hex;
            }
        } else if (c == U'\\' || c == U'"') {
            s.body += '\\';
            s.body += static_cast<char>(c);
        } else if (isControl(c) || isInvisible(c) || c == 0x2028 || c == 0x2029) {
            if (c < 0x80) std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
            else std::snprintf(hex, sizeof hex, "\\u{%04X}", static_cast<unsigned>(c));
            s.body += hex;
        } else {
            s.body.append(text.substr(i, step.length));
        }
        i += step.length;
    }
    if (i < text.size()) s.note = "... (" + std::to_string(text.size()) + " bytes in all)";
    return s;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxCharacters) {
    const Shown s = show(text, maxCharacters);
    return s.body + s.note;
}

std::string quoted(std::string_view text, std::size_t maxCharacters) {
    const Shown s = show(text, maxCharacters);
    return "\"" + s.body + "\"" + s.note;
}

}  // namespace platform
