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

// A crowd longer than a few words of the list's bits: sleepers, wakings
// across the walk and behaviours torn down anywhere in it, then the gaps
// closed, must still give creation order and nothing else.
TEST(SleepingCrowd, KeepsCreationOrderAcrossManySlots) {
    Strings log;
    Engine engine{42};
    constexpr int kCount = 200;
    std::vector<Recorder*> crowd;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = std::to_string(i);
        crowd.push_back(&engine.createObject(name).add<Recorder>(log, name));
    }
    auto sleeps = [](int i) { return i % 3 != 0; };
    auto goes = [](int i) { return i % 2 == 1; };  // enough gaps for the list to close them
    for (int i = 0; i < kCount; ++i)
        if (sleeps(i)) crowd[i]->onFrameDo = [](Recorder& r) { r.sleepFrames(); };
    engine.step(Engine::kFixedStep);
    // The first wakes every sleeper from 64 on, ahead of the walk; one near
    // the end wakes those before 64, whose turn has passed. Neither wakes one
    // that goes.
    crowd[0]->onFrameDo = [&](Recorder&) {
        for (int i = 64; i < kCount; ++i)
            if (!goes(i)) crowd[i]->wakeFrames();
    };
    const int lateWaker = kCount - 2;  // stays, and never sleeps
    crowd[lateWaker]->onFrameDo = [&](Recorder&) {
        for (int i = 1; i < 64; ++i)
            if (!goes(i)) crowd[i]->wakeFrames();
    };
    for (int i = 1; i < kCount; ++i)
        if (i != lateWaker) crowd[i]->onFrameDo = nullptr;
    for (int i = 0; i < kCount; ++i)
        if (goes(i)) engine.destroy(crowd[i]->object());
    log.clear();
    engine.step(Engine::kFixedStep);
    engine.step(Engine::kFixedStep);
    Strings expected;
    for (int i = 0; i < kCount; ++i)  // the frame the crowd is torn down in
        if (!sleeps(i) || (i >= 64 && !goes(i))) expected.push_back(std::to_string(i) + ":frame");
    for (int i = 0; i < kCount; ++i)
        if (!goes(i)) expected.push_back(std::to_string(i) + ":frame");
    Strings frames;
    for (const std::string& s : log)
        if (s.ends_with(":frame")) frames.push_back(s);
    EXPECT_EQ(frames, expected);
    // Moved down over the gaps, each keeps its own sleep and wakes in its place.
    crowd[0]->onFrameDo = crowd[lateWaker]->onFrameDo = nullptr;
    crowd[100]->sleepFrames();
    crowd[150]->sleepFrames();
    log.clear();
    engine.step(Engine::kFixedStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "100:frame"), 0);
    crowd[100]->wakeFrames();
    EXPECT_TRUE(crowd[150]->framesAsleep());
    log.clear();
    engine.step(Engine::kFixedStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "100:frame"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "150:frame"), 0);
}

}  // namespace
}  // namespace core_test
