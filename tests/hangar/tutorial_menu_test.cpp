// The hangar tutorial: when it runs, its gold, its steps and reports, and
// the Play that follows it.
#include "hangar/tutorial_menu.h"

#include <gtest/gtest.h>

#include "content/balance.h"
#include "hangar/hangar_fixture.h"

namespace hangar_test {
namespace {

class TutorialMenuTest : public HangarFixture {
protected:
    // Back from the tutorial match: the counter stored 1 when it was started.
    void afterTheTutorialMatch() {
        returningPlayer(0, 1);
        store.setInt(keys::TutorMenu, 0);
    }
    std::vector<std::string> stepsReported() const {
        std::vector<std::string> steps;
        for (const auto& e : analytics.events())
            if (e.name == "tutorial") steps.push_back(std::get<std::string>(e.params.at(0).second));
        return steps;
    }
    game::TutorialMenu* tutorial() const {
        SceneObject* o = engine.find("TutorialMenu");
        return o ? o->get<game::TutorialMenu>() : nullptr;
    }
};

struct WhenCase {
    const char* name;
    int tutorMenu;
    int startCounts;
    bool runs;
    bool objectStays;
};

TEST_F(TutorialMenuTest, RunsOnlyOnTheFirstVisitAfterTheTutorialMatch) {
    const WhenCase cases[] = {
        {"first visit after the tutorial match", 0, 1, true, true},
        {"already done", 1, 1, false, true},
        {"left by Play before finishing", 0, 2, false, false},
        {"before the tutorial match", 0, 0, false, false},
    };
    for (const WhenCase& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        analytics = RecordingEventAnalytics();
        returningPlayer(0, c.startCounts);
        store.setInt(keys::TutorMenu, c.tutorMenu);
        openHangar();
        EXPECT_EQ(tutorial() != nullptr, c.runs);
        EXPECT_EQ(engine.find("TutorialMenu") != nullptr, c.objectStays);
        EXPECT_EQ(shown("step1"), c.runs);
        EXPECT_EQ(gold(), c.runs ? game::balance::hangarTutorialGold : 0);
        EXPECT_EQ(stepsReported().size(), c.runs ? 1u : 0u);
    }
}

TEST_F(TutorialMenuTest, LeadsToTheShipsThenEndsOnceTheUpgradeWindowIsOpen) {
    afterTheTutorialMatch();
    openHangar();
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(text("t_gold"), "300");
    ASSERT_TRUE(button("b_ships")->click());
    frames(1);
    EXPECT_EQ(tutorial()->currentStep(), 2);
    EXPECT_TRUE(shown("step2"));
    EXPECT_FALSE(shown("step1"));

    // The tutorial's gold pays a step of at least one row of the first hull.
    ASSERT_TRUE(row("maxHp")->live());
    ASSERT_TRUE(row("maxHp")->object().get<Button>()->click());
    seconds(0.2f);
    EXPECT_EQ(store.getInt(keys::TutorMenu), 0) << "not before 0.3 s in step 2";
    seconds(0.2f);
    EXPECT_EQ(store.getInt(keys::TutorMenu), 1);
    EXPECT_EQ(store.getInt(keys::StartCounts), 2);
    EXPECT_EQ(engine.find("TutorialMenu"), nullptr);
    const std::vector<std::string> want = {"04_start_tutorial_upgrade", "05_tap_to_ships_button", "06_item_upgraded"};
    EXPECT_EQ(stepsReported(), want);
    EXPECT_EQ(analytics.sends(), 3) << "each step is sent at once";

    // The next Play starts arena 2 and moves the counter on to 3.
    mm().ButtonMenu("Menu");
    ASSERT_TRUE(button("b_play")->click());
    EXPECT_EQ(store.getInt(keys::StartCounts), 3);
    seconds(2.5f);
    EXPECT_EQ(engine.sceneName(), "2");
}

// The gold is paid once per installation: coming back while the tutorial is
// still pending shows it again without paying again.
TEST_F(TutorialMenuTest, ReopeningTheHangarWhileItIsPendingPaysNoMoreGold) {
    afterTheTutorialMatch();
    openHangar();
    ASSERT_EQ(gold(), 300);
    for (int visit = 0; visit < 3; ++visit) {
        enter("Menu");
        frames(2);
        ASSERT_NE(tutorial(), nullptr);
        EXPECT_TRUE(shown("step1"));
    }
    EXPECT_EQ(gold(), 300);
}

TEST_F(TutorialMenuTest, TheGoldAndItsMarkLandTogether) {
    afterTheTutorialMatch();
    store.failWritesAfter(3);  // the hangar's flags land, the tutorial's gold does not
    openHangar();
    store.failWritesAfter(-1);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(store.getInt(keys::TutorMenuGold), 0) << "so the next visit pays it";
    enter("Menu");
    frames(2);
    EXPECT_EQ(gold(), 300);
}

}  // namespace
}  // namespace hangar_test
