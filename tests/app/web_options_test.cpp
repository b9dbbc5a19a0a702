// The page's address is typed or linked by anyone: it yields the same run
// options as the command line, read as strictly, and anything it does not
// understand is refused with a message instead of being played around.
#include "app/web_options.h"

#include <gtest/gtest.h>

#include <string>

#include "app/headless_run.h"
#include "support/case_names.h"

namespace game {
namespace {

// The leading '?' is optional, and alone it counts as no options, not as one empty option. Seed
// and scene stay unset, which differs from a seed of 0 or an empty name.
TEST(WebOptions, AnEmptyAddressIsAPlayersOrdinaryRun) {
    for (const char* query : {"", "?"}) {
        const WebOptionsResult r = webRunOptions(query);
        EXPECT_EQ(r.error, "") << query;
        EXPECT_EQ(r.run.options.mode, RunMode::Window);
        EXPECT_FALSE(r.run.options.autopilot);
        EXPECT_FALSE(r.run.options.seed.has_value());
        EXPECT_FALSE(r.run.options.scene.has_value());
        EXPECT_EQ(r.run.fixedFrameTime, 0.0f);
        EXPECT_EQ(r.run.stepsPerFrame, 1);
    }
}

// No steps are given here, so fixed=1 by itself raises the count from 1 to kDefaultWebSteps; the
// next test shows that an explicit steps value takes its place.
TEST(WebOptions, TheTestsAddressGivesTheHeadlessFrameTimeAndSeveralStepsAFrame) {
    const WebOptionsResult r = webRunOptions("?autopilot=1&seed=42&fixed=1");
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.run.options.autopilot);
    EXPECT_EQ(r.run.options.seed, 42u);
    EXPECT_EQ(r.run.fixedFrameTime, kHeadlessFrameTime);
    EXPECT_EQ(r.run.stepsPerFrame, kDefaultWebSteps);
}

TEST(WebOptions, EveryKeyReachesItsOption) {
    // Two values sit on the upper edge of their ranges: the seed is 2 to the power of 64 minus 1,
    // and 216000 must equal kMaxWebHashEvery. The refused cases below try one more than each.
    const WebOptionsResult r =
        webRunOptions("scene=Menu&offline=1&fixed=1&steps=3&autopilot=0&seed=18446744073709551615&hashes=216000");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.run.options.scene, "Menu");
    EXPECT_TRUE(r.run.options.offline);
    EXPECT_FALSE(r.run.options.autopilot);
    EXPECT_EQ(r.run.options.seed, 18446744073709551615u);
    EXPECT_EQ(r.run.stepsPerFrame, 3);
    EXPECT_EQ(r.run.hashEvery, kMaxWebHashEvery);
    // Without the hashes key the interval is 0, a value the address itself cannot ask for, since
    // hashes=0 is refused.
    EXPECT_EQ(webRunOptions("fixed=1").run.hashEvery, 0);
    // fixed=0 is accepted and gives the same result as leaving the key out, including a single
    // step a frame.
    const WebOptionsResult off = webRunOptions("fixed=0");
    ASSERT_EQ(off.error, "");
    EXPECT_EQ(off.run.fixedFrameTime, 0.0f);
    EXPECT_EQ(off.run.stepsPerFrame, 1);
}

// Keys are decoded as well as values: %64 is 'd', so see%64 is read as seed. A bare '+' stands for
// a space, as in form encoding.
TEST(WebOptions, EscapesAreUndoneBeforeTheValueIsRead) {
    const WebOptionsResult r = webRunOptions("scene=Shop%20view&see%64=7");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.run.options.scene, "Shop view");
    EXPECT_EQ(r.run.options.seed, 7u);
    EXPECT_EQ(webRunOptions("scene=a+b").run.options.scene, "a b");
    // An escaped '&' or '=' is part of the value, not a new option.
    EXPECT_EQ(webRunOptions("scene=a%26seed%3D3").run.options.scene, "a&seed=3");
    // The address is split at '&' and '=' first and decoded afterwards. In the other order this
    // one scene name would turn into a scene "a" and a seed of 3.
    EXPECT_FALSE(webRunOptions("scene=a%26seed%3D3").run.options.seed.has_value());
}

struct RefusedCase {
    const char* name;
    // A std::string, not a C string like the name, because the overlong cases build their text by
    // concatenation.
    std::string query;
    std::string error;  // the message starts with this
};

