// Text through SDL2_ttf and HarfBuzz on the machine's fonts (no window needed).
#include <gtest/gtest.h>

#if PLATFORM_HAS_WINDOW
#include "platform/render/sdl/ttf_text_rasterizer.h"

namespace {

using namespace platform;

// Counts the columns in [from, to) that hold at least one pixel more than half opaque. Byte 3 of a
// pixel is its alpha, and leaving the inner loop at the first hit counts a column once however
// tall its ink is.
int inkColumns(const Picture& p, int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < p.height; ++y)
            if (p.at(x, y)[3] > 128) {
                ++n;
                break;
            }
    return n;
}

// Counts the pixels more than half opaque by stepping through the alpha bytes, every fourth one
// from index 3.
long inked(const Picture& p) {
    long n = 0;
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 128;
    return n;
}

class Rasterizer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A machine without usable fonts skips the test rather than failing it; a skip in SetUp
        // also keeps the test body from running.
        if (!fonts.open(error)) GTEST_SKIP() << error;
    }
    TextStyle style(int size = 32) {
        TextStyle s;
        s.pixelSize = size;
        return s;
    }
    // The first file is the main font, so there is something to fall back on only when a second
    // was found.
    bool hasFallback() const { return fonts.fontFiles().size() > 1; }
    TtfTextRasterizer fonts;
};

TEST_F(Rasterizer, DrawsALineInItsColour) {
    TextStyle s = style();
    s.color = {1, 0, 0, 1};
    const RenderedText t = fonts.render("Lighthouse", s);
    EXPECT_EQ(t.lines, 1);
    EXPECT_GT(t.picture.width, t.picture.height);
    EXPECT_GT(inked(t.picture), 200);
    // One solid red pixel is enough. Pixels on a letter's edge are only partly opaque, so the
    // search asks for alpha above 0.9.
    bool red = false;
    for (int y = 0; y < t.picture.height && !red; ++y)
        for (int x = 0; x < t.picture.width && !red; ++x) {
            const Color c = t.picture.colorAt(x, y);
            red = c.a > 0.9f && c.r > 0.9f && c.g < 0.1f;
        }
    EXPECT_TRUE(red);
}

TEST_F(Rasterizer, LinesStackAndAlign) {
    TextStyle s = style();
    const RenderedText one = fonts.render("ATTACK", s);
    s.align = TextAlign::Right;
    const RenderedText two = fonts.render("ATTACK\nI", s);
    EXPECT_EQ(two.lines, 2);
    // The second line should add a full line height; two pixels are allowed for rounding.
    EXPECT_GE(two.picture.height, one.picture.height + two.lineHeight - 2);
    // The short second line hugs the right edge.
    const Picture& p = two.picture;
    // Counts the second line's ink in each half of the picture. The lone "I" is far narrower than
    // "ATTACK", so aligned right it must leave the left half empty.
    int left = 0, right = 0;
    for (int y = two.lineHeight; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)[3] > 128) (x < p.width / 2 ? left : right)++;
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(Rasterizer, OutlineWidensTheTextAndTakesItsColour) {
    TextStyle s = style();
    const int plain = fonts.render("Kraken", s).picture.width;
    s.outline = 3;
    s.outlineColor = {0, 0, 1, 1};
    const RenderedText t = fonts.render("Kraken", s);
    // The outline of 3 is added on both sides, 6 in all.
    EXPECT_EQ(t.picture.width, plain + 6);
    EXPECT_EQ(t.picture.colorAt(0, 0).a, 0) << "the corner stays clear";
}

TEST_F(Rasterizer, EveryAlphabetGetsAFontThatHasIt) {
    // Index 0 is the first font file, so Cyrillic, Greek and Arabic must be found there without a
    // fallback.
    EXPECT_EQ(fonts.fontFor(U'Ж', -1), 0);
    EXPECT_EQ(fonts.fontFor(U'λ', -1), 0);
    EXPECT_EQ(fonts.fontFor(U'ص', -1), 0);
    // The expectations above still count; only the part that needs a second font is skipped.
    if (!hasFallback()) GTEST_SKIP() << "only " << fonts.fontFiles()[0] << " is installed: no CJK font";
    EXPECT_NE(fonts.fontFor(U'海', -1), 0);
    // If the Han letters had no font they would be drawn like the private-use characters below,
    // with the same amount of ink.
    const long han = inked(fonts.render("海賊王", style()).picture);
    const long boxes =
        inked(fonts.render("\U000F0000\U000F0001\U000F0002", style()).picture);  // private use: no glyphs
    EXPECT_NE(han, boxes) << "Han letters are drawn, not the missing-glyph box";
}

