/*
 * Turns UTF-8 text into a picture, drawing on several installed fonts so that one can supply
 * glyphs another lacks. render first settles the size and the lines, with fittingSize and
 * lineWidth measuring, then has renderLine draw each line as runs of one font and stacks the
 * results one line skip apart. open must have found a font before render gives anything. A font
 * number indexes files_ and probes_ alike: probes_ tell which glyphs exist, while fonts_ caches
 * the sized fonts used to measure and draw.
 */
#include "platform/render/sdl/ttf_text_rasterizer.h"

#include "platform/render/text_fit.h"
#include "platform/text/unicode_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/render/text_runs.h"

namespace platform {

namespace {

// Owns one SDL surface. Converting to ARGB8888 puts alpha in the top byte of each pixel, where
// coverage reads it. A failed render or conversion leaves s null, and coverage must not be called
// then.
struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(SDL_Surface* raw) {
        if (raw && raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        } else {
            s = raw;
        }
    }
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    float coverage(int x, int y) const {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        return static_cast<float>(row[x] >> 24) / 255.0f;
    }
};

// Only the surface's alpha counts: c supplies the colour, and its own alpha scales the coverage.
void stamp(Picture& p, const Surface& s, int x0, int y0, Color c) {
    for (int y = 0; y < s.s->h; ++y)
        for (int x = 0; x < s.s->w; ++x) p.paintOver(x0 + x, y0 + y, c, s.coverage(x, y));
}

}  // namespace

// The order is the priority: the first that opens becomes font 0, which sets the line spacing, and
// the others are tried in turn for glyphs it lacks.
std::vector<std::string> fontCandidates() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    };
}

