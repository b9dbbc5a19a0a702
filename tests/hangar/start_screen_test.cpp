/*
 * Tests the hangar's start screen through a complete world: the tests prepare the stored profile,
 * enter the Menu scene, press buttons and then read the store, the texts and the scene objects.
 * The profile has to be written before entering, because the screen fills itself from it on entry.
 * Pressing Play advances the counter and puts up a hint card, and that card loads the match once
 * its wait is over.
 */
#include "hangar/start_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hangar/hangar_world.h"
#include "hangar/mini_tutor.h"
#include "platform/render/components.h"
#include "profile/hangar_setup.h"

namespace hangar_test {
namespace {

using game::MiniTutor;
namespace keys = game::keys;

class StartScreenTest : public ::testing::Test, protected HangarWorld {
protected:
    // A profile that has been through its first start.
    void returningPlayer(int startCounts) {
        store.setInt(keys::firstStart12, 1);
        store.setInt(keys::StartCounts, startCounts);
    }
    // Collects the live hint cards by walking the engine's behaviours and testing each one's type.
    // Objects queued for destruction are left out, since they can still be met on the walk
    // although they are on their way out.
    std::vector<MiniTutor*> hintCards() const {
        std::vector<MiniTutor*> cards;
        engine.forEachBehaviour([&](Behaviour& b) {
            if (auto* card = dynamic_cast<MiniTutor*>(&b); card && !b.object().destroyQueued()) cards.push_back(card);
        });
        return cards;
    }
};

// One Play press. A fresh row leaves the store empty and its stored value unused; the others write
// stored as the counter first. The scene is the one named by the counter before the press, and
// after is the counter once pressed.
struct PlayCase {
    bool fresh;
    int stored;
    const char* scene;
    int after;
};

TEST_F(StartScreenTest, PlayShowsTheHintCardThenLoadsTheCountersSceneAndAdvancesIt) {
    const PlayCase cases[] = {
        {true, 0, "0", 1},   // first Play of a new profile: the tutorial
        {false, 1, "1", 2},
        {false, 3, "3", 1},  // the last arena wraps round
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.scene);
        if (!c.fresh) returningPlayer(c.stored);
        enter("Menu");
        ASSERT_NE(button("b_play"), nullptr);
        ASSERT_TRUE(button("b_play")->click());
        EXPECT_EQ(store.getInt(keys::StartCounts), c.after) << "the counter moves on at the press";
        ASSERT_EQ(hintCards().size(), 1u);
        // The card carries the counter's old value, although the store already holds the new one:
        // a stored 3 loads scene \"3\" and leaves 1 behind. The wrap goes to 1 and not 0, so the
        // tutorial does not come round again.
        EXPECT_EQ(hintCards()[0]->level, c.scene);
        EXPECT_EQ(hintCards()[0]->object().parent(), engine.find("Canvas"));

        seconds(2.3f);
        EXPECT_EQ(engine.sceneName(), "Menu") << "the card holds for 2.4 s";
        // The total is now 2.5 s, just past the 2.4 s hold, after a check at 2.3 s just before it.
        seconds(0.2f);
        EXPECT_EQ(engine.sceneName(), c.scene);
        EXPECT_EQ(store.getInt(keys::StartCounts), c.after) << "loading the match leaves the counter alone";
        // Empties the profile so that nothing stored in this round reaches the next.
        store = MemoryStore();
    }
}

TEST_F(StartScreenTest, ADoublePressStartsOneMatchAndAdvancesTheCounterOnce) {
    returningPlayer(2);
    enter("Menu");
    ASSERT_TRUE(button("b_play")->click());
    frames(30);
    EXPECT_FALSE(button("b_play")->click()) << "the button is off while the card shows";
    // Calls the handler directly, so the disabled button cannot stop it and StartGame has to
    // refuse by itself. A second start would move the counter past 3 and add another card.
    engine.find("StartScreen")->get<game::StartScreen>()->StartGame();  // a press by code is refused too
    EXPECT_EQ(store.getInt(keys::StartCounts), 3);
    EXPECT_EQ(hintCards().size(), 1u);
    seconds(2.5f);
    EXPECT_EQ(engine.sceneName(), "2");
}

TEST_F(StartScreenTest, EnteringTheHangarFillsAFreshProfileAndShowsIt) {
    enter("Menu");
    EXPECT_EQ(store.getInt(keys::firstStart12), 1);
    EXPECT_EQ(store.getInt(game::shipKey(0)), 1);
    const std::string nick = store.getText(keys::Nickname);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It must hold before the next line skips the six letters of \"Player\" to read the number.
    ASSERT_EQ(nick.rfind("Player", 0), 0u) << nick;
    const int number = std::stoi(nick.substr(6));
    EXPECT_GE(number, game::kNicknameNumberMin);
    // The upper bound is exclusive: the number may equal the minimum but not the maximum.
    EXPECT_LT(number, game::kNicknameNumberMax);
    EXPECT_EQ(text("t_nickname"), nick);
    EXPECT_EQ(text("t_gold"), "0");
}

TEST_F(StartScreenTest, EnteringTheHangarClearsTheMatchFlagsAndKeepsTheProfile) {
    returningPlayer(2);
    store.setInt(keys::Gold, 777);
    store.setText(keys::Nickname, "Anne Bonny");
    // Leaves all three flags as a match might, so the zeros read after entering prove that they
    // were cleared and not just absent.
    for (auto key : {keys::Exp, keys::BigDamage, keys::BigShips}) store.setInt(key, 1);
    enter("Menu");
    for (auto key : {keys::Exp, keys::BigDamage, keys::BigShips}) EXPECT_EQ(store.getInt(key), 0) << key;
    EXPECT_EQ(store.getInt(keys::StartCounts), 2) << "no first start again";
    EXPECT_EQ(text("t_gold"), "777");
    EXPECT_EQ(text("t_nickname"), "Anne Bonny");
}

TEST_F(StartScreenTest, TheSoundButtonFlipsTheSettingAndTheVolume) {
    returningPlayer(1);
    enter("Menu");
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(text("t_sounds"), "SOUND ON");
    // Looks the button up on every call, so each reading gives the colour as it is then and not a
    // copy from before the press.
    const auto alpha = [&] { return engine.find("b_sounds")->get<Image>()->color.a; };
    EXPECT_EQ(alpha(), 1.0f);

    ASSERT_TRUE(button("b_sounds")->click());
    EXPECT_EQ(store.getInt(keys::Sounds), 1);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_EQ(text("t_sounds"), "SOUND OFF");
    EXPECT_FLOAT_EQ(alpha(), 0.3f);

    ASSERT_TRUE(button("b_sounds")->click());
    EXPECT_EQ(store.getInt(keys::Sounds), 0);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(StartScreenTest, AMutedPlayerEntersAMutedHangar) {
    returningPlayer(1);
    store.setInt(keys::Sounds, 1);
    enter("Menu");
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_EQ(text("t_sounds"), "SOUND OFF");
    EXPECT_FLOAT_EQ(engine.find("b_sounds")->get<Image>()->color.a, 0.3f);
}

// The farthest any mesh of `model` reaches from `from`.
float reach(const SceneObject& model, Vec3 from) {
    // Treats each mesh as a bounding sphere in world space and keeps the largest distance from the
    // given point to a sphere's far side. A sphere 3 away with radius 2 reaches 5.
    std::vector<MeshRenderer*> renderers;
    model.getAllInChildren(renderers);
    float far = 0;
    for (const MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        const Vec3 s = r->object().lossyScale();
        const Vec3 centre = r->object().worldMatrix().transformPoint(r->mesh->boundsCenter);
        // The largest scale axis is applied to the radius, so the sphere still covers a mesh
        // stretched unevenly: radius 2 under scale (1, 3, 1) becomes 6.
        far = std::max(far, distance(centre, from) + r->mesh->boundsRadius * std::max({s.x, s.y, s.z}));
    }
    return far;
}

TEST_F(StartScreenTest, TheSelectedHullIsOnShowWithinTheShowcase) {
    const std::pair<int, const char*> cases[] = {{0, "HullModel0"}, {2, "HullModel2"}, {5, "HullModel5"},
                                                 {9, "HullModel5"}};  // an unknown index shows the last hull
    for (const auto& [selected, model] : cases) {
        SCOPED_TRACE(selected);
        returningPlayer(1);
        store.setInt(keys::CurShips, selected);
        enter("Menu");
        SceneObject* anchor = engine.find("ShipResp");
        ASSERT_NE(anchor, nullptr);
        // Exactly one model may stand on the anchor, also in later rounds, where the Menu is
        // entered again with another hull selected.
        ASSERT_EQ(anchor->children().size(), 1u);
        SceneObject& shown = *anchor->children()[0];
        EXPECT_EQ(shown.name(), model);
        const float limit = engine.find("StartScreen")->get<game::StartScreen>()->showcaseReach;
        ASSERT_GT(limit, 0);
        // The factor leaves 0.1 % for rounding, since a hull shrunk to fit exactly may come out a
        // hair over the limit.
        EXPECT_LE(reach(shown, anchor->position()), limit * 1.001f) << "stays clear of the title";
        EXPECT_LE(shown.localScale().x, 1.0f) << "never blown up";
    }
}

}  // namespace
}  // namespace hangar_test
