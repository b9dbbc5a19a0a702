/*
 * Splits decoded text into user-perceived characters. graphemeEnd holds the joining rules and
 * looks only at neighbouring code points plus a count of regional indicators; counting and mark
 * capping walk the text by calling it repeatedly. Each call moves at least one code point on, so
 * these walks end, and an empty text never enters them.
 */
#include "platform/text/graphemes.h"

#include "platform/text/unicode_text.h"

namespace platform {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool isLineBreakOrControl(char32_t c) { return isControl(c) || c == 0x2028 || c == 0x2029; }

// Characters that stay with the one before whatever it is.
bool extendsPrevious(char32_t c) {
    return isCombiningMark(c) || c == kZeroWidthJoiner || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

bool isPictographic(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0x2764;
}

// Hangul: leading consonants, vowels, trailing consonants, and the
// precomposed syllables with (LVT) or without (LV) a trailing consonant.
enum class Jamo { None, L, V, T, LV, LVT };

Jamo jamoOf(char32_t c) {
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Jamo::L;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Jamo::V;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Jamo::T;
    // Precomposed syllables come in runs of 28, and the first of each run has no trailing
    // consonant: 0xAC00 gives remainder 0 and is LV, 0xAC01 gives 1 and is LVT.
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 == 0 ? Jamo::LV : Jamo::LVT;
    return Jamo::None;
}

bool hangulJoins(char32_t before, char32_t after) {
    const Jamo a = jamoOf(before), b = jamoOf(after);
    switch (a) {
        case Jamo::L:
            return b == Jamo::L || b == Jamo::V || b == Jamo::LV || b == Jamo::LVT;
        case Jamo::V:
        case Jamo::LV:
            return b == Jamo::V || b == Jamo::T;
        case Jamo::T:
        case Jamo::LVT:
            return b == Jamo::T;
        case Jamo::None:
            return false;
    }
    return false;
}

}  // namespace

std::size_t graphemeEnd(std::u32string_view text, std::size_t start) {
    const char32_t first = text[start];
    std::size_t i = start + 1;
    if (first == U'\r' && i < text.size() && text[i] == U'\n') return i + 1;
    // A control or line break stands alone, so even a combining mark right after it starts a
    // character of its own.
    if (isLineBreakOrControl(first)) return i;
    std::size_t regionalIndicators = isRegionalIndicator(first) ? 1 : 0;
    for (; i < text.size(); ++i) {
        const char32_t before = text[i - 1], c = text[i];
        if (isLineBreakOrControl(c)) break;
        if (extendsPrevious(c) || hangulJoins(before, c)) continue;
        if (before == kZeroWidthJoiner && isPictographic(c)) continue;
        // Indicators pair up from the start of the character. With four in a row the second joins
        // while the count is 1, the third meets a count of 2 and breaks, giving two flags of two.
        if (isRegionalIndicator(before) && isRegionalIndicator(c) && regionalIndicators % 2 == 1) {
            ++regionalIndicators;
            continue;
        }
        break;
    }
    return i;
}

std::size_t countGraphemes(std::u32string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i = graphemeEnd(text, i)) ++count;
    return count;
}

std::u32string capCombiningMarks(std::u32string_view text, std::size_t maxMarks) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = graphemeEnd(text, i);
        std::size_t marks = 0;
        for (std::size_t k = i; k < end; ++k) {
            // The count moves only on combining marks. With maxMarks 2, a letter with five marks
            // keeps the first two, and other joined characters stay however many there are.
            if (isCombiningMark(text[k]) && marks++ >= maxMarks) continue;
            out.push_back(text[k]);
        }
        i = end;
    }
    return out;
}

}  // namespace platform
