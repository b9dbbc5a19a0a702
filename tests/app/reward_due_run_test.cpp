// A run killed after its match ended and before the results screen opened
// loses no gold: the next start pays it, once, whichever scene it opens.
#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "platform/store/profile_fixtures.h"
#include "platform/store/sqlite_store.h"
#include "profile/profile_keys.h"
#include "results/reward_amounts.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<platform::SqliteStore> openProfile(const std::filesystem::path& path) {
    auto opened = platform::SqliteStore::open(path);
    EXPECT_TRUE(opened.store);
    return std::move(opened.store);
}

struct EndedMatch {
    int goldBefore = 0;
    int place = 0;
};

// Plays one arena match on the profile until its result is written, then
// drops the session without another frame, as a kill at that moment would.
EndedMatch playUntilTheResultIsWritten(const std::filesystem::path& path) {
    auto store = openProfile(path);
    EndedMatch ended;
    GameSession session(11, *store, false);
    Autopilot pilot(session.engine(), session.input(), 3);
    EXPECT_TRUE(session.start("1"));
    ended.goldBefore = store->getInt(keys::Gold);
    for (int i = 0; i < 60 * 600 && session.reporter().finished().empty(); ++i) session.step(kFrame);
    EXPECT_EQ(session.reporter().finished().size(), 1u);
    EXPECT_EQ(session.engine().sceneName(), "1") << "the results screen has not opened";
    EXPECT_EQ(store->getInt(keys::Gold), ended.goldBefore) << "nothing paid yet";
    ended.place = store->getInt(keys::place);
    return ended;
}

TEST(RewardDueRun, TheNextStartPaysAMatchWhoseResultsScreenNeverOpenedExactlyOnce) {
    for (const char* scene : {"Menu", "1"}) {
        SCOPED_TRACE(scene);
        testing_files::TempFolder folder;
        const auto path = folder / "profile.sqlite";
        const EndedMatch ended = playUntilTheResultIsWritten(path);
        const int owed = baseReward(ended.place);
        ASSERT_GT(owed, 0) << "the autopilot placed " << ended.place;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            auto store = openProfile(path);
            GameSession session(12, *store, false);
            ASSERT_TRUE(session.start(scene));
            EXPECT_EQ(store->getInt(keys::Gold), ended.goldBefore + owed);
            EXPECT_EQ(store->getInt(keys::RewardDue), 0);
        }
    }
}

}  // namespace
}  // namespace game
