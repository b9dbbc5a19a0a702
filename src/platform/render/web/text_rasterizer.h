#pragma once
// Text to pixels with the browser's own 2D canvas (an OffscreenCanvas, or a
// canvas never put on the page): the browser picks the fonts, shapes every
// alphabet and lays right-to-left text out, so a name in any script
// shows as the player's system shows it. Serves the same calls as the
// desktop's rasteriser; the fitting, alignment and outline are text_layout's.
// Does not: wrap long lines.
#include <map>
#include <string>
#include <utility>

#include "platform/render/text_layout.h"
#include "platform/render/text_rasterizer.h"

namespace platform {

class CanvasTextRasterizer final : public TextRasterizer {
public:
    // Makes the canvas; false when the browser gives no 2D context.
    bool open(std::string& error);
    bool isOpen() const override { return open_; }
    RenderedText render(const std::string& utf8, const TextStyle& style) override;

private:
    class CanvasPainter final : public LinePainter {
    public:
        LineMetrics metrics(int pixelSize, bool bold) override;
        float measure(const std::string& line, int pixelSize, bool bold, bool rightToLeft) override;
        LineCoverage draw(const std::string& line, int pixelSize, bool bold, int outline, bool rightToLeft) override;

    private:
        std::map<std::pair<int, bool>, LineMetrics> metrics_;
    };
    CanvasPainter painter_;
    bool open_ = false;
};

}  // namespace platform
