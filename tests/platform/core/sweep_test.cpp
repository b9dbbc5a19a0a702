// The end-of-frame sweep frees exactly what was torn down: memory goes at the
// end of the frame (never while a call may still use it), the scene's list
// keeps the survivors in creation order, and a behaviour removed from a live
// object leaves that object's list.
#include "platform/core/core_fixture.h"

namespace core_test {
namespace {

class Counted : public Behaviour {
public:
    explicit Counted(int& freed) : freed_(&freed) {}
    ~Counted() override { ++*freed_; }

private:
    int* freed_;
};

class Sweep : public CoreFixture {
protected:
    std::vector<std::string> sceneNames() {
        std::vector<std::string> out;
        for (const auto& o : engine.activeScene().objects()) out.push_back(o->name());
        return out;
    }
    int freed = 0;
};

TEST_F(Sweep, FreesAtTheEndOfTheFrameWhateverTheWayOfDestruction) {
    SceneObject& a = engine.createObject("a");
    a.add<Counted>(freed);
    SceneObject& b = engine.createObject("b");
    b.add<Counted>(freed);
    SceneObject& c = engine.createObject("c");
    Counted& onC = c.add<Counted>(freed);
    SceneObject& killer = engine.createObject("killer");
    Recorder& r = recorder(killer, "killer");
    r.onFrameDo = [&](Recorder&) {
        engine.destroy(a);
        engine.destroyImmediate(b);
        engine.destroy(onC);
        EXPECT_EQ(freed, 0);  // handles are false, memory still there
        r.onFrameDo = nullptr;
    };
    step();
    EXPECT_EQ(freed, 3);
    EXPECT_TRUE(c.alive());
    EXPECT_TRUE(c.behaviours().empty());
    EXPECT_EQ(sceneNames(), (std::vector<std::string>{"c", "killer"}));
}

TEST_F(Sweep, ManyRoundsKeepTheSurvivorsInCreationOrder) {
    std::vector<std::string> want;
    std::vector<ObjectRef> made;
    for (int i = 0; i < 600; ++i) {
        SceneObject& o = engine.createObject("o" + std::to_string(i));
        o.add<Counted>(freed);
        engine.createObject("child", &o).add<Counted>(freed);
        made.emplace_back(&o);
    }
    int expectedFreed = 0;
    for (int round = 0; round < 6; ++round) {
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i] && (i * 7 + round) % 11 == 0) {
                engine.destroy(*made[i]);
                expectedFreed += 2;
            }
        step();
        EXPECT_EQ(freed, expectedFreed);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        if (made[i]) {
            want.push_back("o" + std::to_string(i));
            want.push_back("child");
        }
    ASSERT_EQ(want.size(), 2 * (600 - 6 * 600 / 11 - 1));  // five of every eleven survive
    EXPECT_EQ(sceneNames(), want);
    EXPECT_EQ(engine.activeScene().liveObjectCount(), want.size());
}

}  // namespace
}  // namespace core_test