TEST_F(Rasterizer, ArabicIsShapedIntoJoinedLetters) {
    // Joined, the three letters take other forms (and widths) than apart.
    const int joined = fonts.render("صقر", style()).picture.width;
    const int apart = fonts.render("ص", style()).picture.width + fonts.render("ق", style()).picture.width +
                      fonts.render("ر", style()).picture.width;
    EXPECT_NE(joined, apart);
    // A joined word has few clear columns between its letters, so more than half of its width must
    // carry ink.
    EXPECT_GT(inkColumns(fonts.render("صقر", style()).picture, 0, joined), joined / 2);
}

TEST_F(Rasterizer, EmptyTextAndBrokenBytesDoNotFail) {
    EXPECT_FALSE(fonts.render("", style()).picture.empty()) << "an empty line still has a size";
    // The last byte opens a two-byte character that never comes; the "A" before it must still be
    // drawn.
    EXPECT_GT(inked(fonts.render("A\xC3", style()).picture), 0);
}

}  // namespace
#endif

#if PLATFORM_HAS_WINDOW
namespace {

using namespace platform;

struct BoxCase {
    const char* name;
    std::string text;
};

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Each text is too wide, too tall or too broken for the box on its own, so each tries a different
// limit of the layout.
const BoxCase kBoxes[] = {
    {"long_name", "The Dread Pirate Roberts of the Seven Seas"},
    {"gold_at_the_limit", "2147483647"},
    {"megabyte_of_text", std::string(1 << 20, 'M')},
    {"ten_thousand_marks", "Z" + repeated("\xCC\x81", 10000) + "algo"},
    {"many_lines", repeated("line\n", 500)},
    {"broken_bytes", repeated("\xFF\xC0", 300)},
};

class TextInABox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TextInABox, StaysInsideAndShowsSomething) {
    TtfTextRasterizer fonts;
    std::string error;
    if (!fonts.open(error)) GTEST_SKIP() << error;
    TextStyle s;
    s.pixelSize = 32;
    s.outline = 2;
    s.maxWidth = 200;
    s.maxHeight = 44;
    const RenderedText t = fonts.render(GetParam().text, s);
    EXPECT_LE(t.picture.width, s.maxWidth);
    // The height may pass the box by the outline above and below, 44 + 4 = 48; the width gets no
    // such slack.
    EXPECT_LE(t.picture.height, s.maxHeight + 2 * s.outline) << "a stack of marks or of lines stays in the box";
    long ink = 0;
    for (std::size_t i = 3; i < t.picture.rgba.size(); i += 4) ink += t.picture.rgba[i] > 128;
    // An empty picture would pass both size checks, so some ink is asked for too.
    EXPECT_GT(ink, 50) << "something is shown";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextInABox, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(TextInABoxSize, ANumberIsSetSmallerRatherThanCut) {
    TtfTextRasterizer fonts;
    std::string error;
    if (!fonts.open(error)) GTEST_SKIP() << error;
    TextStyle s;
    s.pixelSize = 32;
    // The width without a box comes first, because the fonts differ from machine to machine and no
    // fixed number would do.
    const int full = fonts.render("2147483647", s).picture.width;
    s.maxWidth = full * 8 / 10;  // within the shrink allowed
    const RenderedText t = fonts.render("2147483647", s);
    EXPECT_LE(t.picture.width, s.maxWidth);
    // Guards against a result that fits only because most of the digits were dropped.
    EXPECT_GT(t.picture.width, full / 2);
    // It is the whole figure at some smaller size, not a shortened one.
    bool whole = false;
    // Draws the full number without a box at each size from 20 to 31 and looks for one whose line
    // height and width both match the fitted result.
    for (int size = 20; size < 32 && !whole; ++size) {
        TextStyle plain;
        plain.pixelSize = size;
        const RenderedText r = fonts.render("2147483647", plain);
        whole = r.lineHeight == t.lineHeight && r.picture.width == t.picture.width;
    }
    EXPECT_TRUE(whole);
}

}  // namespace
#endif
