// Handles turn false once what they name is destroyed, however it goes.
#include "platform/core/core_fixture.h"

namespace core_test {
namespace {

class Tagged : public Behaviour {};

// A parent with a child and a behaviour on each; one way of destroying.
struct DestructionCase {
    const char* name;
    std::function<void(Engine&, SceneObject& parent, SceneObject& child)> destroy;
    bool goneAtOnce;        // handles false right after the call
    float secondsToGo;      // game time after which everything named is gone
    bool parentGoes, childGoes, parentBehaviourGoes;
};

class HandleLiveness : public CoreFixture, public ::testing::WithParamInterface<DestructionCase> {
protected:
    void SetUp() override {
        engine.scenes().add("harbour", [](Engine&) {});
        engine.loadSceneNow("harbour");
    }
};

TEST_P(HandleLiveness, TurnsFalseWhenItsTargetGoes) {
    const DestructionCase& c = GetParam();
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent);
    const ObjectRef parentRef(&parent), childRef(&child);
    const Handle<Tagged> parentTag(&parent.add<Tagged>()), childTag(&child.add<Tagged>());
    step();

    c.destroy(engine, parent, child);
    auto expectState = [&](bool gone, const char* when) {
        EXPECT_EQ(!parentRef, gone && c.parentGoes) << when;
        EXPECT_EQ(!childRef, gone && c.childGoes) << when;
        EXPECT_EQ(!parentTag, gone && c.parentBehaviourGoes) << when;
        EXPECT_EQ(!childTag, gone && c.childGoes) << when;
    };
    expectState(c.goneAtOnce, "at once");
    if (c.secondsToGo > 0) {
        runFor(c.secondsToGo * 0.5f);
        expectState(false, "before the delay");
        runFor(c.secondsToGo * 0.5f);
    } else {
        step();
    }
    expectState(true, "afterwards");
    if (c.parentGoes) {
        EXPECT_EQ(parentRef.get(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HandleLiveness,
    ::testing::Values(
        DestructionCase{"end_of_frame", [](Engine& e, SceneObject& p, SceneObject&) { e.destroy(p); }, false, 0, true,
                        true, true},
        DestructionCase{"delayed", [](Engine& e, SceneObject& p, SceneObject&) { e.destroy(p, 1.0f); }, false, 1.0f,
                        true, true, true},
        DestructionCase{"immediate", [](Engine& e, SceneObject& p, SceneObject&) { e.destroyImmediate(p); }, true, 0,
                        true, true, true},
        DestructionCase{"child_alone", [](Engine& e, SceneObject&, SceneObject& c) { e.destroy(c); }, false, 0, false,
                        true, false},
        DestructionCase{"behaviour_alone",
                        [](Engine& e, SceneObject& p, SceneObject&) { e.destroy(*p.get<Tagged>()); }, false, 0, false,
                        false, true},
        DestructionCase{"scene_load",
                        [](Engine& e, SceneObject&, SceneObject&) { e.loadScene("harbour"); }, false, 0, true, true,
                        true},
        DestructionCase{"scene_load_now",
                        [](Engine& e, SceneObject&, SceneObject&) { e.loadSceneNow("harbour"); }, true, 0, true,
                        true, true}),
    [](const auto& param) { return std::string(param.param.name); });

class Handles : public CoreFixture {};

TEST_F(Handles, AQueuedBehaviourIsHiddenFromLookUpsAtOnce) {
    SceneObject& o = engine.createObject("o");
    Tagged& t = o.add<Tagged>();
    engine.destroy(t);
    EXPECT_EQ(o.get<Tagged>(), nullptr);
    EXPECT_TRUE(Handle<Tagged>(&t)) << "but alive until the end of the frame";
}

TEST_F(Handles, AReusedSlotNeverRevivesAnOldHandle) {
    SceneObject& first = engine.createObject("first");
    const ObjectRef old(&first);
    engine.destroyImmediate(first);
    step();  // frees the slot
    std::vector<ObjectRef> fresh;
    for (int i = 0; i < 8; ++i) fresh.emplace_back(&engine.createObject("new"));
    EXPECT_FALSE(old);
    for (const ObjectRef& h : fresh) EXPECT_TRUE(h);
    EXPECT_FALSE(old == fresh[0]);
}

TEST_F(Handles, AnEmptyHandleIsFalse) {
    const ObjectRef none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_FALSE(ObjectRef(nullptr));
}

// Lookups do not check the index: every id must name a slot the registry
// has, and the null id must find nothing, whatever was added and removed.
TEST(HandleRegistryIds, TheNullIdFindsNothingAndRemovedIdsStayGone) {
    HandleRegistry registry;
    int a = 0, b = 0;
    EXPECT_EQ(registry.lookup({}), nullptr);
    const HandleRegistry::Id ida = registry.add(&a);
    const HandleRegistry::Id idb = registry.add(&b);
    EXPECT_NE(ida.index, 0u);
    EXPECT_EQ(registry.lookup(ida), &a);
    registry.remove(ida);
    registry.remove(ida);  // twice: nothing more happens
    registry.remove({});
    EXPECT_EQ(registry.lookup(ida), nullptr);
    EXPECT_EQ(registry.lookup({}), nullptr);
    const HandleRegistry::Id again = registry.add(&a);
    EXPECT_EQ(again.index, ida.index) << "the freed slot is reused";
    EXPECT_EQ(registry.lookup(ida), nullptr) << "under a new generation";
    EXPECT_EQ(registry.lookup(again), &a);
    EXPECT_EQ(registry.lookup(idb), &b);
}

}  // namespace
}  // namespace core_test
