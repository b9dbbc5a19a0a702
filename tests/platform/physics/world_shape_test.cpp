// Exact overlap and ray tests between world-space shapes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/world_shape.h"
#include "support/case_names.h"

namespace {

using namespace platform;

// A cube with half extents of one reaches this far from its centre along an axis once it is turned
// 45 degrees about another. The turned-box ray rows rely on it: a centre 5 ahead puts the near
// edge at 5 - 1.414 = 3.586.
const float kRoot2 = std::sqrt(2.0f);

WorldShape ball(Vec3 c, float r) { return WorldShape::sphere(c, r); }
// The last argument is half extents, so the default cube spans two units: centred at the origin,
// its faces lie at -1 and 1. The overlap rows take their distances from that.
WorldShape cube(Vec3 c, Vec3 euler = {}, Vec3 half = {1, 1, 1}) { return WorldShape::box(c, Quat::euler(euler), half); }

// One row of the overlap table: two shapes already placed in the world, and whether they share at
// least a point. Contact without depth counts as overlap.
struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool expected;
};

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Both orders are asked, so a row written as sphere and box also covers box and sphere, and the
// table needs no mirrored rows.
TEST_P(ShapeOverlap, MatchesGeometry) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(overlaps(c.a, c.b), c.expected);
    EXPECT_EQ(overlaps(c.b, c.a), c.expected) << "symmetric";
}

// Rows come in pairs on either side of a limit. A sphere of radius 1 at 1.6 on each axis is 0.6 *
// 1.732 = 1.04 from the cube's corner and misses; at 1.5 it is 0.87 away and meets it. Two cubes,
// one turned 45 degrees, touch at 1 + 1.414 = 2.414, between the 2.3 and 2.5 rows. The crossed
// edges touch at 2 * 1.414 = 2.83, between 2.7 and 3.0. Keep a new distance clear of its limit
// unless exact contact is what the row tests.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"spheres_apart", ball({0, 0, 0}, 1), ball({2.01f, 0, 0}, 1), false},
        OverlapCase{"spheres_touching", ball({0, 0, 0}, 1), ball({0, 2, 0}, 1), true},
        OverlapCase{"sphere_at_face", ball({1.9f, 0, 0}, 1), cube({0, 0, 0}), true},
        OverlapCase{"sphere_off_corner", ball({1.6f, 1.6f, 1.6f}, 1), cube({0, 0, 0}), false},
        OverlapCase{"sphere_at_corner", ball({1.5f, 1.5f, 1.5f}, 1), cube({0, 0, 0}), true},
        OverlapCase{"sphere_short_of_face", ball({0, 0, 1.35f}, 0.2f), cube({0, 0, 0}), false},
        OverlapCase{"sphere_on_turned_tip", ball({0, 0, 1.35f}, 0.2f), cube({0, 0, 0}, {0, 45, 0}), true},
        OverlapCase{"cubes_gap", cube({0, 0, 0}), cube({2.1f, 0, 0}), false},
        OverlapCase{"cubes_face_to_face", cube({0, 0, 0}), cube({2, 0, 0}), true},
        OverlapCase{"turned_cube_corner_in", cube({0, 0, 0}), cube({2.3f, 0, 0}, {0, 45, 0}), true},
        OverlapCase{"turned_cube_corner_out", cube({0, 0, 0}), cube({2.5f, 0, 0}, {0, 45, 0}), false},
        // Crossed edges: only the axis across both edges separates these.
        OverlapCase{"crossed_edges_apart", cube({0, 0, 0}, {0, 0, 45}), cube({0, 3.0f, 0}, {45, 0, 0}), false},
        OverlapCase{"crossed_edges_meeting", cube({0, 0, 0}, {0, 0, 45}), cube({0, 2.7f, 0}, {45, 0, 0}), true},
        OverlapCase{"flat_plates_parallel", cube({0, 0, 0}, {}, {5, 0.1f, 5}), cube({0, 0.3f, 0}, {}, {5, 0.1f, 5}),
                    false}),
    test_names::byDescription);

// One row of the ray table. The direction need not be of unit length, since the test normalizes
// it; expected is then a distance in world units, and so is maxDistance.
struct RayCase {
    const char* name;
    WorldShape shape;
    Vec3 origin, direction;
    float maxDistance;
    float expected;  // negative: no hit
};

class ShapeRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(ShapeRay, EntersWhereGeometrySays) {
    const RayCase& c = GetParam();
    // Normalizing makes the answer a true distance. For the diagonal row the direction {1, 0, 1}
    // has length 1.414, and the near corner at {4, 0, 4} is expected at 4 * 1.414 = 5.66, not at
    // 4.
    const auto t = rayEntry(c.shape, c.origin, c.direction.normalized(), c.maxDistance);
    if (c.expected < 0) {
        // The message is evaluated only when the expectation fails, that is, when t holds a value,
        // so reading it here never touches an empty optional.
        EXPECT_FALSE(t) << *t;
    } else {
        // This has to be an ASSERT: it leaves the test before the next line reads an empty
        // optional.
        ASSERT_TRUE(t);
        EXPECT_NEAR(*t, c.expected, 1e-4);
    }
}

// The rows also fix the conventions of a ray. A tangent counts as a hit: with the centre 1 aside
// and radius 1 the sphere is entered at 5, while 1.01 aside misses. A ray that starts inside a
// shape reports no entry, for spheres and boxes alike. An entry past the limit is no hit: the
// surface at 4 is beyond 3.9. A ray parallel to a face and outside it, at height 1.5 against a
// face at 1, never enters.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRay,
    ::testing::Values(RayCase{"sphere_ahead", ball({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 10, 4},
                      RayCase{"sphere_behind", ball({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, 10, -1},
                      RayCase{"sphere_grazed", ball({1, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 10, 5},
                      RayCase{"sphere_missed", ball({1.01f, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 10, -1},
                      RayCase{"sphere_from_inside", ball({0, 0, 0}, 3), {0, 0, 0}, {0, 0, 1}, 10, -1},
                      RayCase{"sphere_too_far", ball({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 3.9f, -1},
                      RayCase{"box_face", cube({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, 10, 4},
                      RayCase{"box_turned_corner", cube({0, 0, 5}, {0, 45, 0}), {0, 0, 0}, {0, 0, 1}, 10, 5 - kRoot2},
                      RayCase{"box_pitched_edge", cube({0, 0, 5}, {45, 0, 0}), {0, 0, 0}, {0, 0, 1}, 10, 5 - kRoot2},
                      RayCase{"box_diagonal_ray", cube({5, 0, 5}), {0, 0, 0}, {1, 0, 1}, 20, 4 * kRoot2},
                      RayCase{"box_parallel_outside", cube({0, 0, 5}), {0, 1.5f, 0}, {0, 0, 1}, 10, -1},
                      RayCase{"box_from_inside", cube({0, 0, 0}, {0, 30, 0}, {4, 4, 4}), {1, 1, 1}, {0, 0, 1}, 10, -1},
                      RayCase{"box_heading_away", cube({0, 0, 5}), {0, 0, 0}, {0, 0, -1}, 10, -1}),
    test_names::byDescription);

// The sync refreshes each body's shape in place; a slot may last have held
// the other kind of shape, so nothing stale may show through.
TEST(RefreshWorldShape, GivesWhatWorldShapeOfGivesWhateverTheShapeHeldBefore) {
    // The mast hangs under a hull that is moved, turned and unevenly scaled, so its colliders have
    // to take their pose from the whole chain, not from their own object alone.
    Engine engine;
    SceneObject& hull = engine.createObject("hull");
    hull.setPosition({3, 1, -2});
    hull.setEulerAngles({0, 70, 0});
    hull.setLocalScale({2, 1, 3});
    SceneObject& mast = engine.createObject("mast", &hull);
    mast.setLocalPosition({0, 1, 1.5f});
    auto& offsetBall = mast.add<SphereCollider>();
    offsetBall.center = {1, 0, -1};
    offsetBall.radius = -1.5f;  // a negative radius counts as its size
    auto& plainBall = hull.add<SphereCollider>();
    auto& turnedBox = mast.add<BoxCollider>();
    turnedBox.center = {0, 2, 0};
    turnedBox.size = {4, 1, 2};
    // One stale box and one stale ball: each collider below is refreshed once over its own kind
    // and once over the other. Their numbers are far from the real ones, so a leftover shows.
    const WorldShape stale[] = {cube({9, 9, 9}, {20, 40, 60}, {7, 8, 9}), ball({-9, 0, 9}, 30)};

    // The casts give the three colliders one pointer type, which the braced list needs to have a
    // single element type.
    for (const Collider* c : {static_cast<const Collider*>(&offsetBall), static_cast<const Collider*>(&plainBall),
                              static_cast<const Collider*>(&turnedBox)})
        for (const WorldShape& before : stale) {
            // The expected shape is built afresh while got starts as a copy of the stale one, so a
            // field that the refresh forgets keeps its old value and differs.
            const WorldShape want = worldShapeOf(*c);
            WorldShape got = before;
            refreshWorldShape(*c, c->shape(), got);
            // The checks below choose their fields by kind, so a wrong kind ends the test here.
            // Radius is compared for spheres, axes and half extents for boxes.
            ASSERT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.center, want.center);
            EXPECT_EQ(got.bound, want.bound);
            if (want.kind == ColliderShape::Sphere) {
                EXPECT_EQ(got.radius, want.radius);
                EXPECT_EQ(got.reachX(), want.reachX());
            } else {
                for (int i = 0; i < 3; ++i) EXPECT_EQ(got.axis[i], want.axis[i]);
                EXPECT_EQ(got.half, want.half);
            }
            // Probes round the shape: near its surface, and where the stale shape reached.
            for (const WorldShape& probe : {ball(want.center + Vec3{want.bound + 0.05f, 0, 0}, 0.1f),
                                            ball(want.center + Vec3{0, 0, want.bound * 0.5f}, 0.1f), before})
                EXPECT_EQ(overlaps(got, probe), overlaps(want, probe));
        }
}

// A trigger straight above its ship is placed without turning the offset
// while the ship only turns about the vertical: exactly where turning it
// would put it, and a tilted or broken rotation still goes the full way.
TEST(OffsetCollider, SitsWhereTheFullRotationPutsItBitForBit) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Turn {
        const char* name;
        Quat rotation;
    };
    // The yaws turn about the vertical alone. The pitched row tilts the vertical, so a straight-up
    // offset really moves sideways there, and the last two feed numbers that no rotation should
    // hold.
    const Turn turns[] = {
        {"none", Quat::identity()},  {"yaw_33", Quat::yaw(33)},          {"yaw_181", Quat::yaw(181)},
        {"yaw_-90", Quat::yaw(-90)}, {"yaw_359.99", Quat::yaw(359.99f)}, {"pitched", Quat::euler(10, 40, 0)},
        {"nan", {0, nan, 0, 1}},     {"infinite", {0, inf, 0, 1}},
    };
    // The first two offsets lie on the vertical, above and below the ship; the third also has a z
    // part, so even a plain yaw has to turn it.
    const Vec3 offsets[] = {{0, 1, 0}, {0, -2.5f, 0}, {0, 1, 0.5f}};
    for (const Turn& turn : turns)
        for (Vec3 offset : offsets) {
            Engine engine;
            SceneObject& ship = engine.createObject("ship");
            ship.setPosition({12.5f, 0, -7.25f});
            ship.setRotation(turn.rotation);
            ship.setLocalScale({1.5f, 2, 1.5f});
            auto& trigger = ship.add<SphereCollider>();
            trigger.center = offset;
            // The expected centre is written out in full: scale the offset, turn it, then add the
            // position. With scale {1.5, 2, 1.5} the offset {0, -2.5, 0} becomes {0, -5, 0} before
            // the turn.
            const Vec3 want = ship.position() + ship.rotation().rotate(ship.lossyScale().scaled(offset));
            const Vec3 got = worldShapeOf(trigger).center;
            for (int i = 0; i < 3; ++i) {
                const float w = i == 0 ? want.x : (i == 1 ? want.y : want.z);
                const float g = i == 0 ? got.x : (i == 1 ? got.y : got.z);
                // Comparing bits is stricter than comparing floats: it tells 0 from -0, and it
                // lets a NaN match an equal NaN, which == would refuse.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(g), std::bit_cast<std::uint32_t>(w))
                    << turn.name << ", offset y " << offset.y << " z " << offset.z << ", axis " << i;
            }
        }
}

// A moving object's sphere keeps its scaled size and offset from step to
// step and is only placed at each: at every heading, scale and depth under
// the moving root, it must land on the very bits worldShapeOf gives, and a
// changed scale must be noticed.
TEST(ScaledSphere, PlacesEveryPoseWhereWorldShapeOfDoesBitForBit) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    const Vec3 offsets[] = {{0, 0, 0}, {0, 1, 0}, {0, -0.0f, 0}, {0, 1, 0.5f}, {2, -1, 3}};
    const float radii[] = {1.25f, -0.5f};
    // Besides plain scales these hold a mirrored axis, axes flattened to zero and a negative zero,
    // where a sign is easily lost.
    const Vec3 scales[] = {{1, 1, 1}, {1.5f, 2, 1.5f}, {-1, 1, 2}, {0, 1, 0}, {-0.0f, 1, 1}};
    std::vector<Quat> turns = {Quat::euler(10, 40, 0), Quat::euler(0, 90, 5), {0, nan, 0, 1}, {0, inf, 0, 1}};
    for (float yaw = -180; yaw < 540; yaw += 7.3f) turns.push_back(Quat::yaw(yaw));
    // Depth 0 puts the sphere on the root itself; depths 1 to 3 hang it under that many links, so
    // the root's turn and scale reach it through the chain.
    for (int depth = 0; depth <= 3; ++depth)
        for (Vec3 offset : offsets)
            for (float radius : radii) {
                Engine engine;
                SceneObject* root = &engine.createObject("root");
                SceneObject* carrier = root;
                for (int level = 1; level <= depth; ++level) {
                    carrier = &engine.createObject("link", carrier);
                    const auto l = static_cast<float>(level);
                    carrier->setLocalPosition({0.5f * l, 1, -l});
                    // The second link is tilted and the others only yaw, so from depth 2 on the
                    // chain no longer keeps the vertical upright.
                    carrier->setLocalRotation(level == 2 ? Quat::euler(15, 30, 0) : Quat::yaw(25 * l));
                    carrier->setLocalScale({1, 1.5f, l});
                }
                auto& sphere = carrier->add<SphereCollider>();
                sphere.center = offset;
                sphere.radius = radius;
                // Made once per carrier, outside the loops over scale and turn, so what it worked
                // out at one step is carried into the next. Making it inside the loops would leave
                // the reuse untested.
                ScaledSphere kept;
                int step = 0;
                for (Vec3 scale : scales) {
                    // Scale is the outer loop, so a long run of turns shares one scale and the
                    // kept numbers get reused; then the scale changes and they must be renewed.
                    root->setLocalScale(scale);
                    for (const Quat& turn : turns) {
                        // The step count is not reset between scales, so the root moves at each
                        // step: step 10 puts it at about {3.7, -0, -8}. The negative zero height
                        // checks that its sign survives.
                        root->setPosition(
                            {0.37f * static_cast<float>(step), -0.0f, 3 - 1.1f * static_cast<float>(step)});
                        root->setRotation(turn);
                        ++step;
                        const WorldPose pose = worldPose(*carrier);
                        // This is the order a caller must keep: take the pose, ask whether the
                        // kept numbers belong to its scale, work them out if not, and only then
                        // place. If heldAt missed a change, place would use the old radius and
                        // offset and the bits below would differ.
                        if (!kept.heldAt(pose.scale)) kept.workOut(sphere, pose.scale);
                        // Starting from a cube makes place responsible for the kind too, not just
                        // for the numbers.
                        WorldShape got = cube({9, 9, 9});
                        kept.place(pose, got);
                        const WorldShape want = worldShapeOf(sphere);
                        SCOPED_TRACE(::testing::Message()
                                     << "depth " << depth << ", offset " << offset.x << " " << offset.y << " "
                                     << offset.z << ", radius " << radius << ", scale " << scale.x << " " << scale.y
                                     << " " << scale.z << ", step " << step);
                        // ASSERT rather than EXPECT, because the loops run through about twenty
                        // thousand poses and one fault could otherwise print thousands of
                        // failures.
                        ASSERT_EQ(got.kind, ColliderShape::Sphere);
                        ASSERT_EQ(bits(got.center.x), bits(want.center.x));
                        ASSERT_EQ(bits(got.center.y), bits(want.center.y));
                        ASSERT_EQ(bits(got.center.z), bits(want.center.z));
                        ASSERT_EQ(bits(got.radius), bits(want.radius));
                        ASSERT_EQ(bits(got.bound), bits(want.bound));
                    }
                }
            }
}

// A shape with one number not finite, anywhere in it, is placed nowhere.
TEST(WorldShapeFinite, FailsOnAnyInfiniteOrNaNNumberAndOnNoFiniteOne) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    for (float odd : {nan, inf, -inf})
        for (int at = 0; at < 4; ++at) {
            // Built anew for each position, so exactly one number is odd at a time and a check
            // that skips it cannot be rescued by another.
            WorldShape shape = ball({1, -2, 3}, 0.5f);
            float* numbers[] = {&shape.center.x, &shape.center.y, &shape.center.z, &shape.bound};
            *numbers[at] = odd;
            EXPECT_FALSE(shape.finite()) << odd << " at number " << at;
        }
    // The largest float and a negative zero are still finite. A check that squared the numbers
    // would overflow on the second ball and reject it wrongly.
    for (const WorldShape& shape : {ball({0, 0, 0}, 0), ball({-0.0f, big, -big}, big), cube({1e-30f, 5, -7})})
        EXPECT_TRUE(shape.finite()) << shape.center.x << " " << shape.center.y << " " << shape.center.z;
}

}  // namespace
