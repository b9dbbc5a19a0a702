#pragma once
// Text to pixels, as the renderer asks for it: one call per text and style,
// a picture back. Each machine back-end has its own way to turn letters into
// pixels (a font library on the desktop, the browser's own text drawing on
// the page); the renderer only sees this.
// A back-end must fit every text to its box (TextStyle::maxWidth, maxHeight)
// and make it safe to draw first (text_fit.h), so a hostile or overlong text
// never grows past where it was put.
#include <string>

#include "platform/core/color.h"
#include "platform/render/picture.h"
#include "platform/render/text_align.h"

namespace platform {

struct TextStyle {
    int pixelSize = 32;  // line height asked of the font
    bool bold = false;
    Color color{1, 1, 1, 1};
    int outline = 0;     // pixels
    Color outlineColor{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    // The box the text must fit, in pixels (0: no limit that way). A text
    // too large is set smaller, down to kSmallestFitScale of its size, then
    // its lines are shortened with an ellipsis and lines past the height
    // are left out (see text_fit.h).
    int maxWidth = 0, maxHeight = 0;
};

struct RenderedText {
    Picture picture;   // straight alpha, top row first
    int lineHeight = 0;
    int lines = 0;
};

class TextRasterizer {
public:
    TextRasterizer() = default;
    virtual ~TextRasterizer() = default;
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // False while it has nothing to draw letters with (no font found yet).
    virtual bool isOpen() const = 0;
    virtual RenderedText render(const std::string& utf8, const TextStyle& style) = 0;
};

}  // namespace platform
