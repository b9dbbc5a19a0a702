// Trigger contacts: who is told, how often, and what a handler may do.
#include <algorithm>

#include "platform/physics/physics_fixture.h"
#include "support/case_names.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

// A log line reads receiver<-other, so one new contact gives two lines, one for each side.
// takeLog() also empties the log, which is why each check sees only what was told since the
// previous one.
class Contacts : public PhysicsFixture {};

TEST_F(Contacts, EnterReachesBothSidesOnceWhileOverlapping) {
    SceneObject& ship = sphere("ship", {0, 0, 0}, 2, true);
    SceneObject& shell = sphere("shell", {10, 0, 0}, 0.5f, false);
    step();
    EXPECT_TRUE(takeLog().empty()) << "apart: nothing";

    // The radii add up to 2.5, so a distance of 2.2 overlaps. The loop below then brings the shell
    // in to 1.2 in five moves of 0.2 without ever parting the pair.
    shell.setPosition({2.2f, 0, 0});
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-shell", "shell<-ship"}));

    for (int i = 0; i < 5; ++i) {
        shell.translateWorld({-0.2f, 0, 0});  // still inside
        step();
    }
    EXPECT_TRUE(takeLog().empty()) << "no repeat while the overlap lasts";

    shell.setPosition({20, 0, 0});
    step();
    EXPECT_TRUE(takeLog().empty()) << "leaving tells nobody";
    shell.setPosition({0, 1, 0});
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-shell", "shell<-ship"})) << "re-entering is new";
    (void)ship;
}

// The rocks overlap but neither is a trigger, and the twin's two triggers overlap but share one
// object. The twin stands 30 away so that it cannot form a valid pair with a rock and hide either
// rule.
TEST_F(Contacts, OnlyPairsWithATriggerAndOnDifferentObjectsCount) {
    sphere("rockA", {0, 0, 0}, 1, false);
    sphere("rockB", {0.5f, 0, 0}, 1, false);
    SceneObject& twin = sphere("twin", {30, 0, 0}, 1, true);
    auto& second = twin.add<SphereCollider>();  // a second trigger on the same object
    second.radius = 2;
    second.isTrigger = true;
    step();
    EXPECT_TRUE(takeLog().empty());
}

// The sphere d reaches up to z = 8.7, past the turned box's corner at 8.586 but short of the face
// at z = 9 that an unturned box would have. The contact between c and d therefore depends on the
// rotation being applied.
TEST_F(Contacts, TouchingCountsAndATriggerMeetsBoxesAndTriggers) {
    sphere("a", {0, 0, 0}, 1, true);
    sphere("b", {2, 0, 0}, 1, true);             // exactly touching
    box("c", {0, 0, 10}, {2, 2, 2}, 45, false);  // corner of a turned box reaches z = 10 - 1.414
    sphere("d", {0, 0, 8.2f}, 0.5f, true);
    step();
    Strings got = takeLog();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Strings{"a<-b", "b<-a", "c<-d", "d<-c"}));
}

// Layers set apart are never paired, trigger with trigger or with a solid,
// in either order of the two; every other pair still is, queries see every
// body, and setting the layers together again pairs them from the next pass.
TEST_F(Contacts, LayersSetApartAreNeverToldOfEachOther) {
    constexpr int kShips = 8, kShells = 9, kLand = 10;
    world.setLayersMeet(kShips, kShips, false);
    // Set as land with ships but read back below as ships with land, so the setting has to be
    // symmetric.
    world.setLayersMeet(kLand, kShips, false);
    EXPECT_FALSE(world.layersMeet(kShips, kLand));
    EXPECT_TRUE(world.layersMeet(kShips, kShells));
    EXPECT_TRUE(world.layersMeet(kShips, 40)) << "a layer outside 0 to 31 meets everything";
    struct Body {
        const char* name;
        Vec3 at;
        bool trigger;
        int layer;
    };
    // The centres are at most 2 apart and the radii add up to 3, so all ten pairs overlap. Three
    // are set apart (ship-other, ship-island and other-island), which leaves seven pairs and
    // fourteen log lines.
    const Body bodies[] = {
        {"ship", {0, 0, 0}, true, kShips},    {"other", {1, 0, 0}, true, kShips}, {"shell", {0, 0, 1}, true, kShells},
        {"island", {-1, 0, 0}, false, kLand}, {"barrel", {0, 0, -1}, true, 0},
    };
    for (const Body& b : bodies) sphere(b.name, b.at, 1.5f, b.trigger).setLayer(b.layer);
    step();
    // Sorted because only the set of contacts matters here; DeliveryFollowsRegistrationOrder
    // checks the order.
    Strings got = takeLog();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Strings{"barrel<-island", "barrel<-other", "barrel<-shell", "barrel<-ship", "island<-barrel",
                            "island<-shell", "other<-barrel", "other<-shell", "shell<-barrel", "shell<-island",
                            "shell<-other", "shell<-ship", "ship<-barrel", "ship<-shell"}));
    std::vector<Collider*> seen;
    world.overlapSphere({0, 0, 0}, 0.1f, kAllLayers, seen);
    EXPECT_EQ(seen.size(), 5u) << "queries go by their own masks";

    // Nothing has moved since the last pass, yet the island's overlaps with ship and other must
    // now count as new. Ship and other stay silent towards each other because their own layer is
    // still set apart from itself.
    world.setLayersMeet(kShips, kLand, true);
    step();
    got = takeLog();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Strings{"island<-other", "island<-ship", "other<-island", "ship<-island"}));
}

