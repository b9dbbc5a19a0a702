// Handles turn false once what they name is destroyed, however it goes.
#include <new>

#include "platform/core/core_fixture.h"
#include "support/case_names.h"

namespace core_test {
namespace {

// Takes handles to objects and behaviours, destroys the targets, and checks what the handles
// report. HandleLiveness puts one parent and child, each with a Tagged, through every way of
// destroying listed below; expectState compares four handles with the flags of the case right
// after the call, halfway through a delay if there is one, and at the end. The Handles tests cover
// queued behaviours, empty handles and memory given out again. Tagged has no members because only
// its identity and lifetime matter here.
class Tagged : public Behaviour {};

// A parent with a child and a behaviour on each; one way of destroying.
struct DestructionCase {
    const char* name;
    std::function<void(Engine&, SceneObject& parent, SceneObject& child)> destroy;
    bool goneAtOnce;    // handles false right after the call
    // Zero means that a single step is enough.
    float secondsToGo;  // game time after which everything named is gone
    // The child's behaviour has no flag of its own, as it goes exactly when the child does. The
    // parent's needs one, because it can be destroyed while the parent stays.
    bool parentGoes, childGoes, parentBehaviourGoes;
};

class HandleLiveness : public CoreFixture, public ::testing::WithParamInterface<DestructionCase> {
protected:
    // The scene has to be registered before it can be loaded. Its builder makes nothing, so the
    // test's own objects are the only ones there, and the scene load cases can load the same name
    // again to replace them.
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
    // A handle must be false only if its target is due to go and the moment has come. For
    // child_alone all four hold at once; after the step childRef and childTag are false while both
    // parent handles stay true.
    auto expectState = [&](bool gone, const char* when) {
        EXPECT_EQ(!parentRef, gone && c.parentGoes) << when;
        EXPECT_EQ(!childRef, gone && c.childGoes) << when;
        EXPECT_EQ(!parentTag, gone && c.parentBehaviourGoes) << when;
        EXPECT_EQ(!childTag, gone && c.childGoes) << when;
    };
    expectState(c.goneAtOnce, "at once");
    if (c.secondsToGo > 0) {
        // For the delayed case this is 0.5 s of the 1.0 s, when everything must still be alive;
        // the second half reaches the full delay.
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

// Only the immediate destruction and the immediate scene load turn handles false before a step.
// The queued forms, scene_load among them, leave them true until the frame has run.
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
        DestructionCase{"behaviour_alone", [](Engine& e, SceneObject& p, SceneObject&) { e.destroy(*p.get<Tagged>()); },
                        false, 0, false, false, true},
        DestructionCase{"scene_load", [](Engine& e, SceneObject&, SceneObject&) { e.loadScene("harbour"); }, false, 0,
                        true, true, true},
        DestructionCase{"scene_load_now", [](Engine& e, SceneObject&, SceneObject&) { e.loadSceneNow("harbour"); },
                        true, 0, true, true, true}),
    test_names::byDescription);

class Handles : public CoreFixture {};

TEST_F(Handles, AQueuedBehaviourIsHiddenFromLookUpsAtOnce) {
    SceneObject& o = engine.createObject("o");
    Tagged& t = o.add<Tagged>();
    engine.destroy(t);
    EXPECT_EQ(o.get<Tagged>(), nullptr);
    EXPECT_TRUE(Handle<Tagged>(&t)) << "but alive until the end of the frame";
}

TEST_F(Handles, ReusedMemoryNeverRevivesAnOldHandle) {
    SceneObject& first = engine.createObject("first");
    Tagged& firstTag = first.add<Tagged>();
    // Plain addresses are kept for comparison only; they are not dereferenced once the object is
    // gone.
    const SceneObject* oldAt = &first;
    const Behaviour* oldTagAt = &firstTag;
    const ObjectRef old(&first);
    const Handle<Tagged> oldTag(&firstTag);
    engine.destroyImmediate(first);
    step();  // frees the memory
    std::vector<ObjectRef> fresh;
    std::vector<Handle<Tagged>> freshTags;
    bool objectReused = false, tagReused = false;
    // The new objects all stay alive, so each takes a different block, and the old object's and
    // the old behaviour's may come back in different rounds.
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = engine.createObject("new");
        Tagged& t = o.add<Tagged>();
        objectReused = objectReused || &o == oldAt;
        tagReused = tagReused || &t == oldTagAt;
        fresh.emplace_back(&o);
        freshTags.emplace_back(&t);
    }
    // The old handles would be false anyway if their memory were still unused, so both addresses
    // must have come back for the test to mean anything.
    ASSERT_TRUE(objectReused && tagReused) << "the case needs the old memory handed out again";
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldTag);
    for (const ObjectRef& h : fresh) EXPECT_TRUE(h);
    for (const Handle<Tagged>& h : freshTags) EXPECT_TRUE(h);
    // One of the fresh handles has the very address the old one was made with, so comparing stored
    // addresses alone would fail here.
    for (const ObjectRef& h : fresh) EXPECT_FALSE(old == h);
}

TEST_F(Handles, AnEmptyHandleIsFalse) {
    const ObjectRef none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_FALSE(ObjectRef(nullptr));
}

// A handle reads the life count kept just before its target in entity
// memory; anything made elsewhere would have it read stray bytes.
TEST(HandleTargets, AnEntityMadeOutsideEntityMemoryStopsTheProgram) {
    // The statement runs in a child process, so its abort does not end the test run, and the text
    // is matched against what it prints. The object sits 64 bytes into the buffer, so a read just
    // before it still falls inside the array. The global placement form is used to bypass the
    // entity allocation.
    EXPECT_DEATH(
        {
            alignas(Tagged) unsigned char elsewhere[sizeof(Tagged) + 64];
            ::new (static_cast<void*>(elsewhere + 64)) Tagged;
        },
        "must be made with new");
}

}  // namespace
}  // namespace core_test
