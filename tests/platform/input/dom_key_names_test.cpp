// The page's key names become the desktop's: steering and firing read the
// same names whatever the machine, and typing takes only real characters.
#include "platform/input/dom_key_names.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace {

// The description doubles as the case's label, so each row reads as the rule it holds.
struct KeyCase {
    const char* description;
    const char* dom;
    const char* expected;  // "" when the game must never see it held
};

// Both "W" and "w" give "w", so a key pressed with shift and let go without it keeps one name and
// does not stay held. Function keys run from F1 to F12 with no leading zero: "F12" gives "f12",
// "F01" and "F13" give nothing, and "F" alone is the letter.
const KeyCase kKeys[] = {
    {"arrow left steers like the desktop's left", "ArrowLeft", "left"},
    {"arrow right", "ArrowRight", "right"},
    {"arrow up", "ArrowUp", "up"},
    {"arrow down", "ArrowDown", "down"},
    {"the space bar fires", " ", "space"},
    {"the old space bar name fires too", "Spacebar", "space"},
    {"escape", "Escape", "escape"},
    {"enter is return", "Enter", "return"},
    {"backspace", "Backspace", "backspace"},
    {"lower case letter", "w", "w"},
    {"upper case letter with shift held is the same key", "W", "w"},
    {"digit", "7", "7"},
    {"function key", "F11", "f11"},
    {"two digit function key", "F12", "f12"},
    {"no function key thirteen", "F13", ""},
    {"no function key zero", "F0", ""},
    {"no function key with a leading zero", "F01", ""},
    {"a bare F is the letter", "F", "f"},
    {"a modifier has no name", "Shift", ""},
    {"a dead key has no name", "Dead", ""},
    {"an accented letter steers nothing", "\xc3\xa9", ""},
    {"punctuation steers nothing", ";", ""},
    {"empty", "", ""},
};

class DomKeyNames : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DomKeyNames, BecomesTheDesktopName) { EXPECT_EQ(platform::keyNameFromDom(GetParam().dom), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Keys, DomKeyNames, ::testing::ValuesIn(kKeys), test_names::byDescription);

// Typing is asked apart from naming, because neither follows from the other: the space has a name
// and types, "Enter" has a name and types nothing, and the accented letter types without having a
// name.
struct TypingCase {
    const char* description;
    const char* dom;
    bool types;
};

// What counts is characters, not bytes. The four bytes past the basic plane are one character and
// type, while "ab" is two and does not. A lone "\xc3" is only the start of a two-byte character,
// and the invisible one is well formed but shows nothing.
const TypingCase kTyping[] = {
    {"a letter", "a", true},
    {"a space", " ", true},
    {"an accented letter", "\xc3\xa9", true},
    {"a letter of another alphabet", "\xd0\x96", true},
    {"a character past the basic plane", "\xf0\x9f\x98\x80", true},
    {"a named key", "Enter", false},
    {"a modifier", "Shift", false},
    {"a dead key", "Dead", false},
    {"two characters", "ab", false},
    {"a control character", "\x07", false},
    {"an invisible character", "\xe2\x80\x8b", false},
    {"broken bytes", "\xc3", false},
    {"nothing", "", false},
};

class DomKeyTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DomKeyTyping, TypesOnlyOneVisibleCharacter) {
    EXPECT_EQ(platform::domKeyTypesText(GetParam().dom), GetParam().types);
}

INSTANTIATE_TEST_SUITE_P(Keys, DomKeyTyping, ::testing::ValuesIn(kTyping), test_names::byDescription);

}  // namespace
