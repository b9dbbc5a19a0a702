#include "app/options.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct BadLine {
    std::vector<std::string> args;
    std::string errorFragment;
};

class OptionsRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(OptionsRejects, WithAMessageNamingTheProblem) {
    const ParseResult r = parseOptions(GetParam().args);
    EXPECT_NE(r.error.find(GetParam().errorFragment), std::string::npos) << r.error;
}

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
        std::string line;
        for (const auto& a : info.param.args) line += a + " ";
        return test_names::identifier(line);
    });

TEST(Options, HeadlessLineReadsEveryLimit) {
    const ParseResult r = parseOptions({"--headless", "--frames", "10", "--seconds=2.5", "--matches", "3", "--scene",
                                        "1", "--seed", "7", "--profile", "/tmp/p.sqlite", "--autopilot", "--json"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.mode, RunMode::Headless);
    EXPECT_EQ(o.frames, 10);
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
    EXPECT_EQ(parseOptions({"--headless", "--help"}).options.mode, RunMode::Help);
    EXPECT_EQ(parseOptions({"--version"}).options.mode, RunMode::Version);
    const ParseResult shot = parseOptions({"--screenshot", "out.png", "--size", "640x360"});
    EXPECT_EQ(shot.options.mode, RunMode::Screenshot);
    EXPECT_EQ(shot.options.width, 640);
    EXPECT_EQ(shot.options.height, 360);
    // Everything after "profile" belongs to that command, options included.
    const ParseResult profile = parseOptions({"profile", "--profile", "x", "get", "Gold"});
    EXPECT_EQ(profile.options.mode, RunMode::Profile);
    EXPECT_EQ(profile.options.subArgs, (std::vector<std::string>{"--profile", "x", "get", "Gold"}));
    const ParseResult bench = parseOptions({"bench", "--ships", "100", "--seconds", "30"});
    EXPECT_EQ(bench.options.mode, RunMode::Bench);
    EXPECT_EQ(bench.options.benchShips, 100);
}

}  // namespace
}  // namespace game
