// Resumable routines: they wait game time or a condition, and die with their owner.
#include "platform/core/core_fixture.h"
#include "support/case_names.h"

namespace core_test {
namespace {

// Counts routine frames destroyed, whether they finished or not.
struct FrameGuard {
    int* freed;
    ~FrameGuard() { ++*freed; }
};

// Writes into the test's own log, so that what a routine did can be read
// after its owner is gone.
class Captain : public Behaviour {
public:
    Captain(Strings& out, int& freed, const bool& ready) : out_(&out), freed_(&freed), ready_(&ready) {}

    Routine waitThenMark(float seconds) {
        FrameGuard guard{freed_};
        note("begin");
        co_await WaitSeconds{seconds};
        note("after " + std::to_string(engine().time()).substr(0, 4));
        co_await WaitSeconds{seconds};
        note("end");
    }
    Routine waitUntilReady() {
        FrameGuard guard{freed_};
        co_await WaitUntil{[this] { return *ready_; }};
        note("ready at frame " + std::to_string(engine().frameCount()));
    }
    Routine sinkSelf(bool immediate) {
        FrameGuard guard{freed_};
        co_await WaitSeconds{0.1f};
        note("sinking");
        if (immediate) engine().destroyImmediate(object());
        else engine().destroy(object());
        co_await WaitSeconds{0.1f};
        note("resumed after sinking");
    }
    // Starts a routine that, running at once, destroys this behaviour's object
    // while this routine is still running beneath it.
    Routine startSinker() {
        FrameGuard guard{freed_};
        co_await WaitSeconds{0.1f};
        startRoutine(sinkNow());
        note("outer goes on");
        co_await WaitSeconds{0.1f};
        note("outer resumed");
    }
    Routine sinkNow() {
        FrameGuard guard{freed_};
        engine().destroyImmediate(object());
        note("inner goes on, " + std::to_string(*freed_) + " freed");  // the outer frame must still exist
        co_await WaitSeconds{0.1f};
        note("inner resumed");
    }

private:
    void note(std::string s) { out_->push_back(std::move(s)); }
    Strings* out_;
    int* freed_;
    const bool* ready_;
};

class Routines : public CoreFixture {
protected:
    Captain& captain() { return engine.createObject("ship").add<Captain>(log, freed, ready); }
    int freed = 0;
    bool ready = false;
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenWaitGameSeconds) {
    Captain& c = captain();
    c.startRoutine(c.waitThenMark(0.5f));
    EXPECT_EQ(log, (Strings{"begin"}));
    runFor(0.4f);
    EXPECT_EQ(log.size(), 1u);
    runFor(0.2f);
    EXPECT_EQ(log, (Strings{"begin", "after 0.50"}));
    runFor(0.5f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(freed, 1) << "a finished routine gives its frame back";
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, WaitUntilResumesOnTheFirstFrameItHolds) {
    Captain& c = captain();
    c.startRoutine(c.waitUntilReady());
    step(3);
    EXPECT_TRUE(log.empty());
    ready = true;
    step();
    EXPECT_EQ(log, (Strings{"ready at frame 4"}));
    c.startRoutine(c.waitUntilReady());  // already true: it does not wait at all
    EXPECT_EQ(log, (Strings{"ready at frame 4", "ready at frame 4"}));
    EXPECT_EQ(freed, 2);
}

struct RoutineDeath {
    const char* name;
    std::function<void(Engine&, Captain&)> kill;
};

class OwnerDiesWhileWaiting : public Routines, public ::testing::WithParamInterface<RoutineDeath> {};

TEST_P(OwnerDiesWhileWaiting, NeverResumedAndTheFrameIsFreed) {
    Captain& c = captain();
    c.startRoutine(c.waitThenMark(0.5f));
    c.startRoutine(c.waitUntilReady());
    GetParam().kill(engine, c);
    step();  // the end of this frame is the latest any of these takes effect
    ready = true;
    runFor(2);
    EXPECT_EQ(log, (Strings{"begin"}));
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(engine.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, OwnerDiesWhileWaiting,
    ::testing::Values(RoutineDeath{"object_now", [](Engine& e, Captain& c) { e.destroyImmediate(c.object()); }},
                      RoutineDeath{"object_at_frame_end", [](Engine& e, Captain& c) { e.destroy(c.object()); }},
                      RoutineDeath{"parent_now",
                                   [](Engine& e, Captain& c) {
                                       SceneObject& dock = e.createObject("dock");
                                       c.object().setParent(&dock);
                                       e.destroyImmediate(dock);
                                   }},
                      RoutineDeath{"behaviour", [](Engine& e, Captain& c) { e.destroy(c); }},
                      RoutineDeath{"stopped", [](Engine&, Captain& c) { c.stopRoutines(); }}),
    test_names::byDescription);

class RoutineSinksItsOwner : public Routines, public ::testing::WithParamInterface<bool> {};

TEST_P(RoutineSinksItsOwner, AndIsNeverResumedAgain) {
    Captain& c = captain();
    c.startRoutine(c.sinkSelf(GetParam()));
    runFor(1);
    EXPECT_EQ(log, (Strings{"sinking"}));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(engine.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineSinksItsOwner, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "immediate" : "end_of_frame"; });

// The outer routine cannot be stopped in the middle of its code: it runs on to
// its next wait and is dropped there, never resumed.
TEST_F(Routines, AnInnerRoutineThatDestroysTheOwnerLeavesTheOuterOneToFinishItsStretch) {
    Captain& c = captain();
    c.startRoutine(c.startSinker());
    runFor(1);
    EXPECT_EQ(log, (Strings{"inner goes on, 0 freed", "outer goes on"}));
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
}  // namespace core_test
