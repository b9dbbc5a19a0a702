// A session that cannot save says so once, plainly, and plays on: a line on
// standard error, the banner in a window, and a failed exit for a headless
// run that asked for a profile.
#include "app/saving_notice.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/store/memory_store.h"
#include "platform/store/profile_fixtures.h"
#include "platform/ui/notice_banner.h"
#include "support/game_binary.h"

namespace {

TEST(SavingNotice, TellsOnceOnStderrAndOnTheBannerThatSurvivesALoad) {
    platform::Engine engine;
    platform::MemoryStore store;
    std::ostringstream err;
    game::tellWhenSavingStops(store, err, &engine);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(platform::noticeBannerText(engine), "");
    store.failWritesAfter(0);
    store.setInt("Gold", 1);
    store.setInt("Gold", 2);
    EXPECT_EQ(err.str(), "broadside: Progress is not being saved: a write failed (simulated).\n");
    EXPECT_EQ(platform::noticeBannerText(engine), game::kNotSavingBanner);
    engine.scenes().add("Other", [](platform::Engine&) {});
    ASSERT_TRUE(engine.loadSceneNow("Other"));
    EXPECT_EQ(platform::noticeBannerText(engine), game::kNotSavingBanner) << "the banner stays across scenes";
}

// A headless run on a profile whose writes cannot land (a file-size limit,
// as on a full disk) says so and fails instead of ending with 0.
TEST(SavingNotice, AHeadlessRunThatCouldNotWriteItsProfileFails) {
    testing_files::TempFolder folder;
    const auto path = folder / "profile.sqlite";
    testing_files::writeProfile(path, 0);
    const std::string before = testing_files::readBytes(path);
    const auto run = testing_game::runShell(
        "ulimit -f 4; " + testing_game::gameCommand("--headless --frames 30 --profile " + path.string()) + " 2>&1");
    EXPECT_EQ(run.exitCode, 3) << run.out;
    EXPECT_NE(run.out.find("Progress is not being saved"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Progress is not being saved", run.out.find("Progress is not being saved") + 1),
              std::string::npos)
        << "told once: " << run.out;
    EXPECT_EQ(testing_files::readBytes(path), before);
}

TEST(SavingNotice, AHeadlessRunThatSavedEndsWithZero) {
    testing_files::TempFolder folder;
    const auto run = testing_game::runShell(
        testing_game::gameCommand("--headless --frames 30 --profile " + (folder / "p.sqlite").string()) + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("not being saved"), std::string::npos) << run.out;
}

}  // namespace
