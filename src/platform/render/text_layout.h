#pragma once
// Laying a text out from lines another program draws, such as a browser's 2D
// canvas that shapes every alphabet and right-to-left text itself. Here: the
// text made safe and fitted to its box (text_fit.h: set smaller down to
// kSmallestFitScale, then lines shortened with an ellipsis and lines past
// the height left out), each line's direction from its first letter, the
// lines stacked at the font's line skip and aligned, the outline painted
// under the fill in their colours. The painter only measures and draws one
// line at a time in white coverage.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/text_style.h"

namespace platform {

struct LineMetrics {
    int ascent = 0, descent = 0;  // pixels above and below the baseline
    int lineSkip = 0;             // from one baseline to the next
};

// One drawn line: `width` × `height` coverage in [0, 255], top row first,
// the baseline `ascent` + outline pixels from the top and the text starting
// `outline` pixels in, so the outline fits around it.
struct LineCoverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> fill;
    std::vector<std::uint8_t> outline;  // empty without an outline
};

class LinePainter {
public:
    virtual ~LinePainter() = default;
    virtual LineMetrics metrics(int pixelSize, bool bold) = 0;
    // The drawn width of `line` in pixels, without any outline.
    virtual float measure(const std::string& line, int pixelSize, bool bold, bool rightToLeft) = 0;
    virtual LineCoverage draw(const std::string& line, int pixelSize, bool bold, int outline, bool rightToLeft) = 0;
};

RenderedText layOutText(const std::string& utf8, const TextStyle& style, LinePainter& painter);

// True when a line's first letter is of a right-to-left script.
bool startsRightToLeft(const std::string& line);

}  // namespace platform
