// Scene loads by name: at the end of the frame, with objects that survive.
#include "platform/core/core_fixture.h"
#include "support/case_names.h"

namespace core_test {
namespace {

// Registers two small scenes and starts each test inside "Menu", already built once and with an
// empty log. The builders run when a scene is loaded, so the two counters tell how often each
// scene was built.
class Scenes : public CoreFixture {
protected:
    void SetUp() override {
        engine.scenes().add("Menu", [this](Engine& e) {
            ++menuBuilds;
            recorder(e.createObject("MenuManager"), "menu");
        });
        engine.scenes().add("1", [this](Engine& e) {
            ++arenaBuilds;
            e.createObject("GameManager");
        });
        ASSERT_TRUE(engine.loadSceneNow("Menu"));
        // Drops what building the menu logged, so a test sees only what its own steps cause. The
        // recorder's start call is still to come, in the first step.
        takeLog();
    }
    int menuBuilds = 0, arenaBuilds = 0;
};

TEST_F(Scenes, ALoadWaitsForTheEndOfTheFrame) {
    Recorder& menu = *engine.find("MenuManager")->get<Recorder>();
    menu.onFrameDo = [&](Recorder&) {
        if (engine.sceneName() == "Menu") engine.loadScene("1");
    };
    // A handle that turns false once its object is destroyed, so the check after the load needs no
    // pointer to the old object.
    const ObjectRef manager(engine.find("MenuManager"));
    // SetUp has already loaded a scene, so the count is compared with this value and not with a
    // fixed number.
    const std::uint64_t loads = engine.sceneLoadCount();
    step();
    EXPECT_EQ(engine.sceneName(), "1");
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    EXPECT_EQ(arenaBuilds, 1);
    EXPECT_FALSE(manager);
    EXPECT_EQ(takeLog(), (Strings{"menu:start", "menu:fixed", "menu:frame", "menu:disable", "menu:destroy"}))
        << "the old scene finishes its frame, then goes";
    EXPECT_NE(engine.find("GameManager"), nullptr);
    EXPECT_EQ(engine.pendingSceneLoad(), "");
}

TEST_F(Scenes, KeptObjectsSurviveWithTheirChildren) {
    SceneObject& host = engine.createObject("AnalyticsHost");
    SceneObject& child = engine.createObject("outbox", &host);
    recorder(child, "outbox");
    engine.keepAcrossLoads(child);  // keeps the whole tree from its root
    engine.loadScene("1");
    step();
    EXPECT_TRUE(host.alive());
    EXPECT_TRUE(child.alive());
    EXPECT_EQ(engine.find("AnalyticsHost"), &host);
    EXPECT_EQ(host.findChild("outbox"), &child);
    EXPECT_EQ(&child.scene(), &host.scene());
    // The kept tree lives in a scene of its own, apart from the active one, which is why replacing
    // the active scene does not touch it.
    EXPECT_NE(&host.scene(), &engine.activeScene());
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    EXPECT_TRUE(host.alive()) << "and every later load";
    Strings outbox = takeLog();
    // The menu's recorder writes to the same log, so its lines are removed first. One fixed and
    // one frame call remain because only one step was run; the immediate load runs none.
    std::erase_if(outbox, [](const std::string& s) { return !s.starts_with("outbox:"); });
    EXPECT_EQ(outbox, (Strings{"outbox:create", "outbox:enable", "outbox:start", "outbox:fixed", "outbox:frame"}))
        << "never disabled or destroyed by the loads";
}

TEST_F(Scenes, AnUnknownNameChangesNothing) {
    const ObjectRef manager(engine.find("MenuManager"));
    EXPECT_FALSE(engine.loadScene("Atlantis"));
    EXPECT_EQ(engine.pendingSceneLoad(), "");
    EXPECT_FALSE(engine.loadSceneNow("Atlantis"));
    // A step gives a wrongly queued load the chance to happen before the scene is checked.
    step();
    EXPECT_EQ(engine.sceneName(), "Menu");
    EXPECT_TRUE(manager);
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(Scenes, ABuilderMayAskForTheNextSceneWhichFollowsAFrameLater) {
    engine.scenes().add("startup", [](Engine& e) { e.loadScene("Menu"); });
    // The builder's own request is only queued while this load runs, so "startup" stays current
    // until the next step ends.
    ASSERT_TRUE(engine.loadSceneNow("startup"));
    EXPECT_EQ(engine.sceneName(), "startup");
    step();
    EXPECT_EQ(engine.sceneName(), "Menu");
    EXPECT_EQ(menuBuilds, 2);
}

// The start-up scene leaves for the menu at once, from inside a behaviour's
// own call: the caller and the frame's iteration must survive that.
class LoadNowFrom : public Scenes, public ::testing::WithParamInterface<const char*> {};

// Loads the menu from whichever lifecycle call is named in its field, and so destroys its own
// object while its own method is still running.
class ImmediateLoader : public Behaviour {
public:
    // Matches one of the names passed to maybeLoad; while empty it matches none and the behaviour
    // does nothing.
    std::string when;
    int callsAfterLoad = 0;
    void onStart() override { maybeLoad("start"); }
    void onFixedStep() override { maybeLoad("fixed"); }
    void onFrame() override { maybeLoad("frame"); }

private:
    void maybeLoad(const char* now) {
        if (when != now) return;
        const ObjectRef self(&object());
        ASSERT_TRUE(engine().loadSceneNow("Menu"));
        EXPECT_FALSE(self) << "the old scene is gone at once";
        ++callsAfterLoad;  // this behaviour's memory lasts until the end of the frame
        // Cleared so that a further call of the same kind cannot load the menu a second time.
        when.clear();
    }
};

TEST_P(LoadNowFrom, ALifecycleCallIsSafe) {
    engine.scenes().add("startup", [this](Engine& e) {
        // Recorders are created on both sides of the loader, so the walk is interrupted with some
        // objects already called and others still waiting.
        for (int i = 0; i < 3; ++i) recorder(e.createObject("before"), "before");
        e.createObject("AnalyticsHost").add<ImmediateLoader>().when = GetParam();
        for (int i = 0; i < 3; ++i) recorder(e.createObject("after"), "after");
    });
    ASSERT_TRUE(engine.loadSceneNow("startup"));
    takeLog();
    step();
    EXPECT_EQ(engine.sceneName(), "Menu");
    EXPECT_EQ(menuBuilds, 2);
    // Just the new MenuManager: all seven objects of the start-up scene are gone.
    EXPECT_EQ(engine.activeScene().liveObjectCount(), 1u);
    const Strings got = takeLog();
    auto count = [&](const std::string& s) { return std::count(got.begin(), got.end(), s); };
    EXPECT_EQ(count(std::string("after:") + GetParam()), 0) << "no calls once its scene is gone";
    // Frame calls come last of the three kinds, so whichever call made the load, these objects
    // must not reach theirs.
    EXPECT_EQ(count("after:frame"), 0);
    // Exactly one destroy call for each of the three, even though the load cut the walk short.
    EXPECT_EQ(count("after:destroy"), 3);
    EXPECT_EQ(count("before:destroy"), 3);
    step();
    // The new scene's recorder must have had its start call by the end of this second step.
    EXPECT_EQ(engine.find("MenuManager")->get<Recorder>()->started(), true);
}

INSTANTIATE_TEST_SUITE_P(Calls, LoadNowFrom, ::testing::Values("start", "fixed", "frame"), test_names::byDescription);

TEST_F(Scenes, ReloadingTheSameSceneBuildsItAfresh) {
    const ObjectRef first(engine.find("MenuManager"));
    engine.loadScene("Menu");
    step();
    EXPECT_FALSE(first);
    EXPECT_NE(engine.find("MenuManager"), nullptr);
    EXPECT_EQ(menuBuilds, 2);
    // A count of one shows that the old manager was not left beside the new one.
    EXPECT_EQ(engine.activeScene().liveObjectCount(), 1u);
}

}  // namespace
}  // namespace core_test
