// A sleeping behaviour gets no frame calls until woken, and then it is
// called from its own place in the order: in the same frame when whoever
// woke it runs before it, in the next frame when after.
#include <algorithm>

#include "core_fixture.h"

namespace core_test {
namespace {

Strings framesOnly(const Strings& log) {
    Strings out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [](const std::string& s) { return s.ends_with(":frame"); });
    return out;
}

class SleepingBehavioursTest : public CoreFixture {
protected:
    // a, sleeper, c in creation order; the sleeper sleeps after its first frame.
    void SetUp() override {
        a = &withRecorder("a");
        sleeper = &withRecorder("sleeper");
        c = &withRecorder("c");
        sleeper->onFrameDo = [](Recorder& r) { r.sleepFrames(); };
        step();
        takeLog();
    }
    Recorder* a = nullptr;
    Recorder* sleeper = nullptr;
    Recorder* c = nullptr;
};

TEST_F(SleepingBehavioursTest, IsPassedOverUntilWoken) {
    step(3);
    EXPECT_EQ(framesOnly(takeLog()), (Strings{"a:frame", "c:frame", "a:frame", "c:frame", "a:frame", "c:frame"}));
    EXPECT_TRUE(sleeper->framesAsleep());
    sleeper->onFrameDo = nullptr;
    sleeper->wakeFrames();
    EXPECT_FALSE(sleeper->framesAsleep());
    step();
    EXPECT_EQ(framesOnly(takeLog()), (Strings{"a:frame", "sleeper:frame", "c:frame"}));
}

TEST_F(SleepingBehavioursTest, WokenInAFrameItIsCalledFromItsPlace) {
    const struct {
        const char* what;
        bool byEarlier;
        Strings sameFrame, nextFrame;
    } cases[] = {
        {"woken before its place: called this frame",
         true,
         {"a:frame", "sleeper:frame", "c:frame"},
         {"a:frame", "sleeper:frame", "c:frame"}},
        {"woken after its place: called from the next frame",
         false,
         {"a:frame", "c:frame"},
         {"a:frame", "sleeper:frame", "c:frame"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        sleeper->onFrameDo = nullptr;
        Recorder* waker = k.byEarlier ? a : c;
        waker->onFrameDo = [this](Recorder&) { sleeper->wakeFrames(); };
        step();
        waker->onFrameDo = nullptr;
        EXPECT_EQ(framesOnly(takeLog()), k.sameFrame);
        step();
        EXPECT_EQ(framesOnly(takeLog()), k.nextFrame);
        sleeper->onFrameDo = [](Recorder& r) { r.sleepFrames(); };
        step();  // asleep again for the next case
        takeLog();
    }
}

// Gaps left by behaviours torn down close up; a sleeper moved down the list
// keeps sleeping, and keeps its place in the order.
TEST_F(SleepingBehavioursTest, KeepsSleepingAndItsOrderWhenTheListCloses) {
    engine.destroy(a->object());  // gone at the end of this frame
    withRecorder("d");
    step();
    takeLog();
    step(2);
    EXPECT_EQ(framesOnly(takeLog()), (Strings{"c:frame", "d:frame", "c:frame", "d:frame"}));
    sleeper->onFrameDo = nullptr;
    sleeper->wakeFrames();
    step();
    EXPECT_EQ(framesOnly(takeLog()), (Strings{"sleeper:frame", "c:frame", "d:frame"}));
}

TEST_F(SleepingBehavioursTest, ASleeperTornDownLeavesNoTrace) {
    engine.destroy(sleeper->object());
    step();
    EXPECT_EQ(framesOnly(takeLog()), (Strings{"a:frame", "c:frame"}));
    Recorder& late = withRecorder("late");
    late.wakeFrames();  // not asleep: nothing changes
    step();
    EXPECT_EQ(framesOnly(takeLog()), (Strings{"a:frame", "c:frame", "late:frame"}));
}

}  // namespace
}  // namespace core_test