TEST_F(Contacts, DisablingAndReEnablingAColliderEntersAgain) {
    sphere("ship", {0, 0, 0}, 2, true);
    SceneObject& barrel = sphere("barrel", {1, 0, 0}, 0.5f, false);
    step();
    EXPECT_EQ(takeLog().size(), 2u);

    barrel.get<SphereCollider>()->setEnabled(false);
    // The step in between lets a pass run without the barrel, which ends the old contact. After
    // that the same overlap at the same place is told as a new one, and setActive on the whole
    // object below has to behave alike.
    step();
    EXPECT_EQ(world.colliderCount(), 1u);
    barrel.get<SphereCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-barrel", "barrel<-ship"}));

    barrel.setActive(false);
    step();
    EXPECT_EQ(world.colliderCount(), 1u);
    barrel.setActive(true);
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-barrel", "barrel<-ship"}));
}

// Pairs come sorted by their earlier registered collider, then by the later one, and within a pair
// the earlier one is told first. The handler tests below rely on this order to know which contacts
// are still to come when a handler runs.
TEST_F(Contacts, DeliveryFollowsRegistrationOrder) {
    sphere("island", {0, 0, 0}, 3, true);
    sphere("s1", {0.4f, 0, 0}, 0.5f, true);
    sphere("s2", {-0.4f, 0, 0}, 0.5f, true);
    step();
    EXPECT_EQ(takeLog(), (Strings{"island<-s1", "s1<-island", "island<-s2", "s2<-island", "s1<-s2", "s2<-s1"}));
}

// Nothing moves here: only the colliders' own values and a parent's scale change.
TEST_F(Contacts, ACollidersChangedValuesCountWhileItsObjectStandsStill) {
    SceneObject& buoy = sphere("buoy", {0, 0, 0}, 1, true);
    box("rock", {6, 0, 0}, {2, 2, 2}, 0, false);
    auto& ball = *buoy.get<SphereCollider>();
    step();
    ASSERT_TRUE(takeLog().empty());

    ball.radius = 5.5f;  // past the rock's face at x = 5
    step();
    EXPECT_EQ(takeLog(), (Strings{"buoy<-rock", "rock<-buoy"})) << "grown";
    // Shrinking back needs a pass of its own to end the contact. If the radius and the offset
    // changed before the same step, the overlap would never be seen to stop and no second enter
    // would be told.
    ball.radius = 1;
    step();
    ball.center = {4.5f, 0, 0};  // offset past the face by half its radius
    step();
    EXPECT_EQ(takeLog(), (Strings{"buoy<-rock", "rock<-buoy"})) << "shrunk, then offset";

    ball.center = {};
    step();
    // A scale of 6 on x alone takes the radius from 1 to 6, past the rock's face at x = 5.
    buoy.setLocalScale({6, 1, 1});  // the largest axis scales the radius
    step();
    EXPECT_EQ(takeLog(), (Strings{"buoy<-rock", "rock<-buoy"})) << "scaled";
}

