#pragma once
// Text to pixels, as the renderer asks for it: one call per text and style,
// a picture back. Each back-end family has its own way to turn letters into
// pixels (SDL2_ttf on a desktop, sdl/ttf_text_rasterizer.h; the browser's 2D
// canvas, web/text_rasterizer.h); the renderer only sees this.
// A back-end must fit every text to its box (TextStyle::maxWidth, maxHeight)
// and make it safe to draw first (text_fit.h), so a hostile or overlong text
// never grows past where it was put.
#include <string>

#include "platform/render/text_style.h"

namespace platform {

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
