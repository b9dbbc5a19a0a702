/*
 * Checks the UTF-8 decoder, validator and encoder against one table, and the character classes
 * against another. A decoding row is used three ways: its bytes are decoded, its expected text
 * tells whether those bytes count as valid, and that text is encoded again and must validate.
 */
#include "platform/text/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string decoded;
};

// A byte that can't continue its sequence is replaced by itself, so E0 9F BF gives three U+FFFD,
// while F0 9F 9A is a correct start cut short and gives one. The literal is split before "a"
// because a hex escape would take that letter in as another digit. The nul row passes a length of
// 3, as the string would otherwise end at the nul.
const DecodeCase kDecodes[] = {
    {"ascii", "Ahab", U"Ahab"},
    {"two_to_four_bytes", "\xC3\xA9\xE2\x9A\x93\xF0\x9F\x9A\xA2", U"\u00E9\u2693\U0001F6A2"},
    {"highest_code_point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"overlong_two_bytes", "\xC1\xBF", U"\uFFFD\uFFFD"},
    {"overlong_three_bytes", "\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD"},
    {"overlong_four_bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"surrogate", "\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},
    {"beyond_the_last_code_point", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"cut_four_byte_sequence_is_one_replacement",
     "\xF0\x9F\x9A"
     "a",
     U"\uFFFDa"},
    {"lone_continuation_bytes", "\x80\xBF", U"\uFFFD\uFFFD"},
    {"nul_is_a_character", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
};

class DecodeUtf8 : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, DecodesValidTextAndReplacesEachBrokenSequence) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(platform::decodeUtf8Strict(c.bytes), c.decoded);
    // Validity is read off the expected text: no U+FFFD means valid. A row whose bytes properly
    // encode U+FFFD itself would therefore fail here.
    EXPECT_EQ(platform::isValidUtf8(c.bytes), c.decoded.find(U'\uFFFD') == std::u32string::npos);
    // The result isn't compared with c.bytes, since broken input comes back as encoded
    // replacements.
    EXPECT_TRUE(platform::isValidUtf8(platform::encodeUtf8(c.decoded)));
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeUtf8, ::testing::ValuesIn(kDecodes),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

struct ClassCase {
    const char* name;
    char32_t c;
    // The flags are not exclusive: the variation selector is both a mark and invisible.
    bool mark, space, invisible;
};

const ClassCase kClasses[] = {
    {"letter", U'a', false, false, false},
    {"combining_acute", 0x0301, true, false, false},
    {"devanagari_vowel_sign", 0x093F, true, false, false},
    {"enclosing_circle", 0x20DD, true, false, false},
    {"space", U' ', false, true, false},
    {"no_break_space", 0x00A0, false, true, false},
    {"ideographic_space", 0x3000, false, true, false},
    {"right_to_left_override", 0x202E, false, false, true},
    {"first_strong_isolate", 0x2068, false, false, true},
    {"arabic_letter_mark", 0x061C, false, false, true},
    {"zero_width_joiner", 0x200D, false, false, true},
    {"byte_order_mark", 0xFEFF, false, false, true},
    {"hangul_filler", 0x3164, false, false, true},
    {"variation_selector", 0xFE0F, true, false, true},
    {"tag_letter", 0xE0041, false, false, true},
    {"private_use", 0xE000, false, false, true},
    {"noncharacter", 0x1FFFE, false, false, true},
};

class CharacterClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(CharacterClasses, AreToldApart) {
    const ClassCase& c = GetParam();
    EXPECT_EQ(platform::isCombiningMark(c.c), c.mark);
    EXPECT_EQ(platform::isWhiteSpace(c.c), c.space);
    EXPECT_EQ(platform::isInvisible(c.c), c.invisible);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterClasses, ::testing::ValuesIn(kClasses),
                         [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

}  // namespace