// A body that rests for a while and moves again is seen where it went.
TEST_F(Contacts, ABodyThatStopsAndMovesAgainIsSeenWhereItWent) {
    SceneObject& ship = sphere("ship", {0, 0, 0}, 1, true);
    sphere("buoy", {30, 0, 0}, 1, false);
    for (int i = 0; i < 5; ++i) step();
    ship.setPosition({29, 0, 0});
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-buoy", "buoy<-ship"}));
    // These passes rest in contact with the buoy. The log is not emptied until the end, so a
    // repeated notification from here would show up in the last check as well.
    for (int i = 0; i < 5; ++i) step();
    ship.setPosition({0, 0, 0});
    step();
    ship.setPosition({31, 0, 0});
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-buoy", "buoy<-ship"})) << "left, rested, came back";
}

// A ship long in open water meets an island it creeps up on, one that
// drifts onto it, and one that grows round it, at the first pass they touch.
TEST_F(Contacts, AShipLongInOpenWaterMeetsTheIslandThatComes) {
    SceneObject& ship = sphere("ship", {0, 0, 0}, 1, true);
    SceneObject& rock = box("rock", {20, 0, 0}, {2, 2, 2}, 0, false);
    for (int i = 0; i < 5; ++i) step();
    int passes = 0;
    // Reading the log in the condition empties it, so the notification that ends the loop is
    // consumed here. The ship touches at x = 18, its radius of 1 short of the face at 19, after
    // about 360 moves of 0.05; the limit of 400 only stops a contact that never comes.
    while (takeLog().empty() && passes < 400) {
        ship.translateWorld({0.05f, 0, 0});
        step();
        ++passes;
    }
    // The tolerance is one move of 0.05 plus a little rounding, so a contact found a pass late
    // fails.
    EXPECT_NEAR(ship.position().x, 18.0f, 0.051f) << "met at the rock's face";

    ship.setPosition({0, 0, 0});
    for (int i = 0; i < 5; ++i) step();
    ASSERT_TRUE(takeLog().empty());
    // The rock's near face is now at x = 0.8, inside the ship's radius of 1. Only the rock has
    // moved, so the resting ship has to be found from the other side.
    rock.setPosition({1.8f, 0, 0});
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-rock", "rock<-ship"})) << "drifted onto it";

    rock.setPosition({30, 0, 0});
    for (int i = 0; i < 5; ++i) step();
    ASSERT_TRUE(takeLog().empty());
    // The box is centred on x = 30, so a width of 60 brings its near face to x = 0, where the ship
    // rests. Neither object changes position.
    rock.get<BoxCollider>()->size = {60, 2, 2};
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-rock", "rock<-ship"})) << "grew round it";
}

TEST_F(Contacts, ChildCollidersFollowTheirParentsPose) {
    SceneObject& hull = engine.createObject("hull");
    SceneObject& bow = engine.createObject("bow", &hull);
    bow.setLocalPosition({0, 0, 5});
    auto& c = bow.add<SphereCollider>();
    c.isTrigger = true;
    bow.add<ContactLog>().log = &log;
    sphere("buoy", {5, 0, 0}, 0.5f, false);
    step();
    EXPECT_TRUE(takeLog().empty());
    // Only the parent turns. The bow's local position stays (0, 0, 5), but its world position
    // becomes (5, 0, 0), exactly where the buoy is.
    hull.setEulerAngles({0, 90, 0});  // the bow now points along +x
    step();
    EXPECT_EQ(takeLog(), (Strings{"bow<-buoy", "buoy<-bow"}));
}

TEST(ContactsWithoutWorld, CollidersDoNothingAndAWorldMadeLaterAdoptsThem) {
    Engine engine;
    SceneObject& a = engine.createObject("a");
    a.add<SphereCollider>().isTrigger = true;
    auto& logA = a.add<ContactLog>();
    SceneObject& b = engine.createObject("b");
    b.add<SphereCollider>();
    b.setActive(false);
    engine.step(Engine::kFixedStep);  // no world: no contacts, no crash
    EXPECT_EQ(logA.enters, 0);

    {
        // Making the world registers it as the engine's service and takes in the colliders that
        // already exist and are active. It is scoped so that it ends before the engine and its
        // objects do.
        PhysicsWorld world(engine);
        EXPECT_EQ(world.colliderCount(), 1u) << "only the active collider joins";
        b.setActive(true);
        engine.step(Engine::kFixedStep);
        EXPECT_EQ(logA.enters, 1);
    }
    // The world's end has to clear both links, the engine's service entry and each collider's
    // registration. Otherwise the deactivation below would reach into a destroyed world.
    EXPECT_EQ(engine.service<PhysicsWorld>(), nullptr);
    EXPECT_FALSE(a.get<SphereCollider>()->registered());
    b.setActive(false);  // leaving a world that is gone is harmless
    engine.step(Engine::kFixedStep);
}

