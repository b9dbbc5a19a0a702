#include "battle/skill_panel.h"

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/scene_utils/text_fixups.h"
#include "battle/skills.h"
#include "content/battle_templates.h"
#include "content/skill_panel_template.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "services/match_report.h"
#include "support/case_names.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// A director that only holds the player's ship (GameScene off, so it runs
// nothing), the select sound, a ship record and the real panel template.
class SkillPanelTest : public ::testing::Test {
protected:
    explicit SkillPanelTest(std::uint64_t seed = 7) : engine(seed) {
        engine.provide<platform::AudioOutput>(&audio);
        engine.provide<MatchReporter>(&reporter);
        engine.templates().add(kSkillPanelTemplate, buildSkillPanel);
        auto& sound = engine.createObject("s_select2");
        sound.add<platform::AudioSource>().clip = "select";
        auto& shipObj = engine.createObject("Player");
        ship = &shipObj.add<Controll>();
        ship->setEnabled(false);  // a record only: no set-up, no movement
        ship->numberShots = 1;
        ship->attackDelay = 2;
        ship->damage = 10;
        director = &engine.createObject("GameManager").add<GameManager>();
        director->Character = &shipObj;
        canvas = &engine.createObject("Canvas");
    }

    // Opens a panel as the director does and runs its first frame.
    SkillPanel& openPanel() {
        auto& root = engine.instantiate(engine.templates().get(kSkillPanelTemplate), canvas->position());
        root.setParent(canvas, false);
        engine.step(kFrame);
        auto* panel = root.getInChildren<SkillPanel>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    std::vector<SkillRandom*> cardsOf(const SkillPanel& panel) {
        std::vector<SkillRandom*> cards;
        for (const auto& obj : panel.SkillObject) cards.push_back(obj ? obj->get<SkillRandom>() : nullptr);
        return cards;
    }

    platform::Engine engine;
    platform::SilentAudio audio;
    MatchReporter reporter;
    Controll* ship = nullptr;
    GameManager* director = nullptr;
    platform::SceneObject* canvas = nullptr;
};

struct DrawCase {
    int shots;
    std::set<int> offered;
};

class SkillDraws : public SkillPanelTest, public ::testing::WithParamInterface<DrawCase> {};

// Many panels: each shows three different skills, only the ones the ship's
// shot count allows, every allowed one turns up, and each card shows its
// own skill's icon and title.
TEST_P(SkillDraws, ThreeDifferentCardsFromTheAllowedSkills) {
    ship->numberShots = GetParam().shots;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        SkillPanel& panel = openPanel();
        const auto cards = cardsOf(panel);
        std::set<int> distinct;
        for (int c = 0; c < SkillPanel::kCards; ++c) {
            ASSERT_NE(cards[c], nullptr);
            const int r = panel.SkillNum[c];
            EXPECT_EQ(cards[c]->numSkill, r);
            EXPECT_TRUE(GetParam().offered.count(r)) << "skill " << r << " offered at " << GetParam().shots << " shots";
            distinct.insert(r);
            seen.insert(r);
            ASSERT_TRUE(r >= 0 && r < kSkillCount);
            EXPECT_EQ(cards[c]->skillPic->get<platform::Image>()->sprite, kSkillIcons[r]);
            EXPECT_EQ(cards[c]->skillText->get<platform::Text>()->text,
                      fixLineBreaks(std::string(kSkillTitles[static_cast<std::size_t>(r)])));
        }
        EXPECT_EQ(distinct.size(), 3u);
        engine.destroy(*panel.object().parent());
    }
    EXPECT_EQ(seen, GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(ShotCounts, SkillDraws,
                         ::testing::Values(DrawCase{1, {0, 2, 3, 4, 5, 6, 7, 8}}, DrawCase{2, {1, 2, 3, 4, 5, 6, 7, 8}},
                                           DrawCase{3, {2, 3, 4, 5, 6, 7, 8}}, DrawCase{4, {2, 3, 4, 5, 6, 7, 8}}),
                         [](const auto& info) { return test_names::words("shots", info.param.shots); });

// With single shots the triple attack's draws go to the double attack, so the
// first card shows it about twice as often as any other skill.
TEST_F(SkillPanelTest, SingleShotShipsSeeTheDoubleAttackTwiceAsOften) {
    std::map<int, int> firstCard;
    constexpr int kPanels = 1800;
    for (int i = 0; i < kPanels; ++i) {
        SkillPanel& panel = openPanel();
        ++firstCard[panel.SkillNum[0]];
        engine.destroy(*panel.object().parent());
    }
    const double others = (kPanels - firstCard[0]) / 7.0;
    EXPECT_GT(firstCard[0], 1.6 * others);
    EXPECT_LT(firstCard[0], 2.4 * others);
}

TEST_F(SkillPanelTest, PressingACardAppliesReportsAndCloses) {
    SkillPanel& panel = openPanel();
    SkillRandom* card = cardsOf(panel)[1];
    const int chosen = card->numSkill;
    const platform::ObjectRef root = panel.object().parent();
    ASSERT_TRUE(card->object().get<platform::Button>()->click());

    ASSERT_EQ(reporter.current().skills.size(), 1u);
    EXPECT_EQ(reporter.current().skills[0], kSkillTitles[static_cast<std::size_t>(chosen)]);
    EXPECT_EQ(audio.countOf("select"), 1u);

    // Another card pressed before the panel is gone changes nothing more.
    cardsOf(panel)[0]->object().get<platform::Button>()->click();
    EXPECT_EQ(reporter.current().skills.size(), 1u);
    EXPECT_TRUE(openSkillCards(engine).empty());

    engine.step(kFrame);
    EXPECT_FALSE(root);
    EXPECT_EQ(canvas->children().size(), 0u);
}

TEST_F(SkillPanelTest, PressingACardAfterTheShipSankOnlyPlaysAndCloses) {
    ship->numberShots = 3;
    SkillPanel& panel = openPanel();
    const platform::ObjectRef root = panel.object().parent();
    engine.destroyImmediate(ship->object());

    cardsOf(panel)[0]->ButtonPressed();
    EXPECT_EQ(audio.countOf("select"), 1u);
    EXPECT_TRUE(reporter.current().skills.empty());
    engine.step(kFrame);
    EXPECT_FALSE(root);
}

TEST_F(SkillPanelTest, PanelsOpenAtOnceAreChosenOnTheirOwn) {
    SkillPanel& first = openPanel();
    SkillPanel& second = openPanel();
    EXPECT_EQ(openSkillCards(engine).size(), 6u);

    cardsOf(second)[2]->ButtonPressed();
    engine.step(kFrame);
    const auto left = openSkillCards(engine);
    ASSERT_EQ(left.size(), 3u);
    for (SkillRandom* c : left) EXPECT_EQ(c->object().parent(), &first.object());
    EXPECT_EQ(reporter.current().skills.size(), 1u);
}

// A panel authored with too few icons to fill three different cards still
// opens instead of drawing for ever.
TEST_F(SkillPanelTest, TooFewSkillsToDrawStillOpens) {
    ship->numberShots = 3;
    auto& root = engine.instantiate(engine.templates().get(kSkillPanelTemplate));
    root.setParent(canvas, false);
    auto* panel = root.getInChildren<SkillPanel>();
    panel->SkillIco.resize(4);  // skills 2 and 3 only
    engine.step(kFrame);
    for (int r : panel->SkillNum) EXPECT_TRUE(r == 2 || r == 3) << r;
}

}  // namespace
}  // namespace game
