// A fan cast with a memo of the islands near its last look must run each
// ray as far as the same fan without one, wherever the point wanders.
#include <cmath>
#include <iterator>

#include "battle/near_solids.h"
#include "platform/core/random.h"
#include "platform/physics/physics_fixture.h"

namespace physics_test {
namespace {

using game::NearSolids;

class NearSolidsTest : public PhysicsFixture {
protected:
    void islands() {
        box("long", {20, 0, 0}, {4, 3, 60}, 30, false);
        box("square", {-25, 0, 15}, {10, 3, 10}, 0, false);
        sphere("rock", {0, 0, -30}, 3, false);
        sphere("buoy", {8, 0, 8}, 1, false);
        sphere("ship", {0, 0, 5}, 2, true);  // a trigger: these rays never see it
        step();
    }
    // A ship's wandering course among the islands: a step along a heading
    // that drifts, pulled back in when it strays out.
    static void wander(Random& random, Vec3& at, float& yaw, float drift) {
        yaw += random.range(-drift, drift);
        at += Vec3{std::sin(yaw), 0, std::cos(yaw)} * random.range(0, 0.6f);
        if (at.length() > 45) at = at * 0.5f;
    }
    // A bot's three probes from the point, turned by the yaw.
    void expectSameFan(Vec3 at, float yaw, NearSolids& memo, const std::string& what) {
        const Vec3 f{std::sin(yaw), 0, std::cos(yaw)}, r{f.z, 0, -f.x};
        const PhysicsWorld::Probe rays[] = {{f, 9}, {f - r * 0.7f, 5}, {f + r * 0.7f, 5}};
        std::optional<RayHit> plain[3];
        float kept[3];
        world.raycastFan(at, rays, kAllLayers, plain);
        memo.raycastFanDistances(world, at, rays, kAllLayers, kept);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(plain[i].has_value(), std::isfinite(kept[i])) << what << " ray " << i;
            if (plain[i]) {
                EXPECT_EQ(plain[i]->distance, kept[i]) << what << " ray " << i;
            }
        }
    }

