// The still solids near a point, listed by id with their gaps, and rays
// against only those named: together they must answer as a plain ray cast
// does for every ray no longer than the list reaches.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/random.h"
#include "platform/physics/physics_fixture.h"
#include "support/case_names.h"

namespace physics_test {
namespace {

using SolidGap = PhysicsWorld::SolidGap;
using SolidId = PhysicsWorld::SolidId;

// Scenes built through the shared fixture are put through a physics pass, then asked for the
// solids near a point, and rays are cast against the ids that come back. The central check
// compares those rays with the plain ray cast in a full circle around many points; the rest pin
// down single rules with distances worked out by hand. The pass has to come between building and
// asking, since a collider that has not been through one makes the world refuse to give a list.
class StillSolidsTest : public PhysicsFixture {
protected:
    // Ends with a pass, so callers can ask at once. The revision test looks up "trigger" and "big
    // ball" by name, so renaming them here breaks it.
    void scatter() {
        box("long box", {20, 0, 0}, {4, 3, 60}, 30, false);
        box("square box", {-25, 0, 15}, {10, 3, 10}, 0, false);
        sphere("big ball", {0, 0, -30}, 3, false);
        sphere("small ball", {8, 0, 8}, 1, false);
        sphere("trigger", {0, 0, 5}, 2, true);  // never listed, never in the way of these rays
        step();
    }
    // Every ray from the point no longer than `length` (or than the list
    // reaches, if less) must run as far against the ids listed as plainly.
    void expectListAnswersForRays(Vec3 at, float reach, const std::string& what) {
        // Twice the four still solids that scatter() lays out, so a refusal for want of room
        // cannot happen here.
        SolidGap listed[8];
        float beyond = 0;
        const std::optional<std::size_t> count = world.stillSolidsNear(at, reach, listed, beyond);
        ASSERT_TRUE(count) << what;
        ASSERT_GE(beyond, reach) << what;
        SolidId ids[8];
        for (std::size_t i = 0; i < *count; ++i) {
            EXPECT_LE(listed[i].gap, reach) << what;
            ids[i] = listed[i].id;
        }
        // Stops just short of the nearest solid left off, which the listed ids could not answer
        // for: a beyond of 18 gives rays of 17.982. The cap of 40 takes over when beyond is large.
        const float length = std::min(beyond * 0.999f, 40.0f);
        for (int k = 0; k < 24; ++k) {
            // Steps of 15 degrees turned to radians, so 24 of them close the circle; k = 6 is 90
            // degrees and points along +x.
            const float turn = static_cast<float>(k) * 15 / 57.29578f;
            const Vec3 dir{std::sin(turn), 0, std::cos(turn)};
            const std::optional<RayHit> plain = world.raycast(at, dir, length);
            // A miss comes back as infinity here and as an empty optional from raycast, hence the
            // isfinite comparison below.
            const float listedRun = world.distanceToSolids(at, dir, length, kAllLayers, {ids, *count});
            ASSERT_EQ(plain.has_value(), std::isfinite(listedRun)) << what << " at " << k * 15;
            if (plain) {
                EXPECT_EQ(plain->distance, listedRun) << what << " at " << k * 15;
                // A listed solid is never nearer than its gap says.
                float nearestGap = std::numeric_limits<float>::infinity();
                // An empty list would leave this infinite, but then the ray against it misses and
                // the assertion above has already stopped the check.
                for (std::size_t i = 0; i < *count; ++i) nearestGap = std::min(nearestGap, listed[i].gap);
                EXPECT_GE(plain->distance, nearestGap) << what;
            }
        }
    }
};

TEST_F(StillSolidsTest, TheListAnswersForEveryRayWithinItsReach) {
    scatter();
    // A fixed seed gives the same points in every run, so a failing "point N" can be found again.
    Random random(7);
    int listedSome = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec3 at{random.range(-45, 45), 0, random.range(-45, 45)};
        const float reach = random.range(0, 12);
        SolidGap listed[8];
        float beyond = 0;
        // Counts the points that listed something; without it the test could pass on empty lists
        // alone.
        listedSome += world.stillSolidsNear(at, reach, listed, beyond).value_or(0) > 0;
        expectListAnswersForRays(at, reach, "point " + std::to_string(i));
        // A fatal assertion in the helper returns only from the helper, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(listedSome, 40) << "the points came near the solids";
}

// Gaps are centre distance less radius: 5 - 1 = 4, 20 - 2 = 18 and 30 - 2 = 28. A reach of 6 lists
// the first and leaves 18, not 28, as beyond.
TEST_F(StillSolidsTest, BeyondIsTheNearestSolidLeftOff) {
    sphere("near", {5, 0, 0}, 1, false);
    sphere("far", {0, 0, 20}, 2, false);
    sphere("farther", {-30, 0, 0}, 2, false);
    step();
    SolidGap listed[8];
    float beyond = 0;
    ASSERT_EQ(world.stillSolidsNear({0, 0, 0}, 6, listed, beyond), std::optional<std::size_t>{1});
    EXPECT_NEAR(listed[0].gap, 4, 0.02f);
    EXPECT_LE(listed[0].gap, 4) << "gaps are rounded down";
    EXPECT_NEAR(beyond, 18, 0.03f);
    EXPECT_LE(beyond, 18);
    ASSERT_EQ(world.stillSolidsNear({0, 0, 0}, 1, listed, beyond), std::optional<std::size_t>{0});
    EXPECT_NEAR(beyond, 4, 0.02f) << "with none listed, beyond is the nearest of all";
}

// The defaults make a request that three small balls would satisfy, so each case spoils one thing
// only.
struct Refusal {
    const char* description;
    std::function<void(Engine&)> arrange;  // after the first pass
    Vec3 at{0, 0, 0};
    float reach = 10;
    // Slots offered to the list; it must not exceed the 8 in the test's array.
    std::size_t room = 8;
};

// Only the parameter interface is added, because the fixture already brings in the test base class
// and a second copy would be ambiguous.
class StillSolidsRefusal : public PhysicsFixture, public ::testing::WithParamInterface<Refusal> {};

// No list at all rather than one that misses a solid.
TEST_P(StillSolidsRefusal, ListsNothingItCannotStandFor) {
    const Refusal& c = GetParam();
    for (int i = 0; i < 3; ++i) sphere("ball " + std::to_string(i), {static_cast<float>(3 * i), 0, 0}, 1, false);
    step();
    if (c.arrange) c.arrange(engine);
    SolidGap listed[8];
    float beyond = 0;
    EXPECT_FALSE(world.stillSolidsNear(c.at, c.reach, std::span<SolidGap>(listed, c.room), beyond));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StillSolidsRefusal,
    ::testing::Values(Refusal{"more within reach than the list holds", nullptr, {0, 0, 0}, 10, 2},
                      Refusal{"a point that is not finite", nullptr, {std::numeric_limits<float>::quiet_NaN(), 0, 0}},
                      Refusal{"a negative reach", nullptr, {0, 0, 0}, -1},
                      Refusal{"a solid joined since the last pass",
                              [](Engine& e) {
                                  // No pass follows, so the collider is still waiting. It lies far
                                  // outside the reach of 10, yet the list is refused all the same.
                                  auto& o = e.createObject("late");
                                  o.setPosition({40, 0, 0});
                                  o.add<SphereCollider>().radius = 1;
                              }},
                      Refusal{"more solids than a list is made from",
                              [](Engine& e) {
                                  // All of these lie over 140 from the point, so it is their
                                  // total, not the number within reach, that brings the refusal.
                                  for (int i = 0; i < 40; ++i) {
                                      auto& o = e.createObject("many " + std::to_string(i));
                                      o.setPosition({100.0f + 3 * static_cast<float>(i), 0, 100});
                                      o.add<SphereCollider>().radius = 1;
                                  }
                                  // Takes the new colliders in, so that waiting ones are not the
                                  // reason for the refusal.
                                  e.step(Engine::kFixedStep);
                              }}),
    test_names::byDescription);

TEST_F(StillSolidsTest, RaysAgainstNamedSolidsKeepToTheMaskAndIgnoreStrangers) {
    SceneObject& ball = sphere("ball", {0, 0, 10}, 2, false);
    ball.setLayer(2);
    sphere("trigger ball", {0, 0, 5}, 2, true);
    step();
    SolidGap listed[8];
    float beyond = 0;
    ASSERT_EQ(world.stillSolidsNear({0, 0, 0}, 10, listed, beyond), std::optional<std::size_t>{1})
        << "triggers are never listed";
    const SolidId id[] = {listed[0].id};
    EXPECT_NEAR(world.distanceToSolids({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, id), 8, 1e-4f);
    // The answer is a distance in the world, not a multiple of the direction's length: still 10 -
    // 2 = 8.
    EXPECT_NEAR(world.distanceToSolids({0, 0, 0}, {0, 0, 3}, 20, kAllLayers, id), 8, 1e-4f)
        << "the direction need not be a unit";
    EXPECT_TRUE(std::isinf(world.distanceToSolids({0, 0, 0}, {0, 0, 1}, 20, ~layerBit(2), id))) << "masked off";
    EXPECT_TRUE(std::isinf(world.distanceToSolids({0, 0, 0}, {0, 0, 1}, 7, kAllLayers, id))) << "too short";
    EXPECT_TRUE(std::isinf(world.distanceToSolids({0, 0, 0}, {0, 0, 0}, 20, kAllLayers, id))) << "no direction";
    // Ids that name no solid are passed over and the ray simply misses.
    const SolidId strangers[] = {1000000, listed[0].id + 1000};
    EXPECT_TRUE(std::isinf(world.distanceToSolids({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, strangers)));
}

TEST_F(StillSolidsTest, MovingSolidsAreNeverListedAndTheirLayersAreSaid) {
    constexpr int kBodyLayer = 3;
    SceneObject& root = engine.createObject("body");
    root.add<PhysicsBody>();
    // The collider sits on a child of the body, and still counts as moving.
    SceneObject& part = engine.createObject("body part", &root);
    part.setLayer(kBodyLayer);
    part.add<SphereCollider>().radius = 1;
    sphere("still", {0, 0, 20}, 1, false);
    // The layers are gathered in the pass, so the body's does not show before it.
    EXPECT_EQ(world.movingSolidLayers(), 0u);
    step();
    EXPECT_EQ(world.movingSolidLayers(), layerBit(kBodyLayer));
    SolidGap listed[8];
    float beyond = 0;
    ASSERT_EQ(world.stillSolidsNear({0, 0, 0}, 5, listed, beyond), std::optional<std::size_t>{0});
    EXPECT_NEAR(beyond, 19, 0.03f) << "the body at the point is not in the list";
}

TEST_F(StillSolidsTest, TheRevisionMovesOnlyWhenASolidDoes) {
    scatter();
    // Zero is kept for the time a collider is waiting, so a settled scene must give something
    // else.
    const std::uint64_t first = world.solidRevision();
    ASSERT_NE(first, 0u);
    engine.find("trigger")->setPosition({3, 0, 5});
    step();
    EXPECT_EQ(world.solidRevision(), first) << "a trigger moved";
    engine.find("big ball")->setPosition({0, 0, -10});
    step();
    EXPECT_NE(world.solidRevision(), first);
    sphere("new ball", {0, 0, 2}, 1, false);
    EXPECT_EQ(world.solidRevision(), 0u) << "a collider waits for the next pass";
    step();
    EXPECT_NE(world.solidRevision(), 0u);
}

}  // namespace
}  // namespace physics_test
