// What a browser reports about its device, read as the game's device answers;
// the reports are outside input.
#include "platform/device/reported_device.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace {

// The tag is a std::string and not a literal, so that a row can build one of thousands of
// characters.
struct TagCase {
    const char* description;
    std::string tag;
    const char* language;
};

// The code is what stands before the first "-" or "_", in either case, and it must match whole:
// "english-please" starts with "en" and is still Unknown. The tag of 5003 characters has a good
// code, "en", so its length is what rules it out. Only the empty tag falls back to English.
const TagCase kTags[] = {
    {"language alone", "fr", "French"},
    {"with region", "pt-BR", "Portuguese"},
    {"with script and region", "zh-Hant-TW", "Chinese"},
    {"upper case", "DE-at", "German"},
    {"underscore as some browsers write it", "ru_RU", "Russian"},
    {"right to left language", "ar-EG", "Arabic"},
    {"empty means the browser did not say", "", "English"},
    {"unknown language", "tlh-Piqd", "Unknown"},
    {"one letter is no language", "e-US", "Unknown"},
    {"four letters is no language", "engl", "Unknown"},
    {"digits", "12-34", "Unknown"},
    {"a script, not a tag", "<script>", "Unknown"},
    {"a known code inside something longer", "english-please", "Unknown"},
    {"longer than any tag", "en-" + std::string(5000, 'x'), "Unknown"},
    {"a control character after the code", std::string("en\x01"), "Unknown"},
};

class LanguageTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(LanguageTag, NamesTheLanguageOrSaysItIsUnknown) {
    platform::ReportedDevice device;
    device.setLanguageTag(GetParam().tag);
    EXPECT_EQ(device.systemLanguage(), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Tags, LanguageTag, ::testing::ValuesIn(kTags), test_names::byDescription);

TEST(ReportedDevice, OnlineAndConnectionTypeGiveTheReachability) {
    using platform::Reachability;
    platform::ReportedDevice device;
    EXPECT_EQ(device.reachability(), Reachability::ViaLocalNetwork) << "a browser that says nothing is online";
    device.setConnectionType("cellular");
    EXPECT_EQ(device.reachability(), Reachability::ViaCarrier);
    // The connection type is still "cellular" here, so this shows that being offline outranks
    // whatever type was reported.
    device.setOnline(false);
    EXPECT_EQ(device.reachability(), Reachability::NotReachable);
    EXPECT_FALSE(device.networkReachable());
    device.setOnline(true);
    device.setConnectionType("wifi");
    EXPECT_EQ(device.reachability(), Reachability::ViaLocalNetwork);
    // An empty type means the browser did not say, which must not be taken for having no network.
    device.setConnectionType("");
    EXPECT_TRUE(device.networkReachable());
}

}  // namespace
