/*
 * Checks the parser that turns the words of a command line into options or an error text, without
 * starting the game. Two tables hold lines with their expected messages. The first looks for a
 * fragment anywhere in the message; the second wants the message to begin with the given text, and
 * takes an empty text to mean that the line is accepted. The plain tests between them read back
 * the parsed values and the chosen mode.
 */
#include "app/options.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A line that must be refused, with a piece of the message that has to appear. The rest of the
// wording is free to change.
struct BadLine {
    std::vector<std::string> args;
    std::string errorFragment;
};

// Holds no state of its own; it gives the table a suite name, so that each row runs and fails as a
// separate test.
class OptionsRejects : public ::testing::TestWithParam<BadLine> {};

// A line wrongly accepted fails here too: its error is empty, so the fragment is not found in it.
TEST_P(OptionsRejects, WithAMessageNamingTheProblem) {
    const ParseResult r = parseOptions(GetParam().args);
    EXPECT_NE(r.error.find(GetParam().errorFragment), std::string::npos) << r.error;
}

// Rows name a mode that reads the option under test, so the complaint is about the value and not
// about an option out of place. A frame count of 0 and a bench of 1 ship are well-formed numbers
// refused for being too small.
INSTANTIATE_TEST_SUITE_P(BadLines, OptionsRejects,
                         ::testing::Values(BadLine{{"--headless", "--frames", "x"}, "--frames"},
                                           BadLine{{"--headless", "--frames", "0"}, "at least 1"},
                                           BadLine{{"--headless", "--frames", "12abc"}, "12abc"},
                                           BadLine{{"--headless", "--seconds", "-3"}, "--seconds"},
                                           BadLine{{"--headless", "--seconds", "nan"}, "--seconds"},
                                           BadLine{{"--headless", "--seed", "-1"}, "--seed"},
                                           BadLine{{"--headless", "--matches"}, "needs a value"},
                                           BadLine{{"--headless", "--wat"}, "unknown option '--wat'"},
                                           BadLine{{"stray"}, "unexpected argument 'stray'"},
                                           BadLine{{"--screenshot", "a.png", "--size", "12x"}, "--size"},
                                           BadLine{{"bench", "--ships", "1"}, "--ships"}),
                         [](const auto& info) {
                             // gtest wants parameter names made of letters, digits and
                             // underscores, and unique in the suite. The whole line is therefore
                             // joined and turned into an identifier, and two rows with the same
                             // result would clash.
                             std::string line;
                             for (const auto& a : info.param.args) line += a + " ";
                             return test_names::identifier(line);
                         });

TEST(Options, HeadlessLineReadsEveryLimit) {
    // Seconds is given with an equals sign and the other values as separate words, so both
    // spellings are covered.
    const ParseResult r = parseOptions({"--headless", "--frames", "10", "--seconds=2.5", "--matches", "3", "--scene",
                                        "1", "--seed", "7", "--profile", "/tmp/p.sqlite", "--autopilot", "--json"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.mode, RunMode::Headless);
    EXPECT_EQ(o.frames, 10);
    // The limit is optional, so it may be dereferenced only because the line gave it and parsed
    // without error.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.matches, 3);
    EXPECT_EQ(o.scene, "1");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.profilePath, "/tmp/p.sqlite");
    EXPECT_TRUE(o.autopilot);
    EXPECT_TRUE(o.json);
}

