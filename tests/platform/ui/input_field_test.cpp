/*
 * Types raw bytes into a focused input field and checks what it keeps. Broken sequences and
 * control characters are dropped one by one while the text around them stays, and the result must
 * be valid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/text/unicode_text.h"
#include "platform/ui/widgets.h"

namespace {

struct TypingCase {
    const char* name;
    std::string typed;
    int limit;
    std::string held;
};

// The limit counts characters, not bytes: with a limit of 2 the Cyrillic row keeps 4 of its 6
// bytes. The control row gives its length, 7, because it holds a nul, and its literal is split so
// that \x1B doesn't take in the "ab" after it.
const TypingCase kTyping[] = {
    {"plain", "Ahab", 16, "Ahab"},
    {"cyrillic_counts_characters", "\xD0\x9A\xD0\xB0\xD0\xBF", 2, "\xD0\x9A\xD0\xB0"},
    {"broken_bytes_dropped",
     "A\xFF\xC0\xAF"
     "b",
     16, "Ab"},
    {"cut_sequence_dropped",
     "Ah\xE2\x9A"
     "ab",
     16, "Ahab"},
    {"controls_dropped_not_the_rest",
     std::string("A\0h\x1B"
                 "ab\n",
                 7),
     16, "Ahab"},
    {"limit_holds", "abcdefghijklmnopqrstuvwxyz", 16, "abcdefghijklmnop"},
    {"four_byte_character_whole", "\xF0\x9F\x9A\xA2\xF0\x9F\x9A\xA2", 1, "\xF0\x9F\x9A\xA2"},
};

class InputFieldTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(InputFieldTyping, HoldsOnlyValidTextWithinTheLimit) {
    platform::Engine engine;
    platform::InputField& field = engine.createObject("Field").add<platform::InputField>();
    // The limit is set before typing, so it is applied to the text as it arrives.
    field.characterLimit = GetParam().limit;
    field.focus();
    field.typeText(GetParam().typed);
    EXPECT_EQ(field.text, GetParam().held);
    EXPECT_TRUE(platform::isValidUtf8(field.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, InputFieldTyping, ::testing::ValuesIn(kTyping),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

}  // namespace