// What a handler does to the pair it is told about, and what must follow.
struct HandlerCase {
    const char* name;
    std::function<void(Engine&, SceneObject& self, SceneObject& other)> act;
    bool shipAlive, shellAlive;  // handles after the frame
    // Listed in delivery order, without the lines between ship and island, which the test removes
    // before comparing.
    Strings told;                // notifications delivered
};

class ContactHandlers : public PhysicsFixture, public ::testing::WithParamInterface<HandlerCase> {};

// The ship is registered first and so is told of the shell before the shell hears of the ship or
// the island. Whatever the ship's handler does then decides which of the later notifications may
// still arrive.
TEST_P(ContactHandlers, DestroyingInsideTheNotificationIsSafe) {
    const HandlerCase& c = GetParam();
    SceneObject& ship = sphere("ship", {0, 0, 0}, 2, true);
    SceneObject& shell = sphere("shell", {1, 0, 0}, 0.3f, true);
    sphere("island", {1.5f, 0, 0}, 1, true);  // the shell touches it in the same pass
    // Only the ship reacts, and only to the shell, so the action runs for one known notification
    // and not for the contact with the island.
    ship.get<ContactLog>()->react = [&](ContactLog&, SceneObject& other) {
        if (&other == &shell) c.act(engine, ship, shell);
    };
    // These handles turn false once their object is destroyed, so they can be tested after the
    // step, when the references ship and shell may dangle.
    const ObjectRef shipRef(&ship), shellRef(&shell);
    step();
    EXPECT_EQ(static_cast<bool>(shipRef), c.shipAlive);
    EXPECT_EQ(static_cast<bool>(shellRef), c.shellAlive);
    Strings got = takeLog();
    // Only the contacts with the island beyond ship-shell depend on nothing here.
    got.erase(std::remove_if(got.begin(), got.end(),
                             [](const std::string& s) { return s == "ship<-island" || s == "island<-ship"; }),
              got.end());
    // An object passed to destroy() lives until the end of the frame but drops out of contacts at
    // once, just as with destroyImmediate. A collider destroyed on its own at frame end still
    // takes part for the rest of the pass, and so does an object with a delayed destroy.
    EXPECT_EQ(got, c.told);
    step();
    step();
    EXPECT_TRUE(takeLog().empty()) << "nothing is told twice";
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ContactHandlers,
    ::testing::Values(HandlerCase{"nothing",
                                  [](Engine&, SceneObject&, SceneObject&) {},
                                  true,
                                  true,
                                  {"ship<-shell", "shell<-ship", "shell<-island", "island<-shell"}},
                      HandlerCase{"destroy_other_at_frame_end",
                                  [](Engine& e, SceneObject&, SceneObject& o) { e.destroy(o); },
                                  true,
                                  false,
                                  {"ship<-shell"}},
                      HandlerCase{"destroy_other_now",
                                  [](Engine& e, SceneObject&, SceneObject& o) { e.destroyImmediate(o); },
                                  true,
                                  false,
                                  {"ship<-shell"}},
                      HandlerCase{"destroy_self_at_frame_end",
                                  [](Engine& e, SceneObject& s, SceneObject&) { e.destroy(s); },
                                  false,
                                  true,
                                  {"ship<-shell", "shell<-island", "island<-shell"}},
                      HandlerCase{"destroy_self_now",
                                  [](Engine& e, SceneObject& s, SceneObject&) { e.destroyImmediate(s); },
                                  false,
                                  true,
                                  {"ship<-shell", "shell<-island", "island<-shell"}},
                      HandlerCase{"destroy_both_now",
                                  [](Engine& e, SceneObject& s, SceneObject& o) {
                                      e.destroyImmediate(o);
                                      // This destroys the object whose handler is still running,
                                      // so the delivery code must not touch the ship or its log
                                      // component after the handler returns.
                                      e.destroyImmediate(s);
                                  },
                                  false,
                                  false,
                                  {"ship<-shell"}},
                      HandlerCase{
                          "disable_other_collider",
                          [](Engine&, SceneObject&, SceneObject& o) { o.get<SphereCollider>()->setEnabled(false); },
                          true,
                          true,
                          {"ship<-shell"}},
                      HandlerCase{"destroy_other_collider_at_frame_end",
                                  [](Engine& e, SceneObject&, SceneObject& o) { e.destroy(*o.get<SphereCollider>()); },
                                  true,
                                  true,
                                  {"ship<-shell", "shell<-ship", "shell<-island", "island<-shell"}},
                      HandlerCase{"destroy_other_later",
                                  [](Engine& e, SceneObject&, SceneObject& o) { e.destroy(o, 1.0f); },
                                  true,
                                  true,
                                  {"ship<-shell", "shell<-ship", "shell<-island", "island<-shell"}}),
    test_names::byDescription);

