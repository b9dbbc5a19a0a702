// Match after match through the screens between them: hangar, match, results,
// hangar again, the counter naming the next arena each time.
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "hangar/hangar_world.h"

namespace hangar_test {
namespace {

namespace keys = game::keys;

class MatchLoopTest : public ::testing::Test, protected HangarWorld {
protected:
    // Leaves the running match as the in-match exit button does.
    void leaveMatch() {
        SceneObject* o = engine.find("GameManager");
        ASSERT_NE(o, nullptr);
        auto* director = o->get<game::GameManager>();
        director->leave = 1;
        director->timerEnd = 2.51f;
    }
    void play() {
        ASSERT_EQ(engine.sceneName(), "Menu");
        ASSERT_TRUE(button("b_play")->click());
        seconds(2.5f);
    }
};

TEST_F(MatchLoopTest, HangarMatchResultsHangarAndTheNextArena) {
    store.setInt(keys::firstStart12, 1);
    store.setInt(keys::StartCounts, 2);
    store.setInt(keys::Exp, 1);  // a code flag from before: cleared by the hangar
    enter("Menu");
    for (const char* arena : {"2", "3", "1"}) {
        SCOPED_TRACE(arena);
        play();
        ASSERT_EQ(engine.sceneName(), arena);
        EXPECT_EQ(store.getInt(keys::Exp), 0);
        frames(10);
        leaveMatch();
        frames(5);
        ASSERT_EQ(engine.sceneName(), "Reward");
        EXPECT_GE(store.getInt(keys::place), 2) << "leaving is a loss";
        EXPECT_EQ(text("t_place"), std::to_string(store.getInt(keys::place)));
        EXPECT_EQ(text("t_status"), "YOU LOSE");
        ASSERT_TRUE(button("b_menu")->click());
        frames(1);
    }
    EXPECT_EQ(store.getInt(keys::StartCounts), 2);
}

}  // namespace
}  // namespace hangar_test
