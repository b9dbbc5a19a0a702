/*
 * Decodes, encodes and classifies Unicode text. decodeUtf8At is the one place that judges bytes;
 * validation and whole-text decoding step through the text by the length it returns, which is at
 * least 1 even for broken input. The character tests combine fixed ranges with lookups in sorted
 * tables.
 */
#include "platform/text/unicode_text.h"

#include <algorithm>

#include "platform/text/unicode_tables.h"

namespace platform {
namespace {

using unicode_tables::CodeRange;

bool inRanges(const CodeRange* table, std::size_t count, char32_t c) {
    const CodeRange* end = table + count;
    // Finds the first range that starts after c, so only the range before it can hold c. In
    // kIgnorable, 0x1160 lands just past {0x115F, 0x1160} and matches, while 0x1161 lands in the
    // same spot but exceeds hi. Tables must stay sorted and free of overlaps.
    const CodeRange* it = std::upper_bound(table, end, c, [](char32_t v, const CodeRange& r) { return v < r.lo; });
    return it != table && c <= (it - 1)->hi;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Default-ignorable code points that are not format characters: fillers
// that draw nothing, variation selectors, the grapheme joiner.
constexpr CodeRange kIgnorable[] = {
    {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x2065, 0x2065},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// The mask catches the last two code points of every plane, such as 0xFFFE and 0x1FFFF.
bool isNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

bool isPrivateUse(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

}  // namespace

Utf8Step decodeUtf8At(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1, true};
    // The range the second byte must fall in rules out overlong forms,
    // surrogates and values past U+10FFFF at the first byte they show.
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0Fu;
        // After E0, a second byte below A0 would spell a value under 0x800, which fits in two
        // bytes; after ED, one above 9F would spell a surrogate.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07u;
        // After F0, a second byte below 90 would spell a value under 0x10000; after F4, one above
        // 8F would pass U+10FFFF.
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        // Lone continuation bytes and leads that no valid sequence uses end here, as one invalid
        // byte.
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (pos + k >= text.size()) return {kReplacementCharacter, k, false};
        const auto b = static_cast<unsigned char>(text[pos + k]);
        const bool inRange = k == 1 ? (b >= lo && b <= hi) : isContinuation(b);
        // The offending byte is not counted, so it is decoded afresh: E2 82 41 gives a broken part
        // of length 2, then the letter A.
        if (!inRange) return {kReplacementCharacter, k, false};
        // Each step adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, length, true};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = decodeUtf8At(text, i);
        if (!step.valid) return false;
        i += step.length;
    }
    return true;
}

std::u32string decodeUtf8Strict(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = decodeUtf8At(text, i);
        out.push_back(step.codePoint);
        i += step.length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    auto v = static_cast<unsigned>(c);
    // Surrogates and values past the Unicode range have no UTF-8 form, so the output stays valid
    // whatever number comes in.
    if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = kReplacementCharacter;
    if (v < 0x80) put(v);
    else if (v < 0x800) put(0xC0 | (v >> 6)), put(0x80 | (v & 0x3F));
    else if (v < 0x10000) put(0xE0 | (v >> 12)), put(0x80 | ((v >> 6) & 0x3F)), put(0x80 | (v & 0x3F));
    else put(0xF0 | (v >> 18)), put(0x80 | ((v >> 12) & 0x3F)), put(0x80 | ((v >> 6) & 0x3F)), put(0x80 | (v & 0x3F));
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

bool isCombiningMark(char32_t c) {
    return inRanges(unicode_tables::kCombiningMarks, unicode_tables::kCombiningMarksCount, c);
}

bool isWhiteSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

bool isBlankLooking(char32_t c) { return c == 0x2800; }

// Tab, line feed and carriage return are included, but U+2028 and U+2029 are not; code that cares
// about those two tests for them separately.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool isInvisible(char32_t c) {
    return inRanges(unicode_tables::kFormatCharacters, unicode_tables::kFormatCharactersCount, c) ||
           inRanges(kIgnorable, std::size(kIgnorable), c) || isNoncharacter(c) || isPrivateUse(c);
}

}  // namespace platform