TEST(Options, ModesAndSubCommands) {
    EXPECT_EQ(parseOptions({}).options.mode, RunMode::Window);
    // Help wins over a mode named earlier on the same line.
    EXPECT_EQ(parseOptions({"--headless", "--help"}).options.mode, RunMode::Help);
    EXPECT_EQ(parseOptions({"--version"}).options.mode, RunMode::Version);
    const ParseResult shot = parseOptions({"--screenshot", "out.png", "--size", "640x360"});
    EXPECT_EQ(shot.options.mode, RunMode::Screenshot);
    EXPECT_EQ(shot.options.width, 640);
    EXPECT_EQ(shot.options.height, 360);
    // Everything after "profile" belongs to that command, options included.
    const ParseResult profile = parseOptions({"profile", "--profile", "x", "get", "Gold"});
    EXPECT_EQ(profile.options.mode, RunMode::Profile);
    // The command word itself is dropped and the rest keeps its order, because the profile command
    // reads its own options.
    EXPECT_EQ(profile.options.subArgs, (std::vector<std::string>{"--profile", "x", "get", "Gold"}));
    const ParseResult bench = parseOptions({"bench", "--ships", "100", "--seconds", "30"});
    EXPECT_EQ(bench.options.mode, RunMode::Bench);
    EXPECT_EQ(bench.options.benchShips, 100);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// One line and the start of its expected error. The name is used unchanged as the test's name, so
// it must be unique and hold only letters, digits and underscores.
struct StrictCase {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // empty: the line is accepted
};

// Hex, exponents, inf and leading spaces are forms that the C library's strtod takes, so these
// rows hold the parser to a narrower rule. The seed 18446744073709551616 is 2 to the 64th, one
// more than an unsigned 64-bit number can hold. The clash of --headless and --screenshot is listed
// in both orders because the message must not depend on which comes first. A line that names no
// mode counts as a window run, and the message says so.
const StrictCase kStrict[] = {
    // Numbers: decimal only.
    {"hex_seconds", {"--headless", "--seconds", "0x10"}, "--seconds needs a number of seconds above 0, not '0x10'"},
    {"exponent_seconds", {"--headless", "--seconds", "1e3"}, "--seconds needs a number of seconds above 0, not '1e3'"},
    {"infinite_seconds", {"--headless", "--seconds", "inf"}, "--seconds needs a number of seconds above 0, not 'inf'"},
    {"leading_space", {"--headless", "--seconds", " 5"}, "--seconds needs a number of seconds above 0, not ' 5'"},
    {"plus_sign", {"--headless", "--frames", "+5"}, "--frames needs a whole number of at least 1, not '+5'"},
    {"hex_frames", {"--headless", "--frames", "0x10"}, "--frames needs a whole number of at least 1, not '0x10'"},
    {"hex_seed", {"--headless", "--seed", "0x10"}, "--seed needs a whole number from 0 up, not '0x10'"},
    {"seed_past_64_bits",
     {"--headless", "--seed", "18446744073709551616"},
     "--seed needs a whole number from 0 up, not '18446744073709551616'"},
    {"hex_size", {"--screenshot", "a.png", "--size", "0x40x0x40"}, "--size needs WIDTHxHEIGHT"},
    {"decimal_seconds_accepted", {"--headless", "--seconds", "2.5"}, ""},
    // Options that the mode does not read.
    {"bench_screenshot", {"bench", "--screenshot", "a.png"}, "--screenshot does not apply to the bench"},
    {"headless_size", {"--headless", "--size", "64x64"}, "--size does not apply to a headless run"},
    {"ships_without_bench", {"--headless", "--ships", "20"}, "--ships does not apply to a headless run"},
    {"ships_in_a_window", {"--ships", "20"}, "--ships does not apply to a window run"},
    {"headless_screenshot",
     {"--headless", "--screenshot", "a.png"},
     "--headless and --screenshot cannot be used together"},
    {"screenshot_headless",
     {"--screenshot", "a.png", "--headless"},
     "--headless and --screenshot cannot be used together"},
    {"screenshot_seconds", {"--screenshot", "a.png", "--seconds", "3"}, "--seconds does not apply to a screenshot"},
    {"screenshot_json", {"--screenshot", "a.png", "--json"}, "--json does not apply to a screenshot"},
    {"window_frames", {"--frames", "10"}, "--frames does not apply to a window run"},
    {"window_json", {"--json"}, "--json does not apply to a window run"},
    {"bench_profile", {"bench", "--profile", "p.sqlite"}, "--profile does not apply to the bench"},
    {"bench_autopilot", {"bench", "--autopilot"}, "--autopilot does not apply to the bench"},
    {"bench_frames", {"bench", "--frames", "10"}, "--frames does not apply to the bench"},
    {"given_twice", {"--headless", "--seed", "1", "--seed", "2"}, "--seed is given twice"},
    {"screenshot_given_twice", {"--screenshot", "a.png", "--screenshot", "b.png"}, "--screenshot is given twice"},
    // What each mode reads is accepted.
    {"window_line", {"--scene", "1", "--seed", "3", "--profile", "p", "--autopilot", "--size", "800x600"}, ""},
    {"screenshot_line",
     {"--screenshot", "a.png", "--scene", "1", "--frames", "9", "--size", "64x64", "--seed", "2", "--autopilot",
      "--profile", "p"},
     ""},
    {"bench_line", {"bench", "--ships", "20", "--seconds", "5", "--seed", "2", "--json"}, ""},
};

class StrictOptions : public ::testing::TestWithParam<StrictCase> {};

// The empty case needs its own branch: every text begins with an empty prefix, so the prefix test
// would pass whatever error came back.
TEST_P(StrictOptions, ReadOnlyDecimalNumbersAndOnlyWhatTheModeUses) {
    const ParseResult r = parseOptions(GetParam().args);
    if (GetParam().error.empty()) EXPECT_EQ(r.error, "");
    else EXPECT_EQ(r.error.rfind(GetParam().error, 0), 0u) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictOptions, ::testing::ValuesIn(kStrict),
                         [](const ::testing::TestParamInfo<StrictCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
