/*
 * Checks the steps that prepare text for shaping: decoding UTF-8, breaking text into lines, and
 * cutting a line into runs that share a font and a script. splitRuns asks a callback for each
 * character's font, passing the one in use, so a made-up pair of fonts is enough and no font file
 * is needed. The runs then tell the direction of the whole line.
 */
#include "platform/render/text_runs.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Font 0 has Latin, Cyrillic, Greek and Arabic; font 1 has the CJK letters.
int twoFonts(char32_t c, int preferred) {
    // These letters go to font 1 whatever font is in use; the rest stay with the current one.
    const bool cjk = (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF);
    if (cjk) return 1;
    return preferred >= 0 ? preferred : 0;  // both fonts have spaces and digits
}

TEST(Utf8, BrokenBytesBecomeReplacementsAndDecodingGoesOn) {
    // A lead byte without its follower gives one replacement and must not swallow the "B" after
    // it. The pieces are separate literals because "B" is a hex digit and would be read into the
    // escape.
    const std::u32string cps = decodeUtf8(std::string("A\xC3") + "B\xE2\x82" + "\xAC" + "\xF0\x9F\x98\x80");
    EXPECT_EQ(cps, (std::u32string{U'A', 0xFFFD, U'B', 0x20AC, 0x1F600}));
    EXPECT_EQ(encodeUtf8(U"Жнец 海"), "Жнец 海");
}

TEST(Runs, SplitByScriptWithSpacesKeptInTheRun) {
    const auto runs = splitRuns("Kraken Жнец", twoFonts);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].utf8, "Kraken ");
    EXPECT_EQ(runs[0].script, "Latn");
    EXPECT_EQ(runs[1].utf8, "Жнец");
    EXPECT_EQ(runs[1].script, "Cyrl");
}

TEST(Runs, FontChangesSplitAndLeadingDigitsJoinTheNextScript) {
    const auto runs = splitRuns("77海賊 ok", twoFonts);
    // The digits take the script of what follows but keep font 0, so the font change alone splits
    // them off; the space stays in font 1's run.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].utf8, "77");
    EXPECT_EQ(runs[0].script, "Hani");
    EXPECT_EQ(runs[0].font, 0) << "digits come from the font in use";
    EXPECT_EQ(runs[1].utf8, "海賊 ");
    EXPECT_EQ(runs[1].font, 1);
    EXPECT_EQ(runs[2].utf8, "ok");
}

TEST(Runs, ArabicIsRightToLeftAndDecidesTheLine) {
    const auto runs = splitRuns("صقر 9 Hawk", twoFonts);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs.front().script, "Arab");
    EXPECT_TRUE(runs.front().rightToLeft);
    EXPECT_TRUE(lineIsRightToLeft(runs));
    EXPECT_FALSE(lineIsRightToLeft(splitRuns("Hawk صقر", twoFonts)));
}

TEST(Runs, EmptyAndCommonOnly) {
    EXPECT_TRUE(splitRuns("", twoFonts).empty());
    const auto runs = splitRuns(" #1!", twoFonts);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].utf8, " #1!");
}

TEST(Lines, SplitOnBreaks) {
    EXPECT_EQ(splitLines("ATTACK\nRANGE"), (std::vector<std::string>{"ATTACK", "RANGE"}));
    // A break at the very end opens one more, empty line.
    EXPECT_EQ(splitLines("a\r\nb\n"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(splitLines(""), (std::vector<std::string>{""}));
}

}  // namespace
