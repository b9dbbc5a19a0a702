// --offline and the device each mode plays on: the machine in a window, the
// fixed device (English, online) headless and for screenshots.
#include "app/run_device.h"

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "support/case_names.h"

namespace game {
namespace {

// One command line and the device it must lead to. For a window run, reachable is checked only
// when it is false.
struct DeviceCase {
    const char* name;
    std::vector<std::string> args;
    bool machine;    // the session asks the real machine
    bool reachable;  // for the fixed device: what it answers
};

// Each mode appears with and without --offline. The offline screenshot row puts --offline first,
// so the option also has to work ahead of the mode's own option.
const DeviceCase kDevices[] = {
    {"HeadlessIsFixedAndOnline", {"--headless"}, false, true},
    {"HeadlessOffline", {"--headless", "--offline"}, false, false},
    {"ScreenshotIsFixedAndOnline", {"--screenshot", "a.png"}, false, true},
    {"ScreenshotOffline", {"--offline", "--screenshot", "a.png"}, false, false},
    {"WindowAsksTheMachine", {}, true, true},
    {"WindowOffline", {"--offline"}, true, false},
};

class RunDeviceTest : public ::testing::TestWithParam<DeviceCase> {};

// Follows the path of a real start: parse the options, build the machine's device with the offline
// flag, then let chooseDevice decide which device the session's engine offers as its service.
TEST_P(RunDeviceTest, PlaysOnThisDevice) {
    const ParseResult parsed = parseOptions(GetParam().args);
    ASSERT_EQ(parsed.error, "");
    platform::LocalDevice machine(parsed.options.offline);
    platform::MemoryStore store;
    GameSession session(1, store);
    chooseDevice(session, parsed.options, machine);
    const auto* device = session.engine().service<platform::Device>();
    ASSERT_NE(device, nullptr);
    if (GetParam().machine) {
        // Comparing addresses proves that the engine uses this very object and not another device
        // that gives the same answers.
        EXPECT_EQ(device, &machine);
        if (!GetParam().reachable) {
            // Only the offline answer can be checked here. Without --offline the result would
            // depend on the network of the computer running the test.
            EXPECT_FALSE(device->networkReachable());
        }
    } else {
        EXPECT_EQ(device, &session.device());
        // The language is fixed, so headless runs and screenshots don't change with the computer's
        // own settings.
        EXPECT_EQ(device->systemLanguage(), "English");
        EXPECT_EQ(device->networkReachable(), GetParam().reachable);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RunDeviceTest, ::testing::ValuesIn(kDevices), test_names::byDescription);

// A bench run refuses the option and names it in the error, while a headless run accepts it
// together with a scene.
TEST(OfflineOption, IsRefusedWhereThereIsNoDevice) {
    EXPECT_NE(parseOptions({"bench", "--ships", "10", "--offline"}).error.find("--offline"), std::string::npos);
    EXPECT_EQ(parseOptions({"--headless", "--offline", "--scene", "1"}).error, "");
}

// Words after the subcommand are passed on untouched and in order. Even --profile, which looks
// like an option of the game itself, ends up in subArgs.
TEST(AnalyticsSubCommand, TakesEverythingAfterIt) {
    const ParseResult r = parseOptions({"analytics", "--profile", "x", "dump"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.mode, RunMode::Analytics);
    EXPECT_EQ(r.options.subArgs, (std::vector<std::string>{"--profile", "x", "dump"}));
}

}  // namespace
}  // namespace game
