/*
 * Checks how parameterised cases get their names: a case's own member or value becomes text, which
 * is then cut down to characters GoogleTest accepts. The first suite names its own cases through
 * the same code it tests. The later tests cover describe, which leaves punctuation in, and words,
 * which joins its parts with spaces and cleans the result.
 */
#include "support/case_names.h"

#include <string>
#include <tuple>
#include <utility>

namespace {

struct IdentifierCase {
    const char* description;
    const char* from;
    const char* expected;
};

class CaseIdentifier : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(CaseIdentifier, KeepsOnlyWhatGoogleTestAccepts) {
    EXPECT_EQ(test_names::identifier(GetParam().from), GetParam().expected);
}

// An underscore is written only when a kept character follows a gap and something precedes it. So
// ": " gives one underscore, and the outer gaps of "  (none)  " give none.
INSTANTIATE_TEST_SUITE_P(
    Texts, CaseIdentifier,
    ::testing::Values(IdentifierCase{"words", "twice 0.2 s apart", "twice_0_2_s_apart"},
                      IdentifierCase{"punctuation run", "sunk: at least second", "sunk_at_least_second"},
                      IdentifierCase{"edges trimmed", "  (none)  ", "none"},
                      IdentifierCase{"underscores are gaps too", "a__b", "a_b"},
                      IdentifierCase{"non-ASCII bytes", "caf\xc3\xa9 au lait", "caf_au_lait"},
                      IdentifierCase{"nothing usable", "\x1f ** ", "unnamed"}, IdentifierCase{"empty", "", "unnamed"}),
    test_names::byDescription);

struct Named {
    const char* name;
};
struct Described {
    std::string description;
};
struct Told {
    const char* what;
};

TEST(CaseNames, ComeFromTheCaseItself) {
    EXPECT_EQ(test_names::describe(Named{"slid off"}), "slid off");
    EXPECT_EQ(test_names::describe(Described{"the zone"}), "the zone");
    EXPECT_EQ(test_names::describe(Told{"a bot"}), "a bot");
    EXPECT_EQ(test_names::describe(std::string("start")), "start");
    EXPECT_EQ(test_names::describe(true), "true");
    // Each part is described by itself and then joined: "5", "_", "minus3".
    EXPECT_EQ(test_names::describe(std::pair{5, -3}), "5_minus3");
    // The dot stays because only identifier replaces it.
    EXPECT_EQ(test_names::describe(std::tuple{"a", 1.5f}), "a_1.5");
}

TEST(CaseNames, NumbersKeepTheirSignAndDigits) {
    // "-4.51" and "4.51" must not both become "4_51".
    EXPECT_EQ(test_names::words("from", -4.51f, "to", 4.51f), "from_minus4_51_to_4_51");
    EXPECT_EQ(test_names::words("cell", 1000.0f), "cell_1000");
    EXPECT_EQ(test_names::words("seed", 17), "seed_17");
    // Only the difference matters here: std::to_chars picks the shortest form, so these become
    // "minus1e_06" and "1e_06", while 1000 above stays plain.
    EXPECT_NE(test_names::words(-1e6f), test_names::words(1e6f));
}

}  // namespace
