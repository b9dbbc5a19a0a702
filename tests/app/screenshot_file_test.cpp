// What a screenshot run writes, and what it refuses to write over: only a
// regular file or a new one; a pipe or a link is left as it was, with a
// message and a failing exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/store/profile_fixtures.h"
#include "support/game_binary.h"

namespace {

namespace fs = std::filesystem;
using testing_game::GameRun;

// A build without the window has no renderer: its screenshot runs stop at once.
#if PLATFORM_HAS_WINDOW
constexpr bool kWindowBuild = true;
#else
constexpr bool kWindowBuild = false;
#endif
// GTEST_SKIP returns from the function it stands in, so this has to be a macro expanded in the
// test body itself; inside a helper function it would leave only the helper. Testing a constant
// instead of using #if around the tests keeps their bodies compiled in both builds.
#define SKIP_WITHOUT_WINDOW() \
    if (!kWindowBuild) GTEST_SKIP() << "screenshots need the build with the window"

// The prefix runs in the same shell ahead of the game, so a trap or ulimit set there also holds
// for the game. Standard error is folded into the output because the tests look for messages in
// r.out.
GameRun screenshot(const fs::path& target, const std::string& prefix = "") {
    return testing_game::runShell(
        prefix +
        testing_game::gameCommand("--screenshot '" + target.string() + "' --scene Menu --frames 2 --size 64x48") +
        " 2>&1");
}

// Compares the eight-byte PNG signature only; rfind with position 0 is a prefix test, so a text
// such as "old" fails it.
bool isPng(const fs::path& p) { return testing_files::readBytes(p).rfind("\x89PNG\r\n\x1A\n", 0) == 0; }

struct TargetCase {
    // Used unchanged as the test's name suffix, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::function<void(const testing_files::TempFolder&)> make;  // puts something at "shot.png"
    int exitCode;
    const char* said;
    std::function<void(const testing_files::TempFolder&)> check;
};

const TargetCase kTargets[] = {
    {"new_file", [](const testing_files::TempFolder&) {}, 0, "wrote ",
     [](const testing_files::TempFolder& f) { EXPECT_TRUE(isPng(f / "shot.png")); }},
    {"old_picture_replaced",
     [](const testing_files::TempFolder& f) { testing_files::writeBytes(f / "shot.png", "old"); }, 0, "wrote ",
     [](const testing_files::TempFolder& f) { EXPECT_TRUE(isPng(f / "shot.png")); }},
    {"named_pipe", [](const testing_files::TempFolder& f) { ASSERT_EQ(::mkfifo((f / "shot.png").c_str(), 0600), 0); },
     1, "it is a named pipe, not a regular file",
     [](const testing_files::TempFolder& f) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(f / "shot.png"))); }},
    {"symlink",
     [](const testing_files::TempFolder& f) {
         // The link gets a target with known bytes, so a write that followed the link would show
         // up as a changed precious.txt.
         testing_files::writeBytes(f / "precious.txt", "keep me");
         fs::create_symlink(f / "precious.txt", f / "shot.png");
     },
     1, "it is a symbolic link, not a regular file",
     [](const testing_files::TempFolder& f) {
         // symlink_status looks at the link itself; plain status would follow it and report a
         // regular file.
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / "shot.png")));
         EXPECT_EQ(testing_files::readBytes(f / "precious.txt"), "keep me");
     }},
};

class ScreenshotTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ScreenshotTarget, IsWrittenOnlyWhenItIsARegularFileOrNew) {
    SKIP_WITHOUT_WINDOW();
    const TargetCase& c = GetParam();
    testing_files::TempFolder folder;
    c.make(folder);
    const GameRun r = screenshot(folder / "shot.png");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    c.check(folder);
    // Holds for refused targets as well as for written ones: neither outcome may leave a ".part"
    // file beside the picture.
    for (const auto& name : folder.names()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(Targets, ScreenshotTarget, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// Going past the limit raises SIGXFSZ, whose default action ends the process. The trap makes the
// shell ignore it and the game inherits that, so the write fails with an error that the game can
// report with exit code 1.
TEST(ScreenshotFile, AFileSizeLimitIsReportedAsAFailure) {
    SKIP_WITHOUT_WINDOW();
    testing_files::TempFolder folder;
    // 1 block of 512 bytes: far less than any PNG of the scene.
    const GameRun r = screenshot(folder / "shot.png", "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("size limit"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(folder / "shot.png"));
    EXPECT_EQ(folder.names().size(), 0u) << "no scratch file is left behind";
}

// The JSON stops after "zone": and so cannot be parsed. Exit code 3 sets this failure apart from
// the 1 of a picture that could not be written, and the separate output folder shows that no
// picture came out.
TEST(ScreenshotFile, ABrokenArenaExitsAsAHeadlessRunDoes) {
    SKIP_WITHOUT_WINDOW();
    testing_files::TempFolder assets, out;
    fs::create_directories(assets / "arenas");
    testing_files::writeBytes(assets / "arenas/2.json", "{\"theme\": \"summer\", \"zone\": ");
    const GameRun r = testing_game::runShell(
        "BROADSIDE_ASSETS='" + assets.path().string() + "' " +
        testing_game::gameCommand("--screenshot '" + (out / "a.png").string() + "' --scene 2 --frames 2 --size 64x48") +
        " 2>&1");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("arena 2 cannot be played"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(out / "a.png"));
}

}  // namespace
