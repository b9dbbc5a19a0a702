// The device: the language as the environment gives it, the network as the
// machine's interfaces show it, and the fixed device's answers.
#include "platform/device/device.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace {

using platform::InterfaceAddress;
using platform::Reachability;

// The environment is a map, so a variable that is absent and one that is set but empty stay
// different cases.
struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* language;
};

// The rows fix the order of choice: LC_ALL, then LC_MESSAGES, then LANG, with empty values passed
// over. LANGUAGE comes before them, but only when they name a real locale: "ar:en" with
// en_US.UTF-8 gives Arabic, while "ru" with LANG=C gives English.
const LanguageCase kLanguages[] = {
    {"NothingSet", {}, "English"},
    {"LangAlone", {{"LANG", "fr_FR.UTF-8"}}, "French"},
    {"LcAllBeforeLang", {{"LC_ALL", "ru_RU.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "Russian"},
    {"LcMessagesBeforeLang", {{"LC_MESSAGES", "pt_BR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "Portuguese"},
    {"EmptyValuesAreSkipped", {{"LC_ALL", ""}, {"LANG", "vi_VN"}}, "Vietnamese"},
    {"LanguageListFirstChoice", {{"LANGUAGE", "ar:en"}, {"LANG", "en_US.UTF-8"}}, "Arabic"},
    {"LanguageIgnoredUnderTheCLocale", {{"LANGUAGE", "ru"}, {"LANG", "C"}}, "English"},
    {"LanguageIgnoredWithNoLocale", {{"LANGUAGE", "ru"}}, "English"},
    {"CUtf8IsEnglish", {{"LC_ALL", "C.UTF-8"}}, "English"},
    {"PosixIsEnglish", {{"LANG", "POSIX"}}, "English"},
    {"UpperCaseCode", {{"LANG", "FR_fr"}}, "French"},
    {"UnknownCode", {{"LANG", "xx_YY"}}, "Unknown"},
    {"Modifier", {{"LANG", "de_DE@euro"}}, "German"},
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, IsTakenFromTheEnvironment) {
    const auto& env = GetParam().environment;
    // Answers as getenv does, with null for a name that is not set. The pointer belongs to the
    // parameter's map, which outlives the call under test.
    const auto get = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(platform::languageFromEnvironment(get), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Environments, LanguageTest, ::testing::ValuesIn(kLanguages), test_names::byDescription);

// The real device reads the process's own environment.
TEST(LocalDevice, ReadsTheLanguageOfThisProcess) {
    // An empty optional marks a variable that was not set, so it can be unset again later instead
    // of being left as an empty string.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The value is copied at once, since the pointer from getenv may no longer hold after the
        // environment is changed.
        saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        ::unsetenv(name);
    }
    ::setenv("LANG", "ru_RU.UTF-8", 1);
    // A failed EXPECT carries on, so the loop below still restores the variables. An ASSERT would
    // return here and leave LANG changed for the tests that follow.
    EXPECT_EQ(platform::LocalDevice().systemLanguage(), "Russian");
    for (const auto& [name, value] : saved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
}

struct ReachabilityCase {
    const char* name;
    std::vector<InterfaceAddress> addresses;
    Reachability expected;
};

// The rows use the three flags as: the interface is up, it is the loopback, and its address is
// more than a self-given one.
const InterfaceAddress kLoopback{"lo", true, true, true};
const InterfaceAddress kWired{"eth0", true, false, true};

// An interface counts only when it is up, is not the loopback and has a proper address. The wwan0
// and ppp0 names mean the carrier, but a usable local interface outranks them: in ModemAndWifi the
// modem is listed first and the answer is still ViaLocalNetwork.
const ReachabilityCase kReachability[] = {
    {"NoInterfaces", {}, Reachability::NotReachable},
    {"LoopbackOnly", {kLoopback}, Reachability::NotReachable},
    {"WiredUp", {kLoopback, kWired}, Reachability::ViaLocalNetwork},
    {"WiredDown", {kLoopback, {"eth0", false, false, true}}, Reachability::NotReachable},
    {"OnlyASelfGivenAddress", {kLoopback, {"wlan0", true, false, false}}, Reachability::NotReachable},
    {"ModemAlone", {kLoopback, {"wwan0", true, false, true}}, Reachability::ViaCarrier},
    {"DialUpAlone", {{"ppp0", true, false, true}}, Reachability::ViaCarrier},
    {"ModemAndWifi", {{"wwan0", true, false, true}, {"wlan0", true, false, true}}, Reachability::ViaLocalNetwork},
};

class ReachabilityTest : public ::testing::TestWithParam<ReachabilityCase> {};

TEST_P(ReachabilityTest, FollowsTheInterfaces) {
    EXPECT_EQ(platform::reachabilityFrom(GetParam().addresses), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Machines, ReachabilityTest, ::testing::ValuesIn(kReachability), test_names::byDescription);

// The argument puts the device offline, so the result does not depend on the interfaces of the
// machine that runs the test.
TEST(LocalDevice, OfflineIsNeverReachable) {
    EXPECT_EQ(platform::LocalDevice(true).reachability(), Reachability::NotReachable);
    EXPECT_FALSE(platform::LocalDevice(true).networkReachable());
}

// Both network answers follow the one reachable field, and a change to a field shows at the next
// call.
TEST(FixedDevice, AnswersWhatItIsGiven) {
    platform::FixedDevice device;
    EXPECT_EQ(device.systemLanguage(), "English");
    EXPECT_TRUE(device.networkReachable());
    device.reachable = false;
    device.language = "French";
    EXPECT_EQ(device.reachability(), Reachability::NotReachable);
    EXPECT_FALSE(device.networkReachable());
    EXPECT_EQ(device.systemLanguage(), "French");
}

}  // namespace
