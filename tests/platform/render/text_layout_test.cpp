// Laying text out from lines another program draws (the browser's canvas):
// fitting to the box, direction, outline under fill, alignment, and a text
// too long to measure whole. The painter here draws every character as a
// block half as wide as the size, so every figure can be worked out by hand.
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/text_fit.h"
#include "platform/render/text_runs.h"
#include "support/case_names.h"

namespace {

using platform::LineCoverage;
using platform::LineMetrics;
using platform::TextStyle;

// Stands in for a real font behind layOutText. It keeps a record of each draw call, so the tests
// can see the size, text and direction the layout settled on, and of the longest string it was
// asked to measure.
class BlockPainter final : public platform::LinePainter {
public:
    struct Drawn {
        std::string line;
        int size;
        bool rightToLeft;
    };
    std::vector<Drawn> drawn;
    std::size_t longestMeasured = 0;

    LineMetrics metrics(int size, bool) override {
        // Size 20 gives 16 above the baseline and 4 below. Taking the descent as the remainder
        // keeps the sum equal to the size, whatever the rounding did.
        const int ascent = static_cast<int>(std::lround(size * 0.8));
        const int descent = size - ascent;
        return {ascent, descent, size};
    }
    float measure(const std::string& line, int size, bool, bool) override {
        const std::size_t characters = platform::utf8Length(line);
        // Remembers the longest request in characters, not bytes, to compare with the cap on a
        // line's length.
        longestMeasured = std::max(longestMeasured, characters);
        return static_cast<float>(characters) * static_cast<float>(size) / 2.0f;
    }
    LineCoverage draw(const std::string& line, int size, bool bold, int outline, bool rightToLeft) override {
        drawn.push_back({line, size, rightToLeft});
        const LineMetrics m = metrics(size, bold);
        // Rounded up so that an odd size loses no ink: one character at size 15 measures 7.5 and
        // gets 8 columns.
        const int inner = static_cast<int>(std::ceil(measure(line, size, bold, rightToLeft)));
        LineCoverage out;
        out.width = inner + 2 * outline;
        out.height = m.ascent + m.descent + 2 * outline;
        const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * out.width + x); };
        // Coverage is one byte per pixel in row order, 0 for none and 255 for full.
        out.fill.assign(static_cast<std::size_t>(out.width * out.height), 0);
        // The block fills only the ascent rows, inset by the outline; the descent rows stay empty.
        for (int y = outline; y < outline + m.ascent; ++y)
            for (int x = outline; x < outline + inner; ++x) out.fill[at(x, y)] = 255;
        // The outline covers the whole padded rectangle, under the letters as well, so painting it
        // after the fill would hide them. Without an outline the buffer stays empty.
        if (outline > 0) out.outline.assign(out.fill.size(), 255);
        return out;
    }
};

// A maximum of 0 means no limit in that direction.
TextStyle style(int size, int maxWidth = 0, int maxHeight = 0) {
    TextStyle s;
    s.pixelSize = size;
    s.maxWidth = maxWidth;
    s.maxHeight = maxHeight;
    s.align = platform::TextAlign::Left;
    return s;
}

struct FitCase {
    const char* description;
    std::string text;
    TextStyle style;
    int size;                        // the size the lines are drawn at
    std::vector<std::string> lines;  // as drawn
};

const std::string kEllipsis(platform::kEllipsis);

// Each character is half the size wide. Ten at 16 are exactly 80, while 17 would need 85. At 14 a
// character is 7 wide, so a box of 100 takes 14 of them: 13 letters and the ellipsis, 98 in all.
// Four lines at 14 need 56, over the 50 allowed, so three are kept.
const FitCase kFits[] = {
    {"fits as it is", "Gold", style(20, 100), 20, {"Gold"}},
    {"a little too wide is set smaller", "ABCDEFGHIJ", style(20, 80), 16, {"ABCDEFGHIJ"}},
    {"far too wide is set smallest then shortened",
     std::string(40, 'W'),
     style(20, 100),
     14,
     {std::string(13, 'W') + kEllipsis}},
    {"too many lines are set smaller and the rest left out",
     "a\nb\nc\nd",
     style(20, 0, 50),
     14,
     {"a", "b", "c" + kEllipsis}},
    {"no box leaves the size alone", std::string(60, 'x'), style(20), 20, {std::string(60, 'x')}},
};