    // Clear means clear: no ray of that length from the point, every 15 degrees round, hits.
    void expectNoRayHits(Vec3 at, float length, const std::string& what) {
        for (int k = 0; k < 24; ++k) {
            const float r = static_cast<float>(k) * 15 / 57.29578f;
            ASSERT_FALSE(world.raycast(at, {std::sin(r), 0, std::cos(r)}, length)) << what << " at " << k * 15;
        }
    }
};

TEST_F(NearSolidsTest, GivesThePlainFanWhereverThePointWanders) {
    islands();
    Random random(3);
    NearSolids memo;
    Vec3 at{0, 0, 0};
    float yaw = 0;
    int hitting = 0;
    for (int i = 0; i < 20000; ++i) {
        wander(random, at, yaw, 0.2f);
        expectSameFan(at, yaw, memo, "step " + std::to_string(i));
        if (HasFatalFailure()) return;
        std::optional<RayHit> h[1];
        const PhysicsWorld::Probe ahead[] = {{{std::sin(yaw), 0, std::cos(yaw)}, 9}};
        world.raycastFan(at, ahead, kAllLayers, h);
        hitting += h[0].has_value();
    }
    EXPECT_GT(hitting, 500) << "the walk went near islands";
}

// Clear by the memo means clear: no ray of that length from the point hits.
TEST_F(NearSolidsTest, ClearOfSolidsOnlyWhereNoRayCanHit) {
    islands();
    Random random(5);
    NearSolids memo;
    Vec3 at{0, 0, 0};
    float heading = 0;
    int clear = 0, blocked = 0;
    for (int i = 0; i < 5000; ++i) {
        wander(random, at, heading, 0.3f);
        if (!memo.clearOfSolids(world, at, 9, platform::kAllLayers)) {
            ++blocked;
            continue;
        }
        ++clear;
        expectNoRayHits(at, 9, "step " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(clear, 500);
    EXPECT_GT(blocked, 500);
}

// A bot asks with its probe's length every frame and now and then with a
// feeler's: whatever the memo keeps for one length must not answer for another.
TEST_F(NearSolidsTest, ClearOfSolidsHoldsForEachLengthAskedInTurn) {
    islands();
    Random random(7);
    NearSolids memo;
    Vec3 at{0, 0, 0};
    float heading = 0;
    constexpr float kLengths[] = {9, 12, 9, 9, 3};
    int clear[std::size(kLengths)] = {}, blocked = 0;
    for (int i = 0; i < 5000; ++i) {
        wander(random, at, heading, 0.3f);
        const std::size_t which = static_cast<std::size_t>(i) % std::size(kLengths);
        const float length = kLengths[which];
        if (!memo.clearOfSolids(world, at, length, platform::kAllLayers)) {
            ++blocked;
            continue;
        }
        ++clear[which];
        expectNoRayHits(at, length, "step " + std::to_string(i) + " length " + std::to_string(length));
        if (HasFatalFailure()) return;
    }
    for (std::size_t j = 0; j < std::size(kLengths); ++j) EXPECT_GT(clear[j], 100) << "length " << kLengths[j];
    EXPECT_GT(blocked, 500);
}

TEST_F(NearSolidsTest, SeesIslandsThatAppearMoveOrGrow) {
    islands();
    NearSolids memo;
    const Vec3 at{0, 0, -10};
    expectSameFan(at, 0, memo, "first look");
    const std::uint64_t kept = memo.revision;
    ASSERT_NE(kept, 0u);
    sphere("shell", {0, 0, -7}, 0.5f, true);
    expectSameFan(at, 0, memo, "shell placed, not yet synced");
    EXPECT_EQ(memo.revision, kept) << "a trigger joining leaves the memo good";
    EXPECT_EQ(world.solidRevision(), kept);
    sphere("new reef", {0, 0, -4}, 1, false);
    expectSameFan(at, 0, memo, "placed, not yet synced");
    EXPECT_EQ(world.solidRevision(), 0u) << "a solid joining does not";
    step();
    expectSameFan(at, 0, memo, "placed");
    engine.find("new reef")->get<SphereCollider>()->setEnabled(false);
    step();
    expectSameFan(at, 0, memo, "taken away");
    engine.find("rock")->setPosition({0, 0, -5});
    step();
    expectSameFan(at, 0, memo, "drifted in");
    engine.find("square")->get<BoxCollider>()->size = {60, 3, 60};
    step();
    expectSameFan(at, 0, memo, "grew");
}

// Moving hulls never enter the memo: asked of the islands' layer alone it
// stands however they sail; asked of the hulls' layer it never says clear.
TEST_F(NearSolidsTest, MovingBodiesLeaveTheMemoAloneAndAreNeverCalledClear) {
    constexpr int kHullLayer = 3, kLandLayer = 4;
    world.setLayersBlock(kHullLayer, kLandLayer, true);
    world.setLayersBlock(kHullLayer, kHullLayer, true);
    sphere("rock", {0, 0, 0}, 2, false).setLayer(kLandLayer);
    box("wall", {20, 0, 0}, {2, 4, 10}, 0, false).setLayer(kLandLayer);
    step();
    NearSolids memo;
    ASSERT_TRUE(memo.clearOfSolids(world, {-30, 0, 0}, 9, kAllLayers));
    const std::uint64_t kept = memo.revision;
    auto boat = [&](const std::string& name, Vec3 at) -> SceneObject& {
        SceneObject& root = engine.createObject(name);
        root.setPosition(at);
        root.add<PhysicsBody>();
        SceneObject& hull = engine.createObject(name + " hull", &root);
        hull.setLayer(kHullLayer);
        hull.add<SphereCollider>().radius = 1.5f;
        return root;
    };
    SceneObject& a = boat("a", {10, 0, -5});
    SceneObject& b = boat("b", {10, 0, 5});
    for (int i = 0; i < 80; ++i) {
        a.translateWorld(Vec3{0, 0, 6} * Engine::kFixedStep);
        b.translateWorld(Vec3{0, 0, -6} * Engine::kFixedStep);
        step();
    }
    EXPECT_TRUE(memo.clearOfSolids(world, {-30, 0, 0}, 9, 1u << kLandLayer));
    EXPECT_EQ(memo.revision, kept) << "the memo still holds";
    EXPECT_FALSE(memo.clearOfSolids(world, {-30, 0, 0}, 9, 1u << kHullLayer)) << "no memo speaks for the moving solids";
    float runs[1];
    const PhysicsWorld::Probe toward[] = {{{1, 0, 0}, 50}};
    memo.raycastFanDistances(world, {-30, 0, 0}, toward, 1u << kHullLayer, runs);
    const std::optional<RayHit> plain = world.raycast({-30, 0, 0}, {1, 0, 0}, 50, 1u << kHullLayer);
    ASSERT_EQ(plain.has_value(), std::isfinite(runs[0]));
    if (plain) {
        EXPECT_EQ(plain->distance, runs[0]) << "a fan that asks for hulls casts plainly";
    }
}

}  // namespace
}  // namespace physics_test
