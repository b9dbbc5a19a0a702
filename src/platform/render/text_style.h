#pragma once
// What a text rasteriser is asked to draw and what it hands back, the same
// for every back-end family (SDL2_ttf on a desktop, a 2D canvas in a browser).
#include "platform/core/color.h"
#include "platform/render/picture.h"
#include "platform/render/text_align.h"

namespace platform {

struct TextStyle {
    int pixelSize = 32;  // line height asked of the font
    bool bold = false;
    Color color{1, 1, 1, 1};
    int outline = 0;  // pixels
    Color outlineColor{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    // The box the text must fit, in pixels (0: no limit that way). A text
    // too large is set smaller, down to kSmallestFitScale of its size, then
    // its lines are shortened with an ellipsis and lines past the height
    // are left out (see text_fit.h).
    int maxWidth = 0, maxHeight = 0;
};

struct RenderedText {
    Picture picture;  // straight alpha, top row first
    int lineHeight = 0;
    int lines = 0;
};

}  // namespace platform
