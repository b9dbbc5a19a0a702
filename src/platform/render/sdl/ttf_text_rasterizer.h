#pragma once
// Text to pixels with SDL2_ttf, shaped by HarfBuzz. Supports: several lines
// ("\n"), left / centre / right alignment, a coloured outline, bold, and
// every alphabet a font on the machine has: each line is split into runs of
// one script, each run drawn with the first font that has its letters
// (DejaVu Sans for Latin, Cyrillic, Greek, Arabic and Hebrew; a CJK font for
// Chinese, Japanese and Korean) and shaped with its script and direction.
// Lines that start right-to-left lay their runs out from the right.
// Every text is fitted to its box (TextStyle::maxWidth, maxHeight) and made
// safe to draw first (text_fit.h).
// Does not: wrap long lines, kern across runs, or run the full bidi algorithm.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/text_fit.h"
#include "platform/render/text_rasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class TtfTextRasterizer final : public TextRasterizer {
public:
    TtfTextRasterizer() = default;
    ~TtfTextRasterizer() override;

    // Finds the fonts on the machine; false when there is none at all.
    bool open(std::string& error);
    bool isOpen() const override { return !files_.empty(); }
    const std::vector<std::string>& fontFiles() const { return files_; }

    RenderedText render(const std::string& utf8, const TextStyle& style) override;
    // Index of the font that draws `c` (0 when none has it).
    int fontFor(char32_t c, int preferred);

private:
    TTF_Font* font(int file, int size, bool bold, int outline);
    Picture renderLine(const std::string& line, const TextStyle& style, int size, int& ascent);
    // Width in pixels of one line as renderLine would draw it.
    int lineWidth(const std::string& line, const TextStyle& style, int size);
    int fittingSize(const std::vector<DisplayLine>& lines, const TextStyle& style, int size);

    std::vector<std::string> files_;
    std::string boldFile_;
    std::vector<TTF_Font*> probes_;  // one small font per file, to ask which letters it has
    std::map<std::tuple<int, int, bool, int>, TTF_Font*> fonts_;
    bool ttfStarted_ = false;
};

// The font files looked for, in order of preference, on Debian-like systems.
std::vector<std::string> fontCandidates();

}  // namespace platform
