// Ray casts and sphere overlaps.
#include <cmath>

#include "platform/physics/physics_fixture.h"
#include "support/case_names.h"

namespace physics_test {
namespace {

// Checks ray casts and sphere overlaps against small scenes whose answers can be worked out by
// hand. A collider added since the last pass is answered from a separate set, and a pass moves it
// into the grid, so a query made before step() and one made after it take different paths. Several
// tests ask both ways and expect the same answer. Distances start at the ray's origin, and a miss
// is turned into a negative number so that hits and misses share one comparison.
constexpr float kNoHit = -1;
constexpr std::uint32_t kAllButLayer8 = kAllLayers & ~layerBit(8);

// Folds the optional into a plain number, so an unexpected miss shows up as -1 in the failure
// message instead of reading an empty optional.
float hitDistance(const std::optional<RayHit>& hit) { return hit ? hit->distance : kNoHit; }

class Raycasts : public PhysicsFixture {};

struct LengthCase {
    float length;
    float expected;
};

class RayLength : public PhysicsFixture, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(RayLength, HitsOnlyWithinItsLength) {
    sphere("buoy", {0, 0, 10}, 1, false);  // surface at z = 9
    EXPECT_FLOAT_EQ(hitDistance(world.raycast({0, 0, 0}, {0, 0, 1}, GetParam().length)), GetParam().expected);
}

// 8.99 stops just short of the surface and 9.0 ends exactly on it, so the length limit is
// inclusive. Zero and negative lengths hit nothing.
INSTANTIATE_TEST_SUITE_P(Lengths, RayLength,
                         ::testing::Values(LengthCase{8.99f, kNoHit}, LengthCase{9.0f, 9.0f}, LengthCase{50, 9.0f},
                                           LengthCase{0, kNoHit}, LengthCase{-5, kNoHit}, LengthCase{1e7f, 9.0f}),
                         [](const auto& info) {
                             return test_names::words("length", info.param.length);
                         });  // long enough to skip the grid walk

// "far" is registered first, so taking the first hit found would fail here.
TEST_F(Raycasts, NearestHitWinsWhateverTheRegistrationOrder) {
    sphere("far", {0, 0, 50}, 1, false);
    sphere("mid", {0, 0, 30}, 1, false);
    sphere("near", {0.5f, 0, 20}, 1, false);
    sphere("behind", {0, 0, -10}, 1, false);
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    // The ray passes 0.5 beside the centre of a unit sphere, so it enters sqrt(1 - 0.25) = 0.866
    // before the centre, at about 19.134.
    EXPECT_NEAR(hit->distance, 20 - std::sqrt(0.75f), 1e-4);
    EXPECT_NEAR(hit->point.z, hit->distance, 1e-4);
    EXPECT_EQ(hit->collider, hit->object->get<SphereCollider>());
    step();  // the same answer from the grid as from the colliders added since the last pass
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100)->object->name(), "near");
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, -3}, 100)->object->name(), "behind") << "direction need not be unit";
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100)) << "no direction, no hit";
}

// The boom is met about 28.3 from the origin and the buoy at 13.5. A walk that stopped at the
// first cell giving a hit would return the boom, so a hit may end the search only once no later
// cell can hold a nearer one.
TEST_F(Raycasts, AShapeListedNearTheOriginButHitFarDoesNotHideANearerOne) {
    box("boom", {10, 0, 20}, {1, 1, 60}, -45, false);  // its square covers the first cell; the ray meets it near z = 29
    sphere("buoy", {0.5f, 0, 15}, 1, false);
    step();
    const auto hit = world.raycast({0.5f, 0, 0.5f}, {0, 0, 1}, 60);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "buoy");
    EXPECT_NEAR(hit->distance, 13.5f, 1e-4);
}

// Both spheres are identical, so the distances tie exactly at 9. Registration order has to settle
// it on both paths, or the answer could change after a step.
TEST_F(Raycasts, EqualDistancesGoToTheEarlierRegistered) {
    sphere("first", {0, 0, 10}, 1, false);
    sphere("second", {0, 0, 10}, 1, false);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 20)->object->name(), "first");
    step();
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 20)->object->name(), "first");
}

