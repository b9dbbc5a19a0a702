#include "platform/render/web/text_rasterizer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// clang-format off
EM_JS(int, page_text_open, (), {
    if (Module.textContext) return 1;
    try {
        var canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(64, 64)
                                                              : document.createElement("canvas");
        var context = canvas.getContext("2d", {willReadFrequently: true});
        if (!context) return 0;
        Module.textCanvas = canvas;
        Module.textContext = context;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Sets the font and direction every call uses.
// clang-format off
EM_JS(void, page_text_font, (int size, int bold, int rtl), {
    var context = Module.textContext;
    context.font = (bold ? "bold " : "") + size + "px sans-serif";
    context.direction = rtl ? "rtl" : "ltr";
    context.textAlign = "left";
    context.textBaseline = "alphabetic";
});
// clang-format on

// Ascent and descent of the font as a whole, not of one text, so every line
// of a size sits alike; browsers without those measures get the usual shares.
// clang-format off
EM_JS(void, page_text_metrics, (int size, int bold, int* out), {
    var context = Module.textContext;
    context.font = (bold ? "bold " : "") + size + "px sans-serif";
    var m = context.measureText("Mg");
    var ascent = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : size * 0.8;
    var descent = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : size * 0.25;
    HEAP32[out >> 2] = Math.ceil(ascent);
    HEAP32[(out >> 2) + 1] = Math.ceil(descent);
});
// clang-format on

// clang-format off
EM_JS(double, page_text_measure, (const char* line), {
    return Module.textContext.measureText(UTF8ToString(line)).width;
});
// clang-format on

// Draws the fill on the canvas's top half and the outline on its bottom half
// in white, and keeps their coverage until taken.
// clang-format off
EM_JS(void, page_text_draw, (const char* line, int width, int height, int ascent, int outline), {
    var canvas = Module.textCanvas, context = Module.textContext;
    var font = context.font, direction = context.direction;
    if (canvas.width < width || canvas.height < 2 * height) {
        // Growing a canvas clears its settings along with its pixels.
        canvas.width = Math.max(canvas.width, width);
        canvas.height = Math.max(canvas.height, 2 * height);
        context.font = font;
        context.direction = direction;
        context.textAlign = "left";
        context.textBaseline = "alphabetic";
    }
    // A canvas the browser will not make that large, or lost with its
    // context, leaves the line blank instead of stopping the frame.
    Module.textPixels = null;
    try {
        context.clearRect(0, 0, width, 2 * height);
        var text = UTF8ToString(line);
        context.fillStyle = "#fff";
        context.fillText(text, outline, outline + ascent);
        if (outline > 0) {
            context.strokeStyle = "#fff";
            context.lineWidth = 2 * outline;
            context.lineJoin = "round";
            context.strokeText(text, outline, height + outline + ascent);
            context.fillText(text, outline, height + outline + ascent);
        }
        Module.textPixels = context.getImageData(0, 0, width, 2 * height).data;
    } catch (e) {
        Module.textPixels = null;
    }
});
// clang-format on

// clang-format off
EM_JS(void, page_text_take, (unsigned char* fill, unsigned char* outline, int count), {
    var pixels = Module.textPixels;
    if (!pixels) return;
    for (var i = 0; i < count; ++i) HEAPU8[fill + i] = pixels[4 * i + 3];
    if (outline) {
        for (var j = 0; j < count; ++j) HEAPU8[outline + j] = pixels[4 * (count + j) + 3];
    }
    Module.textPixels = null;
});
// clang-format on

}  // namespace

bool CanvasTextRasterizer::open(std::string& error) {
    open_ = page_text_open() != 0;
    if (!open_) error = "text: the browser gives no 2D canvas to draw text with";
    return open_;
}

RenderedText CanvasTextRasterizer::render(const std::string& utf8, const TextStyle& style) {
    if (!open_) return {};
    return layOutText(utf8, style, painter_);
}

LineMetrics CanvasTextRasterizer::CanvasPainter::metrics(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    if (metrics_.size() > 64) metrics_.clear();  // many sizes seen (a page being resized): start afresh
    int measured[2] = {0, 0};
    page_text_metrics(pixelSize, bold ? 1 : 0, measured);
    LineMetrics m;
    m.ascent = std::max(measured[0], 1);
    m.descent = std::max(measured[1], 0);
    m.lineSkip = m.ascent + m.descent;
    metrics_.emplace(key, m);
    return m;
}

float CanvasTextRasterizer::CanvasPainter::measure(const std::string& line, int pixelSize, bool bold,
                                                   bool rightToLeft) {
    page_text_font(pixelSize, bold ? 1 : 0, rightToLeft ? 1 : 0);
    return static_cast<float>(page_text_measure(line.c_str()));
}

LineCoverage CanvasTextRasterizer::CanvasPainter::draw(const std::string& line, int pixelSize, bool bold, int outline,
                                                       bool rightToLeft) {
    const LineMetrics m = metrics(pixelSize, bold);
    const float width = measure(line, pixelSize, bold, rightToLeft);
    LineCoverage out;
    // No box on a screen is wider; a line past it is cut at its end.
    constexpr int kWidestLine = 8192;
    out.width = std::clamp(static_cast<int>(std::ceil(width)) + 2 * outline, 1, kWidestLine);
    out.height = m.ascent + m.descent + 2 * outline;
    const std::size_t count = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    out.fill.assign(count, 0);
    if (outline > 0) out.outline.assign(count, 0);
    page_text_draw(line.c_str(), out.width, out.height, m.ascent, outline);
    page_text_take(out.fill.data(), outline > 0 ? out.outline.data() : nullptr, static_cast<int>(count));
    return out;
}

}  // namespace platform