// Some expected texts show the order of the work. In "seed=+5" the plus is decoded to a space
// before the number is read, so the message quotes ' 5', while %2B5 decodes to '+5' and is refused
// too. %73 is 's', so the check for repeated keys compares decoded names. A scene of 65 characters
// is quoted only up to its 40th, followed by dots. The overlong address counts 6 characters for
// "scene=" and 1100 more, giving 1106.
const RefusedCase kRefused[] = {
    // Numbers: decimal only, in range.
    {"hex seed", "seed=0x10", "seed needs a whole number from 0 up, not '0x10'"},
    {"negative seed", "seed=-1", "seed needs a whole number from 0 up, not '-1'"},
    {"seed past 64 bits", "seed=18446744073709551616", "seed needs a whole number from 0 up"},
    {"seed with a plus sign", "seed=+5", "seed needs a whole number from 0 up, not ' 5'"},
    {"escaped plus sign in seed", "seed=%2B5", "seed needs a whole number from 0 up, not '+5'"},
    {"exponent seed", "seed=1e3", "seed needs a whole number from 0 up, not '1e3'"},
    {"empty seed", "seed=", "seed needs a whole number from 0 up, not ''"},
    {"no steps", "fixed=1&steps=0", "steps needs a whole number from 1 to 64, not '0'"},
    {"too many steps", "fixed=1&steps=65", "steps needs a whole number from 1 to 64, not '65'"},
    {"fractional steps", "fixed=1&steps=2.5", "steps needs a whole number from 1 to 64, not '2.5'"},
    {"steps without a fixed frame", "steps=4", "steps needs fixed=1"},
    {"steps with the clock", "fixed=0&steps=4", "steps needs fixed=1"},
    {"no hashes", "fixed=1&hashes=0", "hashes needs a whole number from 1 to 216000, not '0'"},
    {"hashes past an hour", "fixed=1&hashes=216001", "hashes needs a whole number from 1 to 216000, not '216001'"},
    {"negative hashes", "fixed=1&hashes=-5", "hashes needs a whole number from 1 to 216000, not '-5'"},
    {"hashes with the clock", "hashes=60", "hashes needs fixed=1"},
    // Switches are 0 or 1.
    {"switch as a word", "autopilot=true", "autopilot needs 0 or 1, not 'true'"},
    {"switch as two", "fixed=2", "fixed needs 0 or 1, not '2'"},
    {"switch without a value", "autopilot", "autopilot needs a value, such as autopilot=1"},
    {"switch with an empty value", "offline=", "offline needs 0 or 1, not ''"},
    // Keys: known, each once, none empty.
    {"unknown key", "autopilot=1&speed=9", "unknown option 'speed'"},
    {"unknown key without a value", "debug", "unknown option 'debug'"},
    {"key in other case", "Seed=3", "unknown option 'Seed'"},
    {"command line spelling", "--seed=3", "unknown option '--seed'"},
    {"repeated key", "seed=1&seed=2", "seed is given twice"},
    {"repeated switch with the same value", "fixed=1&fixed=1", "fixed is given twice"},
    {"key repeated through an escape", "seed=1&%73eed=2", "seed is given twice"},
    {"empty part in the middle", "seed=1&&fixed=1", "the address has an empty option"},
    {"trailing ampersand", "seed=1&", "the address has an empty option"},
    {"empty scene", "scene=", "scene needs a scene name"},
    {"overlong scene", "scene=" + std::string(65, 'a'),
     "scene needs a scene name, not '" + std::string(40, 'a') + "...'"},
    // Escapes: complete, and decoding to plain text.
    {"escape cut short", "scene=ab%4", "scene has a broken escape"},
    {"escape at the end", "scene=ab%", "scene has a broken escape"},
    {"escape not hex", "scene=%zz", "scene has a broken escape"},
    {"escaped nul", "scene=a%00b", "scene has a broken escape or a character that is not plain text"},
    {"escaped newline", "scene=a%0Ab", "scene has a broken escape or a character that is not plain text"},
    {"raw control character", "scene=a\tb", "scene has a broken escape or a character that is not plain text"},
    {"byte past ascii", "scene=%C3%A9", "scene has a broken escape or a character that is not plain text"},
    {"broken escape in a key", "se%ed=1", "the address has an option name with a broken escape"},
    {"overlong address", "scene=" + std::string(1100, 'a'), "the address's options are too long (1106 characters"},
};

class RefusedAddress : public ::testing::TestWithParam<RefusedCase> {};

// rfind with position 0 matches only at the start of the message, so a table entry may leave out
// the tail. An address that was accepted has an empty error, which no entry's text can match, so
// it fails here.
TEST_P(RefusedAddress, IsRefusedWithAMessage) {
    const WebOptionsResult r = webRunOptions(GetParam().query);
    EXPECT_EQ(r.error.rfind(GetParam().error, 0), 0u) << "got: " << r.error;
}

// The names hold spaces, which gtest does not allow in a test name, so they pass through
// identifier first.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedAddress, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return test_names::identifier(info.param.name);
                         });

// Each key is looked for with its '=' sign, so a word such as "scene" in running text does not
// count as naming the option. The list is written by hand: a new key has to be added here to be
// checked.
TEST(WebOptions, TheHelpNamesEveryKeyTheAddressTakes) {
    const std::string help = webOptionsHelp();
    for (const char* key : {"autopilot=", "seed=", "scene=", "offline=", "fixed=", "steps=", "hashes="})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace game