class TextFitsItsBox : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFitsItsBox, AtTheSizeAndWithTheLinesWorkedOutByHand) {
    BlockPainter painter;
    const platform::RenderedText out = platform::layOutText(GetParam().text, GetParam().style, painter);
    std::vector<std::string> lines;
    // The painter is asked to draw just once for each line shown, so its record is the finished
    // text in order. A trial drawing at another size would show up here.
    for (const auto& d : painter.drawn) {
        lines.push_back(d.line);
        EXPECT_EQ(d.size, GetParam().size) << d.line;
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(out.lines, static_cast<int>(GetParam().lines.size()));
    // The painter's ascent and descent add up to the size, so the line height must equal it.
    EXPECT_EQ(out.lineHeight, GetParam().size);
    if (GetParam().style.maxWidth > 0) {
        EXPECT_LE(out.picture.width, GetParam().style.maxWidth);
    }
    if (GetParam().style.maxHeight > 0) {
        EXPECT_LE(out.picture.height, GetParam().style.maxHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, TextFitsItsBox, ::testing::ValuesIn(kFits), test_names::byDescription);

struct DirectionCase {
    const char* description;
    const char* text;
    bool rightToLeft;
};

const DirectionCase kDirections[] = {
    {"latin", "Captain Ada", false},
    {"arabic", "قبطان", true},
    {"hebrew after digits", "123 שלום", true},
    {"latin first then arabic", "Ship قبطان", false},
    {"cyrillic", "Капитан", false},
    {"digits only", "2048", false},
};

class LineDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(LineDirection, IsTheDirectionOfItsFirstLetter) {
    BlockPainter painter;
    platform::layOutText(GetParam().text, style(20), painter);
    // Stops here unless there was exactly one draw, since the next line reads the first record.
    ASSERT_EQ(painter.drawn.size(), 1u);
    EXPECT_EQ(painter.drawn[0].rightToLeft, GetParam().rightToLeft);
}

INSTANTIATE_TEST_SUITE_P(Scripts, LineDirection, ::testing::ValuesIn(kDirections), test_names::byDescription);

TEST(TextLayout, TheOutlineSitsUnderTheFillInItsOwnColour) {
    BlockPainter painter;
    TextStyle s = style(20);
    s.outline = 2;
    s.color = {1, 0, 0, 1};
    s.outlineColor = {0, 0, 1, 1};
    const platform::RenderedText out = platform::layOutText("AB", s, painter);
    // Two characters at size 20 are 20 wide and 20 high, and the outline adds 2 on each side.
    ASSERT_EQ(out.picture.width, 20 + 4);
    ASSERT_EQ(out.picture.height, 20 + 4);
    // The fill starts at column 2 and row 2, so (5, 5) has both fill and outline while (0, 0) has
    // outline alone. Red at the first point proves the fill went on top.
    const platform::Color inside = out.picture.colorAt(5, 5);
    const platform::Color edge = out.picture.colorAt(0, 0);
    EXPECT_NEAR(inside.r, 1, 0.01);
    EXPECT_NEAR(inside.b, 0, 0.01);
    EXPECT_NEAR(edge.b, 1, 0.01);
    EXPECT_NEAR(edge.r, 0, 0.01);
    EXPECT_NEAR(edge.a, 1, 0.01);
}

TEST(TextLayout, LinesAreAlignedAcrossTheWidestLine) {
    // At size 20 the lines are 40 and 20 wide. The 20 columns to spare go after the short line,
    // half on each side (10), or all before it.
    for (const auto& [align, firstColumn] :
         {std::pair{platform::TextAlign::Left, 0}, std::pair{platform::TextAlign::Center, 10},
          std::pair{platform::TextAlign::Right, 20}}) {
        BlockPainter painter;
        TextStyle s = style(20);
        s.align = align;
        const platform::RenderedText out = platform::layOutText("AAAA\nAA", s, painter);
        ASSERT_EQ(out.picture.width, 40);
        int first = -1;
        // Row 25 lies in the second line, which starts at row 20 and has ink for 16 rows.
        for (int x = 0; x < out.picture.width && first < 0; ++x)
            if (out.picture.colorAt(x, 25).a > 0.5f) first = x;
        EXPECT_EQ(first, firstColumn) << "the short line's first column";
    }
}

TEST(TextLayout, AHugeOrEmptyTextIsDrawnWithoutMeasuringItWhole) {
    BlockPainter painter;
    const platform::RenderedText huge = platform::layOutText(std::string(1 << 20, 'W'), style(20, 300), painter);
    // The one beyond the cap leaves room for the ellipsis.
    EXPECT_LE(painter.longestMeasured, platform::kMaxCharactersPerLine + 1);
    EXPECT_LE(huge.picture.width, 300);
    EXPECT_EQ(huge.lines, 1);

    BlockPainter quiet;
    const platform::RenderedText empty = platform::layOutText("", style(20), quiet);
    // Empty text still takes up one line's height, so a caller gets a picture with a size.
    EXPECT_FALSE(empty.picture.empty());
    EXPECT_EQ(empty.lineHeight, 20);
}

}  // namespace