TtfTextRasterizer::~TtfTextRasterizer() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    for (TTF_Font* f : probes_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

bool TtfTextRasterizer::open(std::string& error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            error = std::string("text: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    std::error_code ec;
    for (const std::string& path : fontCandidates()) {
        if (!std::filesystem::exists(path, ec)) continue;
        TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
        if (!probe) continue;
        files_.push_back(path);
        probes_.push_back(probe);
    }
    const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The bold face matches DejaVu Sans alone, so it is taken only when that is font 0.
    if (!files_.empty() && files_.front().find("DejaVuSans.ttf") != std::string::npos &&
        std::filesystem::exists(bold, ec))
        boldFile_ = bold;
    if (files_.empty()) {
        error = "text: no font found (install fonts-dejavu-core)";
        return false;
    }
    return true;
}

int TtfTextRasterizer::fontFor(char32_t c, int preferred) {
    if (probes_.empty()) return 0;
    if (c < 0x20) return std::max(preferred, 0);
    const int n = static_cast<int>(probes_.size());
    // The preferred font wins if it has the glyph, even when an earlier one has it too, so
    // neighbouring characters can stay in one font.
    if (preferred >= 0 && preferred < n && TTF_GlyphIsProvided32(probes_[static_cast<std::size_t>(preferred)], c))
        return preferred;
    for (int i = 0; i < n; ++i)
        if (TTF_GlyphIsProvided32(probes_[static_cast<std::size_t>(i)], c)) return i;
    // No font has the character; font 0 then draws its mark for a missing glyph.
    return 0;
}

TTF_Font* TtfTextRasterizer::font(int file, int size, bool bold, int outline) {
    const auto key = std::make_tuple(file, size, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() > 48) {  // many sizes seen (a window being resized): start afresh
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    const bool boldFace = bold && file == 0 && !boldFile_.empty();
    const std::string& path = boldFace ? boldFile_ : files_[static_cast<std::size_t>(file)];
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) return nullptr;
    // Bold is synthesised where no bold file applies; on the real bold face it would thicken the
    // strokes twice.
    if (bold && !boldFace) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_.emplace(key, f);
    return f;
}

Picture TtfTextRasterizer::renderLine(const std::string& line, const TextStyle& st, int size, int& ascent) {
    std::vector<TextRun> runs = splitRuns(line, [this](char32_t c, int preferred) { return fontFor(c, preferred); });
    // Pieces are laid out from left to right, so a right-to-left line needs its first run placed
    // last. Within a run SDL_ttf orders the glyphs by the direction set below.
    if (lineIsRightToLeft(runs)) std::reverse(runs.begin(), runs.end());
    struct Piece {
        std::unique_ptr<Surface> fill, outline;
        int ascent = 0;
    };
    std::vector<Piece> pieces;
    ascent = 0;
    int width = 0, below = 0;
    for (const TextRun& run : runs) {
        TTF_Font* f = font(run.font, size, st.bold, 0);
        if (!f || run.utf8.empty()) continue;
        const TTF_Direction dir = run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR;
        // Set on every use, because runs share cached fonts and would otherwise inherit the script
        // and direction of the run before.
        TTF_SetFontScriptName(f, run.script.c_str());
        TTF_SetFontDirection(f, dir);
        Piece piece;
        piece.fill =
            std::make_unique<Surface>(TTF_RenderUTF8_Blended(f, run.utf8.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!piece.fill->s) continue;
        if (st.outline > 0) {
            if (TTF_Font* fo = font(run.font, size, st.bold, st.outline)) {
                TTF_SetFontScriptName(fo, run.script.c_str());
                TTF_SetFontDirection(fo, dir);
                piece.outline = std::make_unique<Surface>(
                    TTF_RenderUTF8_Blended(fo, run.utf8.c_str(), SDL_Color{255, 255, 255, 255}));
            }
        }
        piece.ascent = TTF_FontAscent(f);
        ascent = std::max(ascent, piece.ascent);
        below = std::max(below, piece.fill->s->h - piece.ascent);
        width += piece.fill->s->w;
        pieces.push_back(std::move(piece));
    }
    const int o = st.outline;
    Picture out(width + 2 * o, ascent + below + 2 * o);
    int x = o;
    for (const Piece& p : pieces) {
        // Lines up the baselines: with ascents of 15 and 19 and no outline, the first piece moves
        // down by 4.
        const int y = o + ascent - p.ascent;
        // All outlines go down before any fill, so a run's outline cannot cover its neighbour's
        // letters. The outlined surface reaches o further on each side: with an outline of 2 the
        // first fill starts at x = 2 and its outline at 0.
        if (p.outline && p.outline->s) stamp(out, *p.outline, x - o, y - o, st.outlineColor);
        x += p.fill->s->w;
    }
    x = o;
    for (const Piece& p : pieces) {
        stamp(out, *p.fill, x, o + ascent - p.ascent, st.color);
        x += p.fill->s->w;
    }
    return out;
}

// Set smaller, as far as allowed, until the widest line and the lines'
// height fit the box. Glyph widths do not scale exactly with the size, so
// the guess from the ratio is checked and stepped down.
int TtfTextRasterizer::fittingSize(const std::vector<DisplayLine>& lines, const TextStyle& st, int size) {
    const int smallest = std::max(4, static_cast<int>(std::ceil(static_cast<float>(size) * kSmallestFitScale)));
    std::vector<std::string> texts;
    for (const DisplayLine& line : lines) texts.push_back(encodeUtf8(line.text));
    // Stops at the smallest size or after eight tries even if the text is still too big; render
    // then drops lines or shortens them.
    for (int attempt = 0; attempt < 8 && size > smallest; ++attempt) {
        TTF_Font* f = font(0, size, st.bold, 0);
        if (!f) break;
        float scale = 1;
        if (st.maxWidth > 0) {
            int widest = 0;
            for (const std::string& t : texts) widest = std::max(widest, lineWidth(t, st, size));
            if (widest > st.maxWidth) scale = static_cast<float>(st.maxWidth) / static_cast<float>(widest);
        }
        if (st.maxHeight > 0) {
            const float tall = static_cast<float>(TTF_FontLineSkip(f)) * static_cast<float>(texts.size());
            if (tall > static_cast<float>(st.maxHeight))
                scale = std::min(scale, static_cast<float>(st.maxHeight) / tall);
        }
        if (scale >= 1) break;
        const int next = std::min(size - 1, static_cast<int>(std::floor(static_cast<float>(size) * scale)));
        size = std::max(smallest, next);
    }
    return size;
}

// Splits the line and sets script and direction as renderLine does, since shaping can change the
// width, and adds the outline on both sides to match the picture renderLine makes.
int TtfTextRasterizer::lineWidth(const std::string& line, const TextStyle& st, int size) {
    int width = 0;
    for (const TextRun& run : splitRuns(line, [this](char32_t c, int preferred) { return fontFor(c, preferred); })) {
        TTF_Font* f = font(run.font, size, st.bold, 0);
        if (!f || run.utf8.empty()) continue;
        TTF_SetFontScriptName(f, run.script.c_str());
        TTF_SetFontDirection(f, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, run.utf8.c_str(), &w, &h) == 0) width += w;
    }
    return width + 2 * st.outline;
}

RenderedText TtfTextRasterizer::render(const std::string& utf8, const TextStyle& st) {
    RenderedText out;
    if (files_.empty()) return out;
    int size = std::clamp(st.pixelSize, 4, 512);
    std::vector<DisplayLine> source = displayLines(utf8);
    // The size is settled first, then the number of lines, then each line's width, because both
    // later steps measure at the final size.
    if (st.maxWidth > 0 || st.maxHeight > 0) size = fittingSize(source, st, size);
    TTF_Font* primary = font(0, size, st.bold, 0);
    if (!primary) return out;
    const int skip = TTF_FontLineSkip(primary);
    if (st.maxHeight > 0) {
        const std::size_t room = linesThatFit(static_cast<float>(st.maxHeight), static_cast<float>(skip));
        if (source.size() > room) {
            source.resize(room);
            // Marks that text is missing after the last line kept; without a width limit the mark
            // adds the ellipsis below.
            source.back().cut = true;
        }
    }
    std::vector<std::string> lines;
    for (const DisplayLine& line : source) {
        if (st.maxWidth > 0)
            lines.push_back(fitLine(line, static_cast<float>(st.maxWidth),
                                    [&](const std::string& s) { return static_cast<float>(lineWidth(s, st, size)); }));
        else lines.push_back(encodeUtf8(line.text) + (line.cut ? std::string(kEllipsis) : ""));
    }
    std::vector<Picture> pictures;
    int width = 0;
    for (const std::string& line : lines) {
        int ascent = 0;
        pictures.push_back(renderLine(line, st, size, ascent));
        width = std::max(width, pictures.back().width);
    }
    const int o = st.outline;
    const int last = pictures.empty() ? 0 : pictures.back().height;
    // Three lines with a skip of 20 and an outline of 1 need 40 for the first two and at least 22
    // for the last, or more if a taller fallback font enlarged its picture.
    const int height = std::max(skip * static_cast<int>(lines.size() - 1) + std::max(last, skip + 2 * o), 1);
    out.picture = Picture(std::max(width, 1), height);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        int x = 0;
        // Lines are aligned within the widest line, not within maxWidth.
        if (st.align == TextAlign::Center) x = (width - p.width) / 2;
        else if (st.align == TextAlign::Right) x = width - p.width;
        // Line pictures can be taller than the skip and overlap, so they are blended; a plain copy
        // would wipe out parts of the line above with clear pixels.
        out.picture.drawOver(p, x, static_cast<int>(i) * skip);
    }
    out.lineHeight = skip;
    out.lines = static_cast<int>(lines.size());
    return out;
}

}  // namespace platform
