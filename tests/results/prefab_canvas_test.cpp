#include "results/prefab_canvas.h"

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "content/match_exit_ui.h"
#include "platform/core/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/widgets.h"
#include "services/match_report.h"
#include "support/case_names.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// A running match with five ships afloat and the real menu under "Canvas".
class PrefabCanvasTest : public ::testing::Test {
protected:
    PrefabCanvasTest() {
        engine.provide<platform::KeyValueStore>(&store);
        engine.provide<MatchReporter>(&reporter);
        engine.scenes().add("Reward", [this](platform::Engine&) { ++rewardLoads; });
        registerMatchExitTemplates(engine);
        director = &engine.createObject("GameManager").add<GameManager>();
        director->GameScene = true;
        director->numerPlayers = 5;  // no spawn points here: the count is the scene's
        canvas = &engine.createObject("Canvas");
        buildMatchExitButtons(engine, *canvas);
        menu = canvas->getInChildren<PrefabCanvas>();
        engine.step(kFrame);
    }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.step(kFrame);
    }
    platform::Button* buttonIn(platform::SceneObject& root, const char* name) {
        platform::SceneObject* o = root.findDescendant(name);
        return o ? o->get<platform::Button>() : nullptr;
    }
    int openCopies() const {
        int n = 0;
        for (platform::SceneObject* c : canvas->children())
            if (c->name() == kMenuPlaneTemplate && c->activeSelf() && !c->destroyQueued()) ++n;
        return n;
    }

    platform::Engine engine;
    platform::MemoryStore store;
    MatchReporter reporter;
    GameManager* director = nullptr;
    platform::SceneObject* canvas = nullptr;
    PrefabCanvas* menu = nullptr;
    int rewardLoads = 0;
};

TEST_F(PrefabCanvasTest, AuthoredPanelStartsHidden) {
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->MenuPlane);
    EXPECT_FALSE(menu->MenuPlane->activeSelf());
}

TEST_F(PrefabCanvasTest, HomeOpensACopyAndCloseRemovesOnlyTheTrackedOne) {
    menu->MenuPlane->setLocalPosition({12, -30, 0});
    menu->MenuPlane->setLocalScale({0.8f, 0.8f, 1});
    ASSERT_TRUE(buttonIn(*canvas, "ButtonHome")->click());
    ASSERT_TRUE(menu->menuPlane);
    platform::SceneObject& first = *menu->menuPlane;
    EXPECT_EQ(first.parent(), canvas);  // under the parent of the menu's own object
    EXPECT_EQ(first.localPosition(), (platform::Vec3{12, -30, 0}));
    EXPECT_EQ(first.localScale(), (platform::Vec3{0.8f, 0.8f, 1}));
    EXPECT_FALSE(menu->MenuPlane->activeSelf());

    menu->ButtonPress("ButtonHome");  // a second copy; the first is only forgotten
    EXPECT_EQ(openCopies(), 2);
    ASSERT_TRUE(buttonIn(*menu->menuPlane, "ButtonClose")->click());
    engine.step(kFrame);
    EXPECT_EQ(openCopies(), 1);
    EXPECT_TRUE(first.alive());

    menu->ButtonPress("ButtonClose");  // nothing tracked: only the template is hidden
    engine.step(kFrame);
    EXPECT_EQ(openCopies(), 1);
    EXPECT_FALSE(menu->MenuPlane->activeSelf());
}

TEST_F(PrefabCanvasTest, OtherNamesDoNothing) {
    for (const char* name : {"", "buttonhome", "ButtonExit ", "Menu"}) menu->ButtonPress(name);
    run(1);
    EXPECT_EQ(openCopies(), 0);
    EXPECT_EQ(director->leave, 0);
    EXPECT_EQ(engine.routineCount(), 0u);
}

struct ExitCase {
    const char* name;
    float secondPressAfter;  // negative: a single press
};

class ExitButton : public PrefabCanvasTest, public ::testing::WithParamInterface<ExitCase> {};

// Half a second after the press the match ends as a "leave": the result is
// written once, with the place of a ship still afloat among five, and the
// results screen follows on the next frame.
TEST_P(ExitButton, EndsTheMatchOnceAsALeave) {
    menu->ButtonPress("ButtonHome");
    ASSERT_TRUE(buttonIn(*menu->menuPlane, "ButtonExit")->click());
    if (GetParam().secondPressAfter >= 0) {
        run(GetParam().secondPressAfter);
        menu->ButtonPress("ButtonExit");
    }
    run(0.45f - std::max(0.0f, GetParam().secondPressAfter));
    EXPECT_EQ(director->leave, 0);
    EXPECT_TRUE(reporter.finished().empty());

    run(1.1f);  // the director and this menu are gone with the scene by now
    ASSERT_EQ(reporter.finished().size(), 1u) << GetParam().name;
    EXPECT_EQ(reporter.finished()[0].result, "leave");
    EXPECT_EQ(reporter.finished()[0].place, 5);
    EXPECT_EQ(store.getInt("place"), 5);
    EXPECT_EQ(rewardLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, ExitButton,
                         ::testing::Values(ExitCase{"once", -1}, ExitCase{"twice in one frame", 0},
                                           ExitCase{"twice 0.2 s apart", 0.2f}, ExitCase{"twice 0.4 s apart", 0.4f}),
                         test_names::byDescription);

TEST_F(PrefabCanvasTest, ExitInTheTutorialChangesNothingVisible) {
    director->Tutorial = true;
    menu->ButtonPress("ButtonExit");
    run(3);
    EXPECT_EQ(director->leave, 1);
    EXPECT_TRUE(reporter.finished().empty());
    EXPECT_EQ(rewardLoads, 0);
}

}  // namespace
}  // namespace game
