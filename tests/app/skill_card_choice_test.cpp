#include "app/skill_card_choice.h"

#include <map>

#include <gtest/gtest.h>

#include "battle/skill_panel.h"
#include "content/skill_panel_template.h"
#include "platform/core/engine.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class SkillCardChoiceTest : public ::testing::Test {
protected:
    SkillPanel& openPanel(std::array<int, 3> skills) {
        auto& root = buildSkillPanel(engine);
        engine.step(kFrame);  // the panel draws its cards on its first frame...
        auto* panel = root.getInChildren<SkillPanel>();
        for (int i = 0; i < 3; ++i)  // ...and the test then decides what they show
            panel->SkillObject[i]->get<SkillRandom>()->numSkill = skills[i];
        return *panel;
    }
    SkillRandom* cardOf(platform::Button* b) { return b ? b->object().get<SkillRandom>() : nullptr; }

    platform::Engine engine;
    platform::Random random{99};
};

TEST_F(SkillCardChoiceTest, NothingToPressWithoutAPanel) { EXPECT_EQ(chooseSkillCard(engine, random), nullptr); }

// Mostly the liked skill, but every card now and then, and only the cards of
// the oldest panel.
TEST_F(SkillCardChoiceTest, PrefersStrongSkillsWithoutAlwaysTakingThem) {
    SkillPanel& first = openPanel({7, 0, 4});  // mobility, double attack, accuracy
    openPanel({8, 2, 1});
    std::map<int, int> picks;
    for (int i = 0; i < 3000; ++i) {
        SkillRandom* card = cardOf(chooseSkillCard(engine, random));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->sklObj == &first.object());
        ++picks[card->numSkill];
    }
    EXPECT_EQ(picks.size(), 3u);
    EXPECT_GT(picks[0], picks[4]);
    EXPECT_GT(picks[4], picks[7]);
    EXPECT_GT(picks[7], 100);
}

// Without judgement the weak card is taken as often as the strong ones.
TEST_F(SkillCardChoiceTest, ANewcomerTakesAnyCardAlike) {
    openPanel({7, 0, 4});  // mobility, double attack, accuracy
    std::map<int, int> picks;
    for (int i = 0; i < 3000; ++i) ++picks[cardOf(chooseSkillCard(engine, random, 0))->numSkill];
    for (int skill : {7, 0, 4}) {
        EXPECT_GT(picks[skill], 850) << skill;
        EXPECT_LT(picks[skill], 1150) << skill;
    }
}

TEST_F(SkillCardChoiceTest, MovesOnToTheNextPanelOnceOneIsChosen) {
    SkillPanel& first = openPanel({0, 2, 3});
    SkillPanel& second = openPanel({4, 5, 6});
    ASSERT_TRUE(chooseSkillCard(engine, random)->click());
    SkillRandom* next = cardOf(chooseSkillCard(engine, random));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->sklObj == &second.object());
    EXPECT_TRUE(first.chosen());
}

}  // namespace
}  // namespace game
