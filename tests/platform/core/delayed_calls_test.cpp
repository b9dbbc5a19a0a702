// Calls after a delay, by method name or by callback; they belong to their
// behaviour and die with it.
#include "platform/core/core_fixture.h"
#include "support/case_names.h"

namespace core_test {
namespace {

// Lets a Gunner schedule its own "Fire" method and plain callbacks, moves game time on with step
// or runFor, then reads what ran. Fire stores the engine's precise time in firedAt, so a test can
// check both how often it ran and when. OwnerDies repeats one pair of pending calls for several
// ways of destroying their owner, and scheduledCount shows whether entries are left behind. The
// last tests look at the registered methods themselves: a name nobody registered, and a behaviour
// placed in the memory of a destroyed one.
class Gunner : public Behaviour {
public:
    std::vector<double> firedAt;
    void onCreate() override {
        // onCreate runs while the behaviour is being attached, so "Fire" can be invoked as soon as
        // gunner() returns.
        registerMethod("Fire", [this] { firedAt.push_back(engine().preciseTime()); });
    }
};

class DelayedCalls : public CoreFixture {
protected:
    Gunner& gunner() { return engine.createObject("ship").add<Gunner>(); }
};

TEST_F(DelayedCalls, ByNameAndByCallbackRunOnceWhenDue) {
    Gunner& g = gunner();
    g.invoke("Fire", 1.0f);
    int calls = 0;
    g.invoke([&] { ++calls; }, 0.5f);
    EXPECT_TRUE(g.isInvoking("Fire"));
    runFor(0.4f);
    EXPECT_EQ(calls, 0);
    runFor(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(g.firedAt.empty());
    runFor(0.5f);
    ASSERT_EQ(g.firedAt.size(), 1u);
    // A call runs on the first frame at or after its due time, so with 0.1 s frames it may come up
    // to one frame late; the 1e-6 absorbs rounding in the summed frame times.
    EXPECT_GE(g.firedAt[0], 1.0 - 1e-6);
    EXPECT_LT(g.firedAt[0], 1.1 + 1e-6);
    EXPECT_FALSE(g.isInvoking("Fire"));
    runFor(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g.firedAt.size(), 1u);
}

TEST_F(DelayedCalls, CallsDueTogetherRunInTheOrderTheyWereMade) {
    Gunner& g = gunner();
    Strings order;
    // name is captured by value because the calls run long after the loop variable is gone. The
    // call added last has the shortest delay, so due time must count before the order of making.
    for (const char* name : {"a", "b", "c"}) g.invoke([&order, name] { order.push_back(name); }, 0.3f);
    g.invoke([&order] { order.push_back("early"); }, 0.1f);
    runFor(0.5f);
    EXPECT_EQ(order, (Strings{"early", "a", "b", "c"}));
}

TEST_F(DelayedCalls, CancelStopsOnlyThatName) {
    Gunner& g = gunner();
    g.registerMethod("Reload", [] {});
    g.invoke("Fire", 0.5f);
    g.invoke("Fire", 0.7f);
    g.invoke("Reload", 0.5f);
    // One cancel has to remove both pending Fire calls, the one at 0.5 and the one at 0.7.
    g.cancelInvoke("Fire");
    EXPECT_FALSE(g.isInvoking("Fire"));
    EXPECT_TRUE(g.isInvoking("Reload"));
    runFor(1);
    EXPECT_TRUE(g.firedAt.empty());
    EXPECT_EQ(engine.scheduledCount(), 0u);
}

// A call cancelled by another that falls due in the same frame must not run.
TEST_F(DelayedCalls, CancelWorksFromACallDueInTheSameFrame) {
    Gunner& g = gunner();
    // The cancelling call must be made first: calls due together run in the order made, so the
    // other way round Fire would run before it could be cancelled.
    g.invoke([&g] { g.cancelInvoke("Fire"); }, 0.5f);
    g.invoke("Fire", 0.5f);
    runFor(1);
    EXPECT_TRUE(g.firedAt.empty());
}

TEST_F(DelayedCalls, ACallDueNowThatSchedulesAnotherDoesNotRunItInTheSamePass) {
    Gunner& g = gunner();
    int runs = 0;
    // The callback reschedules itself with no delay. If a pass also took up calls added while it
    // runs, the first step would never return.
    std::function<void()> again = [&] {
        ++runs;
        g.invoke(again, 0);
    };
    g.invoke(again, 0);
    step();
    EXPECT_EQ(runs, 1);
    step();
    EXPECT_EQ(runs, 2);
}

struct OwnerDeath {
    const char* name;
    std::function<void(Engine&, Gunner&)> kill;
};

class OwnerDies : public DelayedCalls, public ::testing::WithParamInterface<OwnerDeath> {};

TEST_P(OwnerDies, BeforeTheCallIsDueNothingRuns) {
    Gunner& g = gunner();
    int calls = 0;
    g.invoke("Fire", 0.5f);
    g.invoke([&] { ++calls; }, 0.5f);
    GetParam().kill(engine, g);
    runFor(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.scheduledCount(), 0u);
}

// The delayed case destroys after 0.2 s, which must stay below the 0.5 s of the pending calls or
// they would run first. The last case removes the behaviour alone and leaves its object alive.
INSTANTIATE_TEST_SUITE_P(
    Deaths, OwnerDies,
    ::testing::Values(OwnerDeath{"object_now", [](Engine& e, Gunner& g) { e.destroyImmediate(g.object()); }},
                      OwnerDeath{"object_at_frame_end", [](Engine& e, Gunner& g) { e.destroy(g.object()); }},
                      OwnerDeath{"object_after_delay", [](Engine& e, Gunner& g) { e.destroy(g.object(), 0.2f); }},
                      OwnerDeath{"behaviour", [](Engine& e, Gunner& g) { e.destroy(g); }}),
    test_names::byDescription);

TEST_F(DelayedCalls, AnUnknownMethodNameOnlyLogs) {
    Gunner& g = gunner();
    g.invoke("Sail", 0.1f);
    runFor(0.3f);
    EXPECT_TRUE(engine.log().contains("no method named Sail"));
    EXPECT_FALSE(g.callMethod("Sail"));
    EXPECT_TRUE(g.callMethod("Fire"));
}

// Named methods are kept apart from their behaviour; the memory of one
// destroyed is soon given to the next of its size, which must not inherit them.
class Named : public Behaviour {
public:
    explicit Named(std::string method) : method_(std::move(method)) {}
    void onCreate() override {
        registerMethod(method_, [] {});
    }

private:
    std::string method_;
};

TEST_F(DelayedCalls, ABehaviourInTheMemoryOfADestroyedOneHasNoneOfItsMethods) {
    SceneObject& ship = engine.createObject("ship");
    Named& first = ship.add<Named>("Fire");
    ASSERT_TRUE(first.hasMethod("Fire"));
    const void* memory = &first;
    engine.destroy(first);
    // Destruction is only queued, so a step is needed to free the memory before the second
    // behaviour is made.
    step();
    Named& second = ship.add<Named>("Reload");
    // Without reuse of the same address the checks below would pass without testing anything, so
    // this stops the test.
    ASSERT_EQ(static_cast<const void*>(&second), memory) << "the freed memory was not reused";
    EXPECT_TRUE(second.hasMethod("Reload"));
    EXPECT_FALSE(second.hasMethod("Fire"));
    EXPECT_FALSE(second.callMethod("Fire"));
}

TEST_F(DelayedCalls, NegativeDelaysRunOnTheNextPass) {
    Gunner& g = gunner();
    g.invoke("Fire", -5);
    step();
    EXPECT_EQ(g.firedAt.size(), 1u);
}

}  // namespace
}  // namespace core_test