TEST_F(Raycasts, LayerMaskSkipsMaskedLayers) {
    SceneObject& reef = sphere("reef", {0, 0, 5}, 1, false);
    reef.setLayer(8);
    SceneObject& island = sphere("island", {0, 0, 9}, 1, false);
    island.setLayer(3);
    step();
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 20)->object->name(), "reef");
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 20, kAllButLayer8)->object->name(), "island");
    // Neither sphere is on layer 5, so the ray passes through both.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, layerBit(5)));
    EXPECT_EQ(layerBit(40), 0u) << "an impossible layer has no bit";
}

// The ray would leave "own hull" at z = 3, ahead of everything else, yet that exit is not
// reported. The barrel's surface at 4.5 comes before the island's at 8, so only the trigger flag
// decides between them.
TEST_F(Raycasts, TriggersOnlyWhenAskedAndNeverTheShapeTheRayStartsIn) {
    sphere("own hull", {0, 0, 0}, 3, false);
    sphere("barrel", {0, 0, 5}, 0.5f, true);
    sphere("island", {0, 0, 9}, 1, false);
    step();
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 20)->object->name(), "island");
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, true)->object->name(), "barrel");
}

TEST_F(Raycasts, ADisabledColliderIsGoneAtOnce) {
    SceneObject& rock = sphere("rock", {0, 0, 5}, 1, false);
    step();
    // No step follows, so the query itself has to notice that a collider still in the grid is
    // disabled.
    rock.get<SphereCollider>()->setEnabled(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 20));
    engine.destroyImmediate(rock);
    step();
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 20));
}

TEST_F(Raycasts, QueriesSeeThePoseOfTheLastSync) {
    SceneObject& ship = sphere("ship", {0, 0, 5}, 1, false);
    step();
    ship.setPosition({0, 0, 15});
    EXPECT_FLOAT_EQ(hitDistance(world.raycast({0, 0, 0}, {0, 0, 1}, 30)), 4) << "until the next pass";
    // A sync alone is enough to refresh the poses; no fixed step is needed.
    world.syncTransforms();
    EXPECT_FLOAT_EQ(hitDistance(world.raycast({0, 0, 0}, {0, 0, 1}, 30)), 14);
}

TEST_F(Raycasts, VerticalAndFarAwayRays) {
    sphere("buoy", {3, 0, 3}, 1, false);
    sphere("distant", {2e8f, 0, 0}, 100, false);  // beyond the grid's reach
    step();
    EXPECT_FLOAT_EQ(hitDistance(world.raycast({3, 50, 3}, {0, -1, 0}, 100)), 49);
    // Floats near 2e8 are 16 apart, but sphere and ray share the same x, so the ray still runs
    // through the centre and meets the surface at z = -100.
    EXPECT_NEAR(hitDistance(world.raycast({2e8f, 0, -1000}, {0, 0, 1}, 2000)), 900, 1);
    EXPECT_FALSE(world.raycast({NAN, 0, 0}, {0, 0, 1}, 10));
}

TEST_F(Raycasts, AColliderWithANonFinitePoseTouchesNothing) {
    box("lost", {NAN, 0, 0}, {2, 2, 2}, 0, true);
    sphere("buoy", {0, 0, 5}, 1, true);
    step();
    EXPECT_TRUE(takeLog().empty());
    // The buoy lies well off this line, so a hit could only come from the box with the NaN
    // position.
    EXPECT_FALSE(world.raycast({0, 0, -1}, {1, 0, 0}, 1e7f, kAllLayers, true)) << "the walk-free path tests every body";
    std::vector<Collider*> out;
    world.overlapSphere({0, 0, 0}, 1e9f, kAllLayers, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->object().name(), "buoy");
}

// A 2 x 2 x 2 cube at (0, 0, 10) or a long 10 x 2 x 2 box, turned about y.
struct BoxRayCase {
    const char* name;
    Vec3 size;
    float yaw;
    // Shifts the ray sideways, so that a case can pass beside the box or meet it off centre.
    float originX;
    float expected;
};

class BoxRays : public PhysicsFixture, public ::testing::WithParamInterface<BoxRayCase> {};

