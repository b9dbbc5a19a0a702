// Transforms: world and local poses through parents, Euler angles in
// [0, 360), the yaw convention and movement along the object's own axes.
#include <cmath>

#include "platform/core/core_fixture.h"
#include "support/case_names.h"

namespace core_test {
namespace {

void expectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Angles equal modulo 360, e.g. 359.99997 and 0.
void expectSameAngle(float got, float want) {
    // The remainder is taken to the nearest multiple of 360, so it lies between -180 and 180: 350
    // against -10 leaves 0.
    const float d = std::fabs(std::remainder(got - want, 360.0f));
    EXPECT_LT(d, 2e-3f) << got << " vs " << want;
}

class Transforms : public CoreFixture {};

// Angles in degrees as they are set, and as they should read back within one turn.
struct EulerCase {
    Vec3 set, expected;
};

class EulerAngles : public Transforms, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerAngles, ComeBackWrappedIntoTheTurn) {
    SceneObject& o = engine.createObject("o");
    o.setEulerAngles(GetParam().set);
    const Vec3 e = o.eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        // Strictly below 360: a tiny negative angle plus 360 can round to 360 itself, which should
        // read as 0.
        EXPECT_LT(a, 360.0f);
    }
    expectSameAngle(e.x, GetParam().expected.x);
    expectSameAngle(e.y, GetParam().expected.y);
    expectSameAngle(e.z, GetParam().expected.z);
    // The angles read back name the same rotation.
    SceneObject& copy = engine.createObject("copy");
    copy.setEulerAngles(e);
    // Two perpendicular axes fix a rotation, so with forward and right equal the up axis needs no
    // check.
    expectNear(copy.forward(), o.forward());
    expectNear(copy.right(), o.right());
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerAngles,
                         ::testing::Values(EulerCase{{0, 90, 0}, {0, 90, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{0, 450, 0}, {0, 90, 0}}, EulerCase{{0, 360, 0}, {0, 0, 0}},
                                           EulerCase{{0, -1e-4f, 0}, {0, 0, 0}}, EulerCase{{-10, 0, 0}, {350, 0, 0}},
                                           EulerCase{{30, 200, 10}, {30, 200, 10}}, EulerCase{{0, 0, -45}, {0, 0, 315}},
                                           EulerCase{{20, -30, 400}, {20, 330, 40}}),
                         [](const auto& info) {
                             return test_names::words("set", info.param.set.x, info.param.set.y, info.param.set.z);
                         });

// A heading in degrees with its unit forward vector, (sin yaw, 0, cos yaw).
struct YawCase {
    float yaw;
    Vec3 forward;
};

class Yaw : public Transforms, public ::testing::WithParamInterface<YawCase> {};

TEST_P(Yaw, TurnsFromPlusZTowardPlusX) {
    SceneObject& o = engine.createObject("o");
    o.setEulerAngles({0, GetParam().yaw, 0});
    expectNear(o.forward(), GetParam().forward);
    const Vec3 f = GetParam().forward;
    // The way back, from direction to heading. Angles are compared modulo 360, so -90 would pass
    // for 270 as well.
    expectSameAngle(yawToward(f.x, f.z), GetParam().yaw);
}

INSTANTIATE_TEST_SUITE_P(Headings, Yaw,
                         ::testing::Values(YawCase{0, {0, 0, 1}}, YawCase{90, {1, 0, 0}}, YawCase{180, {0, 0, -1}},
                                           YawCase{270, {-1, 0, 0}},
                                           YawCase{45, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}}),
                         [](const auto& info) { return test_names::words("yaw", info.param.yaw); });

TEST_F(Transforms, TranslateSelfMovesAlongTheObjectsOwnAxes) {
    SceneObject& ship = engine.createObject("ship");
    ship.setPosition({1, 0, 1});
    ship.setEulerAngles({0, 90, 0});
    ship.translateSelf({0, 0, 2});  // forward is +x
    expectNear(ship.position(), {3, 0, 1});
    ship.translateSelf({1, 0, 0});  // right is -z
    expectNear(ship.position(), {3, 0, 0});
    // World movement ignores the ship's heading: 5 is simply added to z.
    ship.translateWorld({0, 0, 5});
    expectNear(ship.position(), {3, 0, 5});

    SceneObject& bowsprit = engine.createObject("bowsprit", &ship);
    bowsprit.translateSelf({0, 0, 1});  // turned with its parent
    // The bowsprit begins at the ship's position, (3, 0, 5), and inherits its heading, so its own
    // forward is +x too.
    expectNear(bowsprit.position(), {4, 0, 5});
    expectNear(bowsprit.localPosition(), {0, 0, 1});
}

