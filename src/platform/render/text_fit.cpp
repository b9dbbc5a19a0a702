#include "platform/render/text_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/text/graphemes.h"
#include "platform/text/unicode_text.h"

namespace platform {
namespace {

// Keeps at most kMaxCharactersPerLine characters of one source line.
DisplayLine displayLine(std::u32string_view line) {
    std::u32string kept;
    std::size_t characters = 0;
    bool cut = false;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t end = graphemeEnd(line, i);
        if (characters == kMaxCharactersPerLine) {
            cut = true;
            break;
        }
        ++characters;
        kept.append(line.substr(i, end - i));
        i = end;
    }
    return {capCombiningMarks(kept, kMaxMarksPerCharacter), cut};
}

}  // namespace

std::vector<DisplayLine> displayLines(std::string_view utf8) {
    std::vector<DisplayLine> lines;
    std::u32string current;
    bool currentCut = false;  // the current line is already past its limit
    // Only as much is decoded as could be kept, so a huge text costs no more
    // than a long line.
    const std::size_t enough = kMaxCharactersPerLine * (kMaxMarksPerCharacter + 2) + 8;
    std::size_t i = 0, marksInARow = 0;
    auto finish = [&] {
        DisplayLine line = displayLine(current);
        line.cut = line.cut || currentCut;
        lines.push_back(std::move(line));
        current.clear();
        currentCut = false;
        marksInARow = 0;
    };
    // Past this many bytes nothing more could be shown in any box.
    const std::size_t scanned = std::min(utf8.size(), kMaxLines * enough * 4);
    for (; i < scanned && lines.size() < kMaxLines;) {
        const Utf8Step step = decodeUtf8At(utf8.substr(0, scanned), i);
        i += step.length;
        const char32_t c = step.codePoint;
        if (c == U'\n') {
            if (!current.empty() && current.back() == U'\r') current.pop_back();
            finish();
            continue;
        }
        if (c == U'\r' && i < scanned && utf8[i] == '\n') {
            current.push_back(c);
            continue;
        }
        if (isControl(c) || c == 0x2028 || c == 0x2029) continue;
        // Marks past the cap are dropped as they come, so a flood of them
        // does not use up the line's room before the letters after it.
        if (isCombiningMark(c)) {
            if (marksInARow++ >= kMaxMarksPerCharacter) continue;
        } else {
            marksInARow = 0;
        }
        if (current.size() < enough) current.push_back(c);
        else currentCut = true;
    }
    if (lines.size() < kMaxLines) {
        currentCut = currentCut || i < utf8.size();
        finish();
    } else if (i < utf8.size()) {
        lines.back().cut = true;  // more lines follow than are kept
    }
    return lines;
}

std::string fitLine(const DisplayLine& line, float maxWidth, const std::function<float(const std::string&)>& measure) {
    const std::string whole = encodeUtf8(line.text);
    if (!line.cut && measure(whole) <= maxWidth) return whole;
    // Ends of whole characters, for cutting between them.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < line.text.size(); i = graphemeEnd(line.text, i))
        ends.push_back(graphemeEnd(line.text, i));
    auto withEllipsis = [&](std::size_t count) {
        std::string s = encodeUtf8(std::u32string_view(line.text).substr(0, count ? ends[count - 1] : 0));
        // A cut after a space would leave the ellipsis floating.
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s + std::string(kEllipsis);
    };
    // The most characters that fit: widths grow with the count, so halve.
    std::size_t lo = 0, hi = ends.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (measure(withEllipsis(mid)) <= maxWidth) lo = mid;
        else hi = mid - 1;
    }
    return withEllipsis(lo);
}

std::size_t linesThatFit(float maxHeight, float lineHeight) {
    if (!(lineHeight > 0) || !(maxHeight > lineHeight)) return 1;
    return static_cast<std::size_t>(std::min(std::floor(maxHeight / lineHeight), static_cast<float>(kMaxLines)));
}

}  // namespace platform