TEST_P(BoxRays, FollowTheBoxRotation) {
    const BoxRayCase& c = GetParam();
    box("box", {0, 0, 10}, c.size, c.yaw, false);
    EXPECT_NEAR(hitDistance(world.raycast({c.originX, 0, 0}, {0, 0, 1}, 30)), c.expected, 1e-4);
}

// Sizes are full edges: the unturned cube's face is at 10 - 1 = 9. Turned by 45 degrees, its
// corner reaches sqrt(2) towards the ray, giving 8.586, and at x = 1.2 there is still 0.214 of
// depth, giving 9.786. The long box spans 5 either side of its centre, so a quarter turn takes it
// out of the way at x = 4 and brings its end to z = 5.
INSTANTIATE_TEST_SUITE_P(Rotations, BoxRays,
                         ::testing::Values(BoxRayCase{"cube_face", {2, 2, 2}, 0, 0, 9},
                                           BoxRayCase{"cube_corner", {2, 2, 2}, 45, 0, 10 - std::sqrt(2.0f)},
                                           BoxRayCase{"past_square_cube", {2, 2, 2}, 0, 1.2f, kNoHit},
                                           BoxRayCase{
                                               "turned_cube_wider", {2, 2, 2}, 45, 1.2f, 10 - (std::sqrt(2.0f) - 1.2f)},
                                           BoxRayCase{"long_across", {10, 2, 2}, 0, 4, 9},
                                           BoxRayCase{"long_along", {10, 2, 2}, 90, 4, kNoHit},
                                           BoxRayCase{"long_along_centre", {10, 2, 2}, 90, 0, 5}),
                         test_names::byDescription);

// The scales are set after the colliders are added and no pass runs, so the casts must read them
// from the objects. The rock's radius becomes 3, giving 10 - 3 = 7; the wall is 4 wide along x,
// giving 10 - 2 = 8.
TEST_F(Raycasts, ScaledObjectsScaleTheirColliders) {
    SceneObject& rock = sphere("rock", {0, 0, 10}, 1, false);
    rock.setLocalScale({1, 1, 3});  // the largest axis scales a sphere
    SceneObject& wall = box("wall", {10, 0, 0}, {1, 1, 1}, 0, false);
    wall.setLocalScale({4, 1, 1});
    EXPECT_FLOAT_EQ(hitDistance(world.raycast({0, 0, 0}, {0, 0, 1}, 30)), 7);
    EXPECT_FLOAT_EQ(hitDistance(world.raycast({0, 0, 0}, {1, 0, 0}, 30)), 8);
}

class Overlaps : public PhysicsFixture {};

// "b" is registered before "a", so the order of the results cannot come from names or positions.
// "b" is also a trigger: overlaps report triggers without being asked, unlike ray casts.
TEST_F(Overlaps, SphereFindsOverlappingShapesInRegistrationOrder) {
    SceneObject& b = sphere("b", {3, 0, 0}, 1, true);
    SceneObject& a = sphere("a", {-3, 0, 0}, 1, false);
    SceneObject& masked = sphere("masked", {0, 0, 3}, 1, false);
    masked.setLayer(8);
    // The box's nearest corner is at (1.9, 1.9), about 2.69 from the origin and so outside the
    // radius of 2.5.
    box("corner", {2.9f, 0, 2.9f}, {2, 2, 2}, 0, false);  // bounding spheres meet, the box does not
    sphere("far", {40, 0, 0}, 1, false);
    std::vector<Collider*> out{nullptr};    // replaced, not appended to
    for (int pass = 0; pass < 2; ++pass) {  // once from the colliders added, once from the grid
        world.overlapSphere({0, 0, 0}, 2.5f, kAllButLayer8, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(&out[0]->object(), &b);
        EXPECT_EQ(&out[1]->object(), &a);
        step();
    }
    world.overlapSphere({0, 0, 0}, 2.5f, kAllLayers, out);
    EXPECT_EQ(out.size(), 3u);
    // A negative radius finds nothing and still empties the list left by the query before.
    world.overlapSphere({0, 0, 0}, -1, kAllLayers, out);
    EXPECT_TRUE(out.empty());
    world.overlapSphere({0, 0, 0}, 1e9f, kAllLayers, out);  // more cells than bodies: tests them all
    EXPECT_EQ(out.size(), 5u);
}

}  // namespace
}  // namespace physics_test
