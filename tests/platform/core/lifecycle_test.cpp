// The order of lifecycle calls, and frame iteration that survives behaviours
// destroying and creating objects while it runs.
#include <algorithm>
#include <functional>

#include "platform/core/core_fixture.h"
#include "support/case_names.h"

namespace core_test {
namespace {

class Lifecycle : public CoreFixture {};

TEST_F(Lifecycle, CallsComeInOrderFromCreationToDestruction) {
    SceneObject& ship = engine.createObject("ship");
    recorder(ship, "a");
    EXPECT_EQ(takeLog(), (Strings{"a:create", "a:enable"})) << "created and enabled as it is attached";
    step();
    EXPECT_EQ(takeLog(), (Strings{"a:start", "a:fixed", "a:frame"}));
    step();
    EXPECT_EQ(takeLog(), (Strings{"a:fixed", "a:frame"})) << "start only once";
    ship.setActive(false);
    step();
    EXPECT_EQ(takeLog(), (Strings{"a:disable"})) << "an inactive object gets no calls";
    ship.setActive(true);
    engine.destroy(ship);
    EXPECT_EQ(takeLog(), (Strings{"a:enable"})) << "destruction waits for the end of the frame";
    step();
    EXPECT_EQ(takeLog(), (Strings{"a:fixed", "a:frame", "a:disable", "a:destroy"}));
    step();
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(Lifecycle, ADisabledBehaviourStartsOnlyOnceEnabled) {
    Recorder& r = withRecorder("a");
    r.setEnabled(false);
    step(2);
    EXPECT_EQ(takeLog(), (Strings{"a:create", "a:enable", "a:disable"}));
    r.setEnabled(true);
    step();
    EXPECT_EQ(takeLog(), (Strings{"a:enable", "a:start", "a:fixed", "a:frame"}));
}

// Starts that wait on an inactive object are looked at again only when
// something has become active; they must still start as soon as theirs does,
// whether a parent wakes them or another start does.
TEST_F(Lifecycle, AStartWaitingOnAnInactiveParentComesWhenItWakes) {
    SceneObject& fleet = engine.createObject("fleet");
    SceneObject& ship = engine.createObject("ship", &fleet);
    fleet.setActive(false);
    recorder(ship, "a");
    step(3);
    EXPECT_EQ(takeLog(), (Strings{"a:create"})) << "waits while its parent sleeps";
    fleet.setActive(true);
    step();
    EXPECT_EQ(takeLog(), (Strings{"a:enable", "a:start", "a:fixed", "a:frame"}));

    SceneObject& sleeper = engine.createObject("sleeper");
    sleeper.setActive(false);
    recorder(sleeper, "b");
    step(2);
    takeLog();
    // A start that wakes the sleeper: its own start follows on the next frame.
    SceneObject& waker = engine.createObject("waker");
    recorder(waker, "c").onStartDo = [&](Recorder&) { sleeper.setActive(true); };
    step();
    step();
    const Strings log = takeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "b:start"), log.end());
}

TEST_F(Lifecycle, DestroyingAnInactiveObjectDoesNotDisableItTwice) {
    SceneObject& o = engine.createObject("o");
    recorder(o, "a");
    step();
    o.setActive(false);
    takeLog();
    engine.destroyImmediate(o);
    EXPECT_EQ(takeLog(), (Strings{"a:destroy"}));
}

// Where a behaviour is created decides when it starts; it always starts
// before its own first fixed step and first frame.
struct BirthCase {
    const char* name;
    bool duringFixed;  // else during the host's frame
    Strings expected;  // the first frame, then the next
};

class LateBirth : public CoreFixture, public ::testing::WithParamInterface<BirthCase> {};

TEST_P(LateBirth, StartsBeforeItsFirstCall) {
    Recorder& host = withRecorder("host");
    bool made = false;
    auto spawn = [&](Recorder&) {
        if (!std::exchange(made, true)) withRecorder("late");
    };
    (GetParam().duringFixed ? host.onFixedDo : host.onFrameDo) = spawn;
    step(2);
    Strings got = takeLog();
    got.erase(got.begin(), got.begin() + 2);  // host create, enable
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Births, LateBirth,
    ::testing::Values(BirthCase{"in_fixed_step",
                                true,
                                {"host:start", "host:fixed", "late:create", "late:enable", "late:start", "host:frame",
                                 "late:frame", "host:fixed", "late:fixed", "host:frame", "late:frame"}},
                      BirthCase{"in_frame",
                                false,
                                {"host:start", "host:fixed", "host:frame", "late:create", "late:enable", "late:start",
                                 "host:fixed", "late:fixed", "host:frame", "late:frame"}}),
    test_names::byDescription);

TEST_F(Lifecycle, FrameIterationSurvivesDestructionAndCreationInsideIt) {
    Recorder& killer = withRecorder("killer");
    withRecorder("victim");  // destroyed at once before its turn
    withRecorder("doomed");  // destroyed at the end of the frame: still runs this frame
    killer.onFrameDo = [&](Recorder& self) {
        if (engine.frameCount() != 2) return;
        engine.destroyImmediate(*engine.find("victim"));
        engine.destroy(*engine.find("doomed"));
        for (int i = 0; i < 50; ++i) withRecorder("spawn" + std::to_string(i));  // grows the list under iteration
        engine.destroyImmediate(self.object());
        self.name();  // still readable until the sweep
    };
    step();
    takeLog();
    step();
    Strings got = takeLog();
    auto has = [&](const std::string& s) { return std::find(got.begin(), got.end(), s) != got.end(); };
    EXPECT_FALSE(has("victim:frame"));
    EXPECT_TRUE(has("victim:destroy"));
    EXPECT_TRUE(has("doomed:frame"));
    EXPECT_TRUE(has("doomed:destroy"));
    EXPECT_TRUE(has("killer:destroy"));
    EXPECT_FALSE(has("spawn0:frame")) << "created in the frame: starts next frame";
    step();
    got = takeLog();
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& s) { return s.ends_with(":frame"); }), 50);
    EXPECT_EQ(engine.activeScene().liveObjectCount(), 50u);
}

