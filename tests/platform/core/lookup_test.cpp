// Look-ups by name and by tag see only active objects that are not destroyed.
#include "platform/core/core_fixture.h"
#include "support/case_names.h"

namespace core_test {
namespace {

// Creates tagged objects, hides or destroys some, and checks which of them find, findWithTag and
// findAllWithTag still return. HiddenFromLookups applies each way of hiding to a ship under a
// fleet and looks twice: right after the call and again after one step. The Lookups tests then fix
// which match wins when several fit, and that hiding by deactivation can be undone.
class Lookups : public CoreFixture {
protected:
    SceneObject& tagged(const std::string& name, const std::string& tag, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        o.setTag(tag);
        return o;
    }
};

// One way an object stops being found, and whether it is still found meanwhile.
struct HideCase {
    const char* name;
    std::function<void(Engine&, SceneObject& fleet, SceneObject& ship)> hide;
    // True only for destruction at the end of the frame, where the object stays alive until the
    // sweep.
    bool foundUntilFrameEnd;
};

class HiddenFromLookups : public Lookups, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HiddenFromLookups, ByNameAndByTag) {
    SceneObject& fleet = tagged("fleet", "Untagged");
    tagged("ship", "Player", &fleet);
    // Reached through its parent, so the setup does not depend on the look-ups being tested.
    SceneObject& ship = *fleet.findChild("ship");
    GetParam().hide(engine, fleet, ship);
    EXPECT_EQ(engine.find("ship") != nullptr, GetParam().foundUntilFrameEnd);
    EXPECT_EQ(engine.findWithTag("Player") != nullptr, GetParam().foundUntilFrameEnd);
    // By now the object must be hidden in every case, whether it was freed or merely switched off.
    step();
    EXPECT_EQ(engine.find("ship"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_TRUE(engine.findAllWithTag("Player").empty());
}

// The two parent cases touch only the fleet; the ship has to disappear because both inactivity and
// destruction reach down to children.
INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenFromLookups,
    ::testing::Values(
        HideCase{"inactive", [](Engine&, SceneObject&, SceneObject& s) { s.setActive(false); }, false},
        HideCase{"parent_inactive", [](Engine&, SceneObject& f, SceneObject&) { f.setActive(false); }, false},
        HideCase{"destroyed_now", [](Engine& e, SceneObject&, SceneObject& s) { e.destroyImmediate(s); }, false},
        HideCase{"destroyed_at_frame_end", [](Engine& e, SceneObject&, SceneObject& s) { e.destroy(s); }, true},
        HideCase{"parent_destroyed_now", [](Engine& e, SceneObject& f, SceneObject&) { e.destroyImmediate(f); },
                 false}),
    test_names::byDescription);

TEST_F(Lookups, FindTheFirstActiveMatchInCreationOrderAcrossBothScenes) {
    engine.scenes().add("1", [](Engine&) {});
    SceneObject& kept = tagged("AdsManager", "Player");
    // The kept object is made before the bots but moves to the surviving scene, so it must come
    // last in the tag results: the order of scenes counts before the order of creation.
    engine.keepAcrossLoads(kept);
    engine.loadSceneNow("1");
    // The first bot made is switched off, so find has to pass over it and return the second.
    SceneObject& hidden = tagged("bot", "Player");
    hidden.setActive(false);
    SceneObject& bot1 = tagged("bot", "Player");
    SceneObject& bot2 = tagged("bot", "Player");
    EXPECT_EQ(engine.find("bot"), &bot1);
    EXPECT_EQ(engine.findWithTag("Player"), &bot1) << "the loaded scene first";
    EXPECT_EQ(engine.findAllWithTag("Player"), (std::vector<SceneObject*>{&bot1, &bot2, &kept}));
    EXPECT_EQ(engine.find("AdsManager"), &kept);
    EXPECT_EQ(engine.find("nobody"), nullptr);
    EXPECT_TRUE(bot2.compareTag("Player"));
    EXPECT_EQ(tagged("plain", "").tag(), "");
    EXPECT_EQ(engine.createObject("fresh").tag(), "Untagged");
}

TEST_F(Lookups, ReactivatingMakesAnObjectFindableAgain) {
    SceneObject& ship = tagged("ship", "Player");
    ship.setActive(false);
    // Checking the miss in between shows that the object really left the look-ups before it came
    // back.
    EXPECT_EQ(engine.find("ship"), nullptr);
    ship.setActive(true);
    EXPECT_EQ(engine.find("ship"), &ship);
}

}  // namespace
}  // namespace core_test
