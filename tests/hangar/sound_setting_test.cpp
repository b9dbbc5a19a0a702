/*
 * Checks that the stored sound setting decides the engine's global volume, both when a scene loads
 * and when the setting is toggled. A stored 0 means sound on, and other values mean muted. The
 * tests write the setting, act, then read the volume back through the shared world.
 */
#include "hangar/sound_setting.h"

#include <gtest/gtest.h>

#include "hangar/hangar_world.h"

namespace hangar_test {
namespace {

namespace keys = game::keys;

class SoundSettingTest : public ::testing::Test, protected HangarWorld {
protected:
    SoundSettingTest() { store.setInt(keys::firstStart12, 1); }
};

// Whichever scene a run starts in or moves to, the volume is the setting's.
TEST_F(SoundSettingTest, EveryScenePicksTheVolumeUpFromTheSetting) {
    for (const char* scene : {"Menu", "1", "Reward", game::kBootScene}) {
        SCOPED_TRACE(scene);
        store.setInt(keys::Sounds, 1);
        // Starts from full volume, so a reading of 0 can only come from the scene load applying
        // the setting.
        audio.setGlobalVolume(1);
        ASSERT_TRUE(engine.loadSceneNow(scene));
        EXPECT_EQ(volume(), 0.0f) << "a muted player stays muted";

        store.setInt(keys::Sounds, 0);
        ASSERT_TRUE(engine.loadSceneNow(scene));
        EXPECT_EQ(volume(), 1.0f);
    }
}

TEST_F(SoundSettingTest, ToggleTurnsAnyMutedValueBackOn) {
    // 2 and -1 count as muted just like 1, and a toggle brings each back to exactly 0. The return
    // value tells whether sound is now muted.
    for (int stored : {1, 2, -1}) {
        store.setInt(keys::Sounds, stored);
        EXPECT_FALSE(game::toggleSoundSetting(engine)) << stored;
        EXPECT_EQ(store.getInt(keys::Sounds), 0);
        EXPECT_EQ(volume(), 1.0f);
    }
    EXPECT_TRUE(game::toggleSoundSetting(engine));
    EXPECT_EQ(store.getInt(keys::Sounds), 1);
    EXPECT_EQ(volume(), 0.0f);
}

TEST(SoundSetting, WithoutAudioOrStoreNothingBreaks) {
    platform::Engine bare;
    game::applySoundSetting(bare);
    EXPECT_FALSE(game::toggleSoundSetting(bare)) << "no store: nothing is kept, sound stays on";
}

}  // namespace
}  // namespace hangar_test