TEST_F(Lifecycle, ABehaviourMayDestroyEarlierOnesAndItselfAlone) {
    Recorder& first = withRecorder("first");
    SceneObject& host = engine.createObject("host");
    Recorder& second = recorder(host, "second");
    Recorder& third = recorder(host, "third");
    second.onFrameDo = [&](Recorder& self) {
        engine.destroyImmediate(first.object());
        engine.destroy(self);
    };
    const Handle<Behaviour> secondRef(&second), thirdRef(&third);
    step();
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(thirdRef);
    EXPECT_TRUE(host.alive());
    EXPECT_EQ(host.behaviours().size(), 1u) << "the removed behaviour is freed at the sweep";
}

// Whether an object goes at the next sweep, itself or with a parent, as
// destruction is queued and objects change parents. A tree of three (top,
// middle, leaf) and a stranger; the newcomer is made last, under the middle.
struct QueuedCase {
    const char* name;
    std::function<void(Engine&, SceneObject& top, SceneObject& middle, SceneObject& leaf, SceneObject& stranger)> act;
    bool newcomerUnderMiddle;
    Strings queued;  // in order: top, middle, leaf, stranger, newcomer
};

class QueuedInHierarchy : public CoreFixture, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(QueuedInHierarchy, FollowsTheTreeAsItIsNow) {
    SceneObject& top = engine.createObject("top");
    SceneObject& middle = engine.createObject("middle", &top);
    SceneObject& leaf = engine.createObject("leaf", &middle);
    SceneObject& stranger = engine.createObject("stranger");
    GetParam().act(engine, top, middle, leaf, stranger);
    SceneObject& newcomer = engine.createObject("newcomer", GetParam().newcomerUnderMiddle ? &middle : nullptr);
    Strings got;
    for (const SceneObject* o : {&top, &middle, &leaf, &stranger, &newcomer})
        if (o->destroyQueuedInHierarchy()) got.push_back(o->name());
    EXPECT_EQ(got, GetParam().queued);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, QueuedInHierarchy,
    ::testing::Values(
        QueuedCase{"nothing_queued", [](Engine&, SceneObject&, SceneObject&, SceneObject&, SceneObject&) {}, true, {}},
        QueuedCase{"top_queued_takes_its_tree",
                   [](Engine& e, SceneObject& top, SceneObject&, SceneObject&, SceneObject&) { e.destroy(top); },
                   true,
                   {"top", "middle", "leaf", "newcomer"}},
        QueuedCase{"middle_queued_leaves_its_parent",
                   [](Engine& e, SceneObject&, SceneObject& middle, SceneObject&, SceneObject&) { e.destroy(middle); },
                   false,
                   {"middle", "leaf"}},
        QueuedCase{"moved_out_of_a_queued_tree_stays",
                   [](Engine& e, SceneObject& top, SceneObject&, SceneObject& leaf, SceneObject& stranger) {
                       e.destroy(top);
                       leaf.setParent(&stranger);
                   },
                   false,
                   {"top", "middle"}},
        QueuedCase{"moved_into_a_queued_tree_goes",
                   [](Engine& e, SceneObject&, SceneObject& middle, SceneObject&, SceneObject& stranger) {
                       e.destroy(stranger);
                       middle.setParent(&stranger);
                   },
                   true,
                   {"middle", "leaf", "stranger", "newcomer"}},
        QueuedCase{"queued_twice_then_moved_out_still_goes",
                   [](Engine& e, SceneObject& top, SceneObject&, SceneObject& leaf, SceneObject&) {
                       e.destroy(leaf);
                       e.destroy(top);
                       leaf.setParent(nullptr);
                   },
                   false,
                   {"top", "middle", "leaf"}}),
    test_names::byDescription);

}  // namespace
}  // namespace core_test
