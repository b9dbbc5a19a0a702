// The open water round a point: a bound a bot can rely on to skip its rays.
#include <cmath>

#include "platform/core/random.h"
#include "platform/physics/physics_fixture.h"

namespace physics_test {
namespace {

class SolidClearanceTest : public PhysicsFixture {
protected:
    void islands() {
        box("long", {20, 0, 0}, {4, 3, 60}, 30, false);
        box("square", {-25, 0, 15}, {10, 3, 10}, 0, false);
        sphere("rock", {0, 0, -30}, 3, false);
        sphere("ship", {0, 0, 5}, 2, true);  // a trigger: rays skipping triggers never see it
        step();
    }
};

// No ray skipping triggers that is shorter than the clearance hits anything,
// and the clearance is not far short of the real gap: a ray a little longer
// than it, aimed well, does hit.
TEST_F(SolidClearanceTest, NoShorterRayHitsAndTheBoundIsTight) {
    islands();
    Random random(3);
    int tight = 0;
    for (int i = 0; i < 300; ++i) {
        const Vec3 at{random.range(-60, 60), 0, random.range(-60, 60)};
        const PhysicsWorld::SolidClearance c = world.solidClearance(at);
        ASSERT_NE(c.revision, 0u);
        if (c.distance <= 0) continue;  // on or in an island
        for (int k = 0; k < 72; ++k) {
            const float r = static_cast<float>(k) * 5 / 57.29578f;
            ASSERT_FALSE(world.raycast(at, {std::sin(r), 0, std::cos(r)}, c.distance))
                << "from " << at.x << "," << at.z << " at " << k * 5;
        }
        bool hitJustBeyond = false;
        for (int k = 0; k < 360 && !hitJustBeyond; ++k) {
            const float r = static_cast<float>(k) / 57.29578f;
            hitJustBeyond = world.raycast(at, {std::sin(r), 0, std::cos(r)}, c.distance * 1.05f + 0.1f).has_value();
        }
        tight += hitJustBeyond;
    }
    EXPECT_GT(tight, 200);
}

TEST_F(SolidClearanceTest, TheRevisionMovesOnlyWhenASolidDoes) {
    islands();
    const std::uint64_t first = world.solidRevision();
    ASSERT_NE(first, 0u);
    engine.find("ship")->setPosition({3, 0, 5});
    step();
    EXPECT_EQ(world.solidRevision(), first) << "a trigger moved";
    engine.find("rock")->setPosition({0, 0, -10});
    step();
    const std::uint64_t moved = world.solidRevision();
    EXPECT_NE(moved, first);
    EXPECT_EQ(world.solidClearance({0, 0, 0}).revision, moved);

    sphere("new reef", {0, 0, 2}, 1, false);
    EXPECT_EQ(world.solidRevision(), 0u) << "a collider waits for the next pass";
    EXPECT_EQ(world.solidClearance({0, 0, 0}).revision, 0u);
    step();
    EXPECT_NE(world.solidRevision(), 0u);
    EXPECT_NE(world.solidRevision(), moved);
    EXPECT_LT(world.solidClearance({0, 0, 0}).distance, 1.01f);

    engine.find("new reef")->get<SphereCollider>()->setEnabled(false);
    step();
    EXPECT_GT(world.solidClearance({0, 0, 0}).distance, 5) << "a solid gone";
}

TEST_F(SolidClearanceTest, OpenSeaIsClearEverywhere) {
    sphere("ship", {0, 0, 0}, 2, true);
    step();
    EXPECT_TRUE(std::isinf(world.solidClearance({0, 0, 0}).distance));
    EXPECT_EQ(world.solidClearance({NAN, 0, 0}).revision, 0u);
}

}  // namespace
}  // namespace physics_test
