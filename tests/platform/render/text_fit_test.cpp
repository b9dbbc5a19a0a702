/*
 * Checks how raw text becomes lines that fit a box. Text goes through displayLines, which splits
 * it, replaces broken bytes and drops control characters, and then fitLine shortens one line to a
 * width using a measuring function passed in. The measure used here counts whole characters, so
 * each expected string can be worked out by hand. The caps on marks, characters and lines are
 * tried with very large inputs.
 */
#include "platform/render/text_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/graphemes.h"
#include "platform/text/unicode_text.h"

namespace {

using platform::DisplayLine;
using platform::displayLines;
using platform::fitLine;

// A stand-in font: every character (letter with its marks) is 10 wide.
float tenPerCharacter(const std::string& s) {
    // Counting graphemes rather than code points makes "e" plus a combining accent 10 wide, not
    // 20.
    return 10.0f * static_cast<float>(platform::countGraphemes(platform::decodeUtf8Strict(s)));
}

std::string fit(const std::string& text, float width) {
    // Only the first line is fitted, so the table's texts hold no line breaks.
    const std::vector<DisplayLine> lines = displayLines(text);
    return fitLine(lines.front(), width, tenPerCharacter);
}

struct FitCase {
    const char* name;
    std::string text;
    float width;
    std::string shown;
};

const std::string kAcute = "\xCC\x81";
const std::string kEllipsis = "\xE2\x80\xA6";

// The ellipsis is a character too and takes 10 of the width: "Ahab!" needs 50, so a box of 40
// shows three letters and the ellipsis.
const FitCase kFits[] = {
    {"fits_as_it_is", "Ahab", 40, "Ahab"},
    {"one_character_too_many", "Ahab!", 40, "Aha" + kEllipsis},
    {"accent_stays_with_its_letter", "Rene" + kAcute + "e", 40, "Ren" + kEllipsis},
    {"accented_letter_kept_whole", "Re" + kAcute + "ne" + kAcute + "xy", 50, "Re" + kAcute + "ne" + kAcute + kEllipsis},
    {"no_space_before_the_ellipsis", "Le Grand Bleu", 40, "Le" + kEllipsis},
    {"not_even_one_character", "Ahab", 5, kEllipsis},
    {"four_byte_characters", "\xF0\x9F\x9A\xA2\xF0\x9F\x9A\xA2\xF0\x9F\x9A\xA2", 25, "\xF0\x9F\x9A\xA2" + kEllipsis},
    {"flag_not_split",
     "ab\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
     "cd",
     40, "ab\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7" + kEllipsis},
    {"broken_bytes_show_replacements", "a\xFF\xC0z", 100, "a\xEF\xBF\xBD\xEF\xBF\xBDz"},
    {"controls_dropped", std::string("a\0b\x1B[2Jc", 8), 100, "ab[2Jc"},
    {"mark_flood_capped",
     "Z" +
         [] {
             // Of these 10000 marks four stay on the Z, which leaves five characters, 50 wide, so
             // no ellipsis is due at 100.
             std::string s;
             for (int i = 0; i < 10000; ++i) s += "\xCC\x81";
             return s;
         }() +
         "algo",
     100, "Z" + kAcute + kAcute + kAcute + kAcute + "algo"},
    {"megabyte_line_is_cut", std::string(1 << 20, 'w'), 80, "wwwwwww" + kEllipsis},
    {"megabyte_line_wide_box", std::string(1 << 20, 'w'), 1e9f,
     std::string(platform::kMaxCharactersPerLine, 'w') + kEllipsis},
};

class FitLine : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitLine, ShowsWholeCharactersThatFitAndAnEllipsisForTheRest) {
    const FitCase& c = GetParam();
    const std::string shown = fit(c.text, c.width);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(platform::isValidUtf8(shown));
    // A lone ellipsis is 10 wide and is shown even in a box of 5, hence the floor of 10.
    EXPECT_LE(tenPerCharacter(shown), std::max(c.width, 10.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, FitLine, ::testing::ValuesIn(kFits),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(DisplayLines, SplitsOnLineBreaksAndHoldsTheCount) {
    const auto lines = displayLines("one\r\ntwo\nthree");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, U"one");
    EXPECT_EQ(lines[1].text, U"two");
    // Nothing follows the third line, so it must not be marked as cut.
    EXPECT_FALSE(lines[2].cut);

    std::string many;
    for (int i = 0; i < 1000; ++i) many += "line\n";
    const auto capped = displayLines(many);
    EXPECT_EQ(capped.size(), platform::kMaxLines);
    EXPECT_TRUE(capped.back().cut) << "the last kept line says more followed";
}

TEST(LinesThatFit, AtLeastOneAndNoMoreThanTheBoxHolds) {
    // 100 / 30 holds three whole lines; 10 / 30 holds none and is raised to one.
    EXPECT_EQ(platform::linesThatFit(100, 30), 3u);
    EXPECT_EQ(platform::linesThatFit(10, 30), 1u);
    // A line height of zero must still give one line instead of a division gone wrong.
    EXPECT_EQ(platform::linesThatFit(0, 0), 1u);
    EXPECT_EQ(platform::linesThatFit(1e9f, 1), platform::kMaxLines);
}

}  // namespace