// The shell overlaps all three ships and is only marked for destruction at the end of the frame.
// The two ships still waiting for their notification must be skipped all the same, or one shell
// would count three hits.
TEST_F(Contacts, AShellConsumedByOneShipHitsNoSecondOneInTheSamePass) {
    int hits = 0;
    for (const char* name : {"shipA", "shipB", "shipC"}) {
        SceneObject& ship = sphere(name, {0, 0, 0}, 2, true);
        ship.get<ContactLog>()->react = [&](ContactLog& self, SceneObject& other) {
            if (other.name() != "shell") return;
            ++hits;
            self.engine().destroy(other);
        };
    }
    sphere("shell", {0.5f, 0, 0}, 0.3f, true);
    step();
    EXPECT_EQ(hits, 1);
}

TEST_F(Contacts, ACollidersObjectLeavesWithItsParent) {
    SceneObject& ship = engine.createObject("ship");
    SceneObject& hull = engine.createObject("hull", &ship);
    hull.add<SphereCollider>().isTrigger = true;
    hull.add<ContactLog>().log = &log;
    sphere("shell", {0.2f, 0, 0}, 0.3f, false);
    sphere("barrel", {-0.2f, 0, 0}, 0.3f, false);
    // Destroying the parent also silences the child hull at once: the shell is not told of the
    // hull, and the hull is not told of the barrel, though both overlaps were found in this pass.
    hull.get<ContactLog>()->react = [&](ContactLog&, SceneObject&) { engine.destroy(ship); };  // sinks on the first
    step();
    EXPECT_EQ(takeLog(), (Strings{"hull<-shell"}));
}

// A handler removes a collider, syncs, and adds another that may take the freed
// slot: the later pair of the removed collider must not be told to the newcomer.
TEST_F(Contacts, ASlotFreedAndReusedWithinThePassIsNotMistakenForItsOldCollider) {
    SceneObject& ship = sphere("ship", {0, 0, 0}, 2, true);
    SceneObject& shell = sphere("shell", {1, 0, 0}, 0.3f, true);
    sphere("island", {1.2f, 0, 0}, 0.5f, true);  // shell-island comes after ship-shell
    ship.get<ContactLog>()->react = [&](ContactLog&, SceneObject& other) {
        if (&other != &shell) return;
        engine.destroyImmediate(shell);
        // Syncing in the middle of the pass lets the world drop the destroyed shell, so that its
        // slot is free before the newcomers are added.
        world.syncTransforms();
        // Each newcomer sits exactly on the island, so a stale shell-island pair resolved through
        // a reused slot would look like a plausible contact. Four of them make it likelier that
        // one gets the slot.
        for (int i = 0; i < 4; ++i) sphere("newcomer", {1.2f, 0, 0}, 0.5f, true);
    };
    step();
    for (const std::string& line : takeLog()) EXPECT_EQ(line.find("newcomer"), std::string::npos) << line;
}

TEST_F(Contacts, HandlersMayAddCollidersThatJoinFromTheNextPass) {
    SceneObject& ship = sphere("ship", {0, 0, 0}, 2, true);
    sphere("barrel", {1, 0, 0}, 0.5f, false);
    // The handler adds a collider while the pass is still delivering. The name check keeps it to
    // one effect, since the second pass tells the ship about the effect as well.
    ship.get<ContactLog>()->react = [&](ContactLog&, SceneObject& other) {
        if (other.name() == "barrel") sphere("effect", {0, 0, 0}, 1, true);
    };
    step();
    EXPECT_EQ(takeLog(), (Strings{"ship<-barrel", "barrel<-ship"}));
    step();
    Strings got = takeLog();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Strings{"barrel<-effect", "effect<-barrel", "effect<-ship", "ship<-effect"}));
}

}  // namespace
}  // namespace physics_test
