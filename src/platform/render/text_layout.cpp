/*
 * Turns a text and its style into one finished picture. The text is first cut into clean, capped
 * lines; then one pixel size is settled for all of them, lines past the height are dropped, and
 * each remaining line is shortened if needed, drawn by the painter as coverage, coloured and
 * stacked. The order matters: line skip, widths and ellipses all depend on the final size, so
 * nothing is drawn before it is known. The painter supplies every measurement, so fitting and
 * drawing agree only as far as its measure and draw do.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_fit.h"
#include "platform/render/text_runs.h"

namespace platform {
namespace {

// Blends one colour into the picture through a coverage mask. A mask whose size is not width times
// height draws nothing, which also keeps the loop from reading past its end.
void stamp(Picture& p, const LineCoverage& line, const std::vector<std::uint8_t>& coverage, int x0, int y0, Color c) {
    if (coverage.size() != static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height)) return;
    for (int y = 0; y < line.height; ++y)
        for (int x = 0; x < line.width; ++x) {
            const std::uint8_t v = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.width) +
                                            static_cast<std::size_t>(x)];
            if (v) p.paintOver(x0 + x, y0 + y, c, static_cast<float>(v) / 255.0f);
        }
}

class Layout {
public:
    Layout(const TextStyle& style, LinePainter& painter) : st_(style), painter_(painter) {}

    // The outline sticks out on both sides, so an outline of 2 adds 4 pixels to the measured
    // width.
    float width(const std::string& line, int size) {
        return painter_.measure(line, size, st_.bold, startsRightToLeft(line)) + 2.0f * static_cast<float>(st_.outline);
    }

    // Set smaller, as far as allowed, until the widest line and the lines'
    // height fit the box; a guess from the ratio, checked and stepped down.
    int fittingSize(const std::vector<DisplayLine>& lines, int size) {
        // Rounded up, so the size never drops below the allowed share: 32 stops at 23, not 22.
        // Sizes under 4 are never tried.
        const int smallest = std::max(4, static_cast<int>(std::ceil(static_cast<float>(size) * kSmallestFitScale)));
        std::vector<std::string> texts;
        for (const DisplayLine& line : lines) texts.push_back(encodeUtf8(line.text));
        // Text that still does not fit at the smallest size, or after eight tries, is left for the
        // caller to shorten.
        for (int attempt = 0; attempt < 8 && size > smallest; ++attempt) {
            float scale = 1;
            if (st_.maxWidth > 0) {
                float widest = 0;
                for (const std::string& t : texts) widest = std::max(widest, width(t, size));
                if (widest > static_cast<float>(st_.maxWidth)) scale = static_cast<float>(st_.maxWidth) / widest;
            }
            if (st_.maxHeight > 0) {
                const float tall =
                    static_cast<float>(painter_.metrics(size, st_.bold).lineSkip) * static_cast<float>(texts.size());
                if (tall > static_cast<float>(st_.maxHeight))
                    scale = std::min(scale, static_cast<float>(st_.maxHeight) / tall);
            }
            if (scale >= 1) break;
            const int next = std::min(size - 1, static_cast<int>(std::floor(static_cast<float>(size) * scale)));
            size = std::max(smallest, next);
        }
        return size;
    }

    Picture drawLine(const std::string& line, int size) {
        const bool rtl = startsRightToLeft(line);
        const LineCoverage drawn = painter_.draw(line, size, st_.bold, st_.outline, rtl);
        Picture out(std::max(drawn.width, 0), std::max(drawn.height, 0));
        if (out.empty()) return out;
        // The outline goes first, so the fill covers its inner part.
        if (st_.outline > 0) stamp(out, drawn, drawn.outline, 0, 0, st_.outlineColor);
        stamp(out, drawn, drawn.fill, 0, 0, st_.color);
        return out;
    }

private:
    // Both are references, so the style and the painter must outlive this object.
    const TextStyle& st_;
    LinePainter& painter_;
};

}  // namespace

// One constant font for every character means runs break on script alone. Leading digits or
// punctuation take the script of the first letter after them, and an empty line counts as
// left-to-right.
bool startsRightToLeft(const std::string& line) {
    return lineIsRightToLeft(splitRuns(line, [](char32_t, int) { return 0; }));
}

RenderedText layOutText(const std::string& utf8, const TextStyle& st, LinePainter& painter) {
    RenderedText out;
    Layout layout(st, painter);
    int size = std::clamp(st.pixelSize, 4, 512);
    std::vector<DisplayLine> source = displayLines(utf8);
    if (st.maxWidth > 0 || st.maxHeight > 0) size = layout.fittingSize(source, size);
    // At least 1, since it divides the box height and spaces the lines.
    const int skip = std::max(painter.metrics(size, st.bold).lineSkip, 1);
    if (st.maxHeight > 0) {
        // A box 100 high with a skip of 30 has room for 3 lines. The result is at least 1, so the
        // last line marked below exists.
        const std::size_t room = linesThatFit(static_cast<float>(st.maxHeight), static_cast<float>(skip));
        if (source.size() > room) {
            source.resize(room);
            source.back().cut = true;
        }
    }
    std::vector<Picture> pictures;
    int widest = 0;
    for (const DisplayLine& line : source) {
        // Without a width limit nothing is measured here, but a cut line still gets its ellipsis.
        const std::string text = st.maxWidth > 0 ? fitLine(line, static_cast<float>(st.maxWidth),
                                                           [&](const std::string& s) { return layout.width(s, size); })
                                                 : encodeUtf8(line.text) + (line.cut ? std::string(kEllipsis) : "");
        pictures.push_back(layout.drawLine(text, size));
        widest = std::max(widest, pictures.back().width);
    }
    const int o = st.outline;
    const int last = pictures.empty() ? 0 : pictures.back().height;
    const int lines = static_cast<int>(pictures.size());
    // The last line needs its whole picture, not just a skip: 3 lines with a skip of 30 and a last
    // picture 36 high make 60 + 36 = 96. An empty last line still takes a full row.
    const int height = std::max(skip * std::max(lines - 1, 0) + std::max(last, skip + 2 * o), 1);
    out.picture = Picture(std::max(widest, 1), height);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        int x = 0;
        if (st.align == TextAlign::Center) x = (widest - p.width) / 2;
        else if (st.align == TextAlign::Right) x = widest - p.width;
        out.picture.drawOver(p, x, static_cast<int>(i) * skip);
    }
    out.lineHeight = skip;
    out.lines = lines;
    return out;
}

}  // namespace platform