TEST_F(Transforms, WorldPoseComposesThroughParents) {
    SceneObject& ship = engine.createObject("ship");
    ship.setPosition({10, 0, 0});
    ship.setEulerAngles({0, 90, 0});
    ship.setLocalScale({2, 2, 2});
    SceneObject& cannon = engine.createObject("cannon", &ship);
    cannon.setLocalPosition({0, 1, 5});
    cannon.setLocalEulerAngles({0, 90, 0});
    // The local offset (0, 1, 5) doubles to (0, 2, 10), the quarter turn makes that (10, 2, 0),
    // and the ship's position adds 10 to x.
    expectNear(cannon.position(), {20, 2, 0});  // 5 ahead, scaled by 2, along the ship's +x
    expectSameAngle(cannon.eulerAngles().y, 180);
    // The cannon has no scale of its own, so it shows the ship's.
    expectNear(cannon.lossyScale(), {2, 2, 2});

    cannon.setPosition({10, 0, -4});  // world in, local out
    // The cannon is now (0, 0, -4) from the ship. The ship's right is -z, so that is 4 to the
    // right, halved by the scale of 2.
    expectNear(cannon.localPosition(), {2, 0, 0});
    cannon.setEulerAngles({0, 0, 0});
    // To face world yaw 0 under a parent at 90, the local yaw must be -90, read back as 270.
    expectSameAngle(cannon.localEulerAngles().y, 270);
    // The matrix carries the inherited scale but no turn: (0, 0, 1) becomes (0, 0, 2), added to
    // (10, 0, -4).
    expectNear(cannon.worldMatrix().transformPoint({0, 0, 1}), {10, 0, -2});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    SceneObject& dock = engine.createObject("dock");
    dock.setPosition({0, 0, 10});
    dock.setEulerAngles({0, 180, 0});
    // The scale is the same along x and z, so a turn about y causes no skew and the world pose can
    // be kept exactly.
    dock.setLocalScale({2, 1, 2});
    SceneObject& boat = engine.createObject("boat");
    boat.setPosition({3, 0, 4});
    boat.setEulerAngles({0, 30, 0});

    boat.setParent(&dock);  // world stays
    expectNear(boat.position(), {3, 0, 4});
    expectSameAngle(boat.eulerAngles().y, 30);
    // Size is kept too, so the boat's local scale has to make up for the dock's.
    expectNear(boat.lossyScale(), {1, 1, 1});
    EXPECT_EQ(boat.parent(), &dock);
    EXPECT_EQ(dock.children().size(), 1u);

    boat.setParent(nullptr, false);  // local stays: the local pose becomes the world pose
    // The local position was worked out when the boat joined the dock: the offset (3, 0, -6),
    // turned by 180 and halved, is (-1.5, 0, 3). With the parent gone, the boat jumps there in the
    // world.
    const Vec3 local = boat.localPosition();
    expectNear(boat.position(), local);
    EXPECT_TRUE(dock.children().empty());

    SceneObject& other = engine.createObject("other");
    other.setPosition({1, 2, 3});
    other.setParent(&dock, false);
    expectNear(other.localPosition(), {1, 2, 3});
    // Step by step, (1, 2, 3) scales to (2, 2, 6), turns to (-2, 2, -6), and the dock's z of 10
    // brings it to (-2, 2, 4).
    expectNear(other.position(), {-2, 2, 4});  // turned 180 and scaled by 2 around the dock
}

TEST_F(Transforms, ReparentingIntoOwnDescendantIsRefused) {
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b", &a);
    SceneObject& c = engine.createObject("c", &b);
    // This would close a loop from a through b and c back to a, and a walk up the parents would
    // never end. The call leaves the tree as it was.
    a.setParent(&c);
    EXPECT_EQ(a.parent(), nullptr);
    // An object as its own parent is the shortest such loop.
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    // The chain below a must still be whole after both refusals.
    EXPECT_EQ(&c.root(), &a);
    EXPECT_EQ(a.findDescendant("c"), &c);
    EXPECT_EQ(a.findChild("c"), nullptr) << "direct children only";
}

}  // namespace
}  // namespace core_test
