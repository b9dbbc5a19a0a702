/*
 * Breaks a line of UTF-8 into runs that share one script and one font, ready for shaping. The line
 * is decoded to code points, each gets a script from a range table, characters common to all
 * scripts borrow one from their neighbours, and a new run starts wherever script or font changes.
 * A line's direction is simply that of its first run. Counting characters and splitting lines work
 * on the bytes directly, without decoding.
 */
#include "platform/render/text_runs.h"

#include <cstring>

#include "platform/text/unicode_text.h"

namespace platform {

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter such as C3 A9
// counts once.
std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::u32string decodeUtf8(const std::string& s) { return decodeUtf8Strict(s); }

// The explicit view picks the other overload; passing the string itself would call this function
// again without end.
std::string encodeUtf8(const std::u32string& text) { return encodeUtf8(std::u32string_view(text)); }

// Range ends are inclusive, and whatever the table does not list is "Zyyy". The tags are string
// literals, so callers may keep the pointers.
const char* scriptOf(char32_t c) {
    struct Range {
        char32_t lo, hi;
        const char* tag;
    };
    static constexpr Range kRanges[] = {
        {0x0041, 0x005A, "Latn"}, {0x0061, 0x007A, "Latn"}, {0x00C0, 0x024F, "Latn"},   {0x1E00, 0x1EFF, "Latn"},
        {0x0370, 0x03FF, "Grek"}, {0x1F00, 0x1FFF, "Grek"}, {0x0400, 0x052F, "Cyrl"},   {0x0530, 0x058F, "Armn"},
        {0x0590, 0x05FF, "Hebr"}, {0xFB1D, 0xFB4F, "Hebr"}, {0x0600, 0x06FF, "Arab"},   {0x0750, 0x077F, "Arab"},
        {0x08A0, 0x08FF, "Arab"}, {0xFB50, 0xFDFF, "Arab"}, {0xFE70, 0xFEFF, "Arab"},   {0x0900, 0x097F, "Deva"},
        {0x0E00, 0x0E7F, "Thai"}, {0x10A0, 0x10FF, "Geor"}, {0x1100, 0x11FF, "Hang"},   {0x3040, 0x309F, "Hira"},
        {0x30A0, 0x30FF, "Kana"}, {0x3400, 0x4DBF, "Hani"}, {0x4E00, 0x9FFF, "Hani"},   {0xF900, 0xFAFF, "Hani"},
        {0xAC00, 0xD7AF, "Hang"}, {0x3130, 0x318F, "Hang"}, {0x20000, 0x2FA1F, "Hani"},
    };
    for (const Range& r : kRanges)
        if (c >= r.lo && c <= r.hi) return r.tag;
    return "Zyyy";
}

bool isRightToLeftScript(const char* script) {
    return std::strcmp(script, "Arab") == 0 || std::strcmp(script, "Hebr") == 0;
}

std::vector<TextRun> splitRuns(const std::string& line, const std::function<int(char32_t, int)>& fontFor) {
    const std::u32string cps = decodeUtf8(line);
    // Scripts per code point; common ones take the script before them, or
    // at the start of the line the first one after them.
    std::vector<const char*> scripts(cps.size());
    // Stays null until the first character with a script of its own, which marks leading common
    // characters for the backward pass.
    const char* current = nullptr;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char* s = scriptOf(cps[i]);
        if (std::strcmp(s, "Zyyy") != 0) current = s;
        scripts[i] = current;
    }
    // Only leading common characters are still null here, and they take the script that follows. A
    // line with no script at all, such as "12:30", becomes "Latn".
    const char* next = "Latn";
    for (std::size_t i = cps.size(); i-- > 0;) {
        if (scripts[i]) next = scripts[i];
        else scripts[i] = next;
    }
    std::vector<TextRun> runs;
    std::u32string pending;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const int font = fontFor(cps[i], runs.empty() ? -1 : runs.back().font);
        // The run's script is a std::string, so this compares the letters of the tag, not
        // pointers.
        if (runs.empty() || runs.back().script != scripts[i] || runs.back().font != font) {
            if (!runs.empty()) runs.back().utf8 = encodeUtf8(pending);
            pending.clear();
            runs.push_back({"", scripts[i], isRightToLeftScript(scripts[i]), font});
        }
        pending.push_back(cps[i]);
    }
    // A run's text is stored only when the next run starts, so the last one has to be closed here.
    if (!runs.empty()) runs.back().utf8 = encodeUtf8(pending);
    return runs;
}

bool lineIsRightToLeft(const std::vector<TextRun>& runs) { return !runs.empty() && runs.front().rightToLeft; }

// There is always at least one line: an empty text gives one empty line, and "a\n" gives "a" and
// an empty one. Going byte by byte is fine, as no multi-byte UTF-8 sequence contains a line break
// byte.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace platform
