// Look-ups go through lists kept by name and by tag. Whatever happens to the
// objects (renamed, retagged, switched off, destroyed, moved to the surviving
// scene, scenes loaded), the answers must be those of a plain scan over both
// scenes, and the lists must not grow with objects long gone.
#include <random>

#include "platform/core/core_fixture.h"

namespace core_test {
namespace {

// Makes random changes to objects in both scenes and after each one compares find, findWithTag and
// findAllWithTag with a plain scan of the scenes' object lists. The scan is the reference for
// order as well as content: the loaded scene comes first, then the kept one, each in the order of
// its objects(). The generator has a fixed seed, so the op number in a failure message can be
// reached again. A second test creates and destroys many objects and checks that the index does
// not keep their entries.
const char* const kNames[] = {"ship", "bot", "Canvas", "GameManager", "shell"};
// The picks below use the literal sizes 5 and 4, which must follow any change to these two lists.
// With so few values many objects share one, which puts the order of matches to the test.
const char* const kTags[] = {"Untagged", "Player", "Respawn", "Pivot"};

class LookupIndex : public CoreFixture {
protected:
    // What a scan over the loaded scene, then the surviving one, finds.
    std::vector<const Scene*> scenes() { return {&engine.activeScene(), &engine.keptScene()}; }
    std::vector<SceneObject*> scan(const std::function<bool(const SceneObject&)>& match) {
        std::vector<SceneObject*> out;
        for (const Scene* scene : scenes())
            for (const auto& o : scene->objects())
                if (o->alive() && o->activeInHierarchy() && match(*o)) out.push_back(o.get());
        return out;
    }
    // An empty scan gives null, just as find does when nothing matches.
    static SceneObject* first(const std::vector<SceneObject*>& v) { return v.empty() ? nullptr : v.front(); }

    void expectSameAsScan(int op) {
        for (const char* name : kNames)
            ASSERT_EQ(engine.find(name), first(scan([&](const SceneObject& o) { return o.name() == name; })))
                << "name " << name << " after op " << op;
        for (const char* tag : kTags) {
            const auto want = scan([&](const SceneObject& o) { return o.tag() == tag; });
            // Comparing whole vectors also catches a wrong order or an object listed twice.
            ASSERT_EQ(engine.findAllWithTag(tag), want) << "tag " << tag << " after op " << op;
            ASSERT_EQ(engine.findWithTag(tag), first(want)) << "tag " << tag << " after op " << op;
        }
    }

    // The scan yields active objects only, so the inactive ones are added after it; otherwise an
    // object once switched off could never be picked to be switched on again.
    SceneObject* anyLive(std::mt19937& rng) {
        std::vector<SceneObject*> all = scan([](const SceneObject&) { return true; });
        for (const Scene* scene : scenes())
            for (const auto& o : scene->objects())
                if (o->alive() && !o->activeInHierarchy()) all.push_back(o.get());
        if (all.empty()) return nullptr;
        return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
    }
};

TEST_F(LookupIndex, AnswersAsAScanDoesThroughEveryKindOfChange) {
    engine.scenes().add("next", [](Engine& e) { e.createObject("Canvas").setTag("Player"); });
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int op = 0; op < 4000; ++op) {
        SceneObject* o = anyLive(rng);
        // With nothing alive only creation is possible, as the cases from 2 on dereference o.
        switch (o ? pick(10) : 0) {
            case 0:
            case 1: {
                SceneObject* parent = o && pick(3) == 0 ? o : nullptr;
                engine.createObject(kNames[pick(5)], parent).setTag(kTags[pick(4)]);
                break;
            }
            case 2:
                o->setName(kNames[pick(5)]);
                break;
            case 3:
                o->setTag(kTags[pick(4)]);
                break;
            case 4:
                o->setActive(!o->activeSelf());
                break;
            case 5:
                // Only queued: the object stays alive and must still be found until a later step
                // sweeps it, while the next case makes it vanish at once.
                engine.destroy(*o);
                break;
            case 6:
                engine.destroyImmediate(*o);
                break;
            case 7:
                engine.keepAcrossLoads(*o);
                break;
            case 8:
                engine.step(Engine::kFixedStep);
                break;
            case 9:
                // With a live object at hand, one op in 200 loads a scene (1/10 times 1/20), about
                // 20 times in the run. Otherwise a picked child is moved to the root.
                if (pick(20) == 0) engine.loadSceneNow("next");
                else if (o->parent()) o->setParent(nullptr);
                break;
        }
        expectSameAsScan(op);
    }
}

TEST_F(LookupIndex, ListsStayInProportionToTheLiveObjects) {
    for (int frame = 0; frame < 2000; ++frame) {
        for (int i = 0; i < 20; ++i) {
            SceneObject& shell = engine.createObject("shell");
            shell.setTag("Bullet");
            engine.destroy(shell);
        }
        engine.createObject("ship " + std::to_string(frame));  // a name never seen again once gone
        // The previous ship is looked up by name, so this also needs the index to be right on
        // every frame. Frame 0 has no predecessor; at the end only "ship 1999" is left.
        if (frame > 0) engine.destroy(*engine.find("ship " + std::to_string(frame - 1)));
        step();
    }
    // Each frame makes 21 objects with a name and a tag entry each, so 42 entries, times 2000
    // frames.
    EXPECT_LT(engine.lookupEntryCount(), 4000u);  // 84,000 entries were made in all
    EXPECT_EQ(engine.activeScene().liveObjectCount(), 1u);
}

}  // namespace
}  // namespace core_test
