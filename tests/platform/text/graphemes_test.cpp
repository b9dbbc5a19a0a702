/*
 * Checks where text is cut into the characters a reader sees, and how runs of combining marks are
 * shortened. A table row holds a string and the expected size of its pieces in code points; the
 * pieces are found by feeding the end of one back in as the start of the next.
 */
#include "platform/text/graphemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::graphemeEnd;

std::vector<std::size_t> lengths(std::u32string_view text) {
    std::vector<std::size_t> out;
    // No increment here: the loop moves on only because graphemeEnd returns an index past i. If it
    // returned i itself, the test would hang instead of failing.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = graphemeEnd(text, i);
        out.push_back(end - i);
        i = end;
    }
    return out;
}

struct SplitCase {
    const char* name;
    std::u32string text;
    std::vector<std::size_t> lengths;  // code points of each character
};

// Sizes count char32_t units, not bytes. In the flags row five regional indicators pair from the
// left, giving 2, 2 and a lone 1.
const SplitCase kSplits[] = {
    {"plain_letters", U"abc", {1, 1, 1}},
    {"accents_stay_with_their_letter", U"e\u0301\u0308x", {3, 1}},
    {"leading_mark_is_its_own_character", U"\u0301a", {1, 1}},
    {"crlf_is_one_break", U"a\r\nb", {1, 2, 1}},
    {"mark_after_a_control_stands_alone", U"\n\u0301", {1, 1}},
    {"hangul_jamo_syllable", U"\u1100\u1161\u11A8\u1100", {3, 1}},
    {"precomposed_syllable_takes_a_trailing_consonant", U"\uAC00\u11A8\uAC01\u11A8", {2, 2}},
    {"flags_pair_up", U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE", {2, 2, 1}},
    {"emoji_joined", U"\U0001F468\u200D\U0001F469x", {3, 1}},
    {"skin_tone_modifier", U"\U0001F44B\U0001F3FD!", {2, 1}},
};

class GraphemeSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(GraphemeSplit, CutsBetweenCharactersOnly) { EXPECT_EQ(lengths(GetParam().text), GetParam().lengths); }

INSTANTIATE_TEST_SUITE_P(Cases, GraphemeSplit, ::testing::ValuesIn(kSplits),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(CombiningMarkCap, KeepsTheFirstMarksOfEachCharacterOnly) {
    // The count restarts at the next letter: a keeps 2 of its 10000 marks, and b keeps both of its
    // own.
    const std::u32string flood = U"a" + std::u32string(10000, U'\u0301') + U"b\u0308\u0308";
    EXPECT_EQ(platform::capCombiningMarks(flood, 2), U"a\u0301\u0301b\u0308\u0308");
    EXPECT_EQ(platform::capCombiningMarks(U"a\u0301", 0), U"a");
    EXPECT_EQ(platform::capCombiningMarks(U"plain", 0), U"plain");
}

}  // namespace
