// Random worlds of solids and triggers, some far wider than the grid allows:
// every ray cast (with and without triggers) and every sphere overlap must give
// what testing each collider in registration order gives, also after solids
// move, grow past the grid, shrink back, turn into triggers and back, leave,
// and join between passes.
#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/world_shape.h"
#include "support/case_names.h"

namespace physics_test {
namespace {

// One random world: the cell size goes to the fixture, and the two counts set the number of bodies
// and the share of each kind. Cases that leave out the last two fields get the giants and need
// more than 100 hits.
struct MixedCase {
    const char* name;
    float cellSize;
    int solids;
    int triggers;
    bool giants = true;  // solids too wide for the grids as well
    int minHits = 100;   // fewer would say little
};

// Compares the world's queries with a plain loop over every collider. The list objects must stay
// in registration order, because the reference settles equal distances and orders its overlaps by
// it; a test that adds a body or brings one back has to keep the list in step.
class MixedWorld : public PhysicsFixture, public ::testing::WithParamInterface<MixedCase> {
protected:
    MixedWorld() : PhysicsFixture(GetParam().cellSize) {}

    SceneObject& randomBody(bool trigger) {
        std::string name = "o";
        name += std::to_string(objects.size());
        const Vec3 at{rng.range(-60, 60), rng.range(-2, 2), rng.range(-60, 60)};
        SceneObject& o = rng.value() < 0.5f
                             ? sphere(name, at, rng.range(0.3f, 6), trigger)
                             : box(name, at, {rng.range(0.5f, 14), rng.range(0.5f, 4), rng.range(0.5f, 14)},
                                   rng.range(0, 360), trigger);
        // About a fifth of the bodies go to layer 8, so the three query masks give different
        // answers.
        if (rng.value() < 0.2f) o.setLayer(8);
        objects.push_back(&o);
        return o;
    }

    void populate() {
        // Each body is drawn as a solid or a trigger, so the counts are only what to expect: with
        // 12 and 200, about 12 of the 212 turn out solid. Drawing also mixes the two kinds in
        // registration order.
        for (int i = 0; i < GetParam().solids + GetParam().triggers; ++i)
            randomBody(rng.rangeInt(0, GetParam().solids + GetParam().triggers) >= GetParam().solids);
        if (!GetParam().giants) return;
        // Solids too wide for the contact grid, and one too wide for any grid.
        objects.push_back(&box("reef", {0, 0, 30}, {700, 3, 20}, 10, false));
        objects.push_back(&sphere("atoll", {-40, 0, -40}, 90, false));
        // Its near side is at x = 100, just beyond the 90 within which the rays start.
        objects.push_back(&sphere("continent", {600, 0, 0}, 500, false));
        objects.push_back(&sphere("fog", {20, 0, -20}, 200, true));
    }

    // The nearest hit by testing every live collider in registration order.
    std::optional<RayHit> referenceRay(Vec3 origin, Vec3 direction, float length, std::uint32_t mask,
                                       bool triggers) const {
        // Normalized so that the distance is in world units whatever the length of the direction,
        // as the sloping rays and the fan's side rays are not of unit length.
        const Vec3 dir = direction.normalized();
        std::optional<RayHit> best;
        for (SceneObject* o : objects) {
            Collider* c = o->get<Collider>();
            if (!c->registered() || !(layerBit(o->layer()) & mask) || (c->isTrigger && !triggers)) continue;
            // The best distance so far becomes the new limit, and the strict comparison below
            // keeps the earlier registered collider when two are hit at the same distance.
            const auto t = rayEntry(worldShapeOf(*c), origin, dir, best ? best->distance : length);
            if (t && (!best || *t < best->distance)) best = RayHit{c, o, origin + dir * *t, *t};
        }
        return best;
    }

    // The result is in registration order, and the caller compares whole vectors, so overlapSphere
    // must match in order as well as in content.
    std::vector<Collider*> referenceOverlap(Vec3 center, float radius, std::uint32_t mask) const {
        const WorldShape query = WorldShape::sphere(center, radius);
        std::vector<Collider*> out;
        for (SceneObject* o : objects) {
            Collider* c = o->get<Collider>();
            if (c->registered() && (layerBit(o->layer()) & mask) && overlaps(query, worldShapeOf(*c))) out.push_back(c);
        }
        return out;
    }

    void expectQueriesMatchReference(const std::string& when) {
        constexpr std::uint32_t kMasks[] = {kAllLayers, kAllLayers & ~layerBit(8), layerBit(8)};
        int hits = 0;
        for (int i = 0; i < 400; ++i) {
            const Vec3 origin{rng.range(-90, 90), rng.range(-1, 1), rng.range(-90, 90)};
            const float yaw = rng.range(0, 6.2832f);
            const Vec3 direction{std::sin(yaw), rng.value() < 0.1f ? rng.range(-1, 1) : 0, std::cos(yaw)};
            // Every fiftieth ray is practically endless, every third may reach 200 and the others
            // stay under 12, so both long walks through the grid and short ones within a few cells
            // are covered.
            const float length = i % 50 == 0 ? 1e6f : rng.range(0.5f, i % 3 == 0 ? 200.0f : 12.0f);
            const std::uint32_t mask = kMasks[i % 3];
            for (const bool triggers : {false, true}) {
                const auto got = world.raycast(origin, direction, length, mask, triggers);
                const auto want = referenceRay(origin, direction, length, mask, triggers);
                // A failed assertion leaves only this helper, not the test that called it, so the
                // later stages of the test still run.
                ASSERT_EQ(got.has_value(), want.has_value()) << when << ", ray " << i << ", triggers " << triggers;
                if (!got) continue;
                ++hits;
                EXPECT_EQ(got->collider, want->collider) << when << ", ray " << i << ", triggers " << triggers;
                // Compared exactly and not within a tolerance: the world must arrive at the same
                // float as the reference, down to the rounding.
                EXPECT_EQ(got->distance, want->distance) << when << ", ray " << i;
            }
            expectFanMatchesReference(origin, yaw, length, mask, when + ", fan " + std::to_string(i));
            if (i % 4 != 0) continue;
            std::vector<Collider*> got;
            const Vec3 center{origin.x, 0, origin.z};
            const float radius = rng.range(0, i % 40 == 0 ? 300.0f : 10.0f);
            world.overlapSphere(center, radius, mask, got);
            EXPECT_EQ(got, referenceOverlap(center, radius, mask)) << when << ", sphere " << i;
        }
        // Guards against a world so empty that agreeing on misses would pass. Rays with and
        // without triggers are counted separately, so 400 rounds give at most 800 hits.
        EXPECT_GT(hits, GetParam().minHits) << when << ": too few hits to mean something";
    }

    // A bot's probe: one ray ahead and two shorter ones to either side.
    void expectFanMatchesReference(Vec3 origin, float yaw, float length, std::uint32_t mask, const std::string& when) {
        const Vec3 ahead{std::sin(yaw), 0, std::cos(yaw)}, right{ahead.z, 0, -ahead.x};
        // The side directions are about 1.22 long, since 1 + 0.49 = 1.49 under the root, and are
        // passed as they are. Their lengths still mean world distance, so the fan has to normalize
        // them. It takes no trigger flag and is compared with solids only.
        const PhysicsWorld::Probe rays[] = {
            {ahead, length}, {ahead - right * 0.7f, length * 0.55f}, {ahead + right * 0.7f, length * 0.55f}};
        std::optional<RayHit> got[3];
        world.raycastFan(origin, rays, mask, got);
        for (int r = 0; r < 3; ++r) {
            const auto want = referenceRay(origin, rays[r].direction, rays[r].length, mask, false);
            ASSERT_EQ(got[r].has_value(), want.has_value()) << when << ", ray " << r;
            if (want) {
                EXPECT_EQ(got[r]->collider, want->collider) << when << ", ray " << r;
            }
        }
    }

    // A collider that joins again counts as registered last.
    void rejoined(SceneObject& o) {
        // The object must already be in the list, as erasing the end iterator is undefined.
        objects.erase(std::find(objects.begin(), objects.end(), &o));
        objects.push_back(&o);
    }

    std::vector<SceneObject*> solidObjects() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : objects)
            if (o->get<Collider>()->registered() && !o->get<Collider>()->isTrigger) out.push_back(o);
        return out;
    }

    // A fixed seed gives each case the same world on every run, so a failure can be repeated.
    // Adding or removing a draw changes everything drawn after it.
    Random rng{7};
    std::vector<SceneObject*> objects;
};

TEST_P(MixedWorld, QueriesMatchTestingEveryCollider) {
    populate();
    // No pass has run yet, so the queries must already see colliders that have only just joined.
    expectQueriesMatchReference("before the first pass");
    step();
    expectQueriesMatchReference("after the first pass");

    for (SceneObject* o : solidObjects())
        if (rng.value() < 0.3f) o->translateWorld({rng.range(-5, 5), 0, rng.range(-5, 5)});
    step();
    expectQueriesMatchReference("after some solids moved");
    step();
    expectQueriesMatchReference("after a pass where nothing moved");
}

TEST_P(MixedWorld, SolidsThatGrowShrinkOrTurnIntoTriggersAreFoundWhereTheyNowAre) {
    populate();
    step();
    // A snapshot taken before the changes: solids[1] stays reachable through it after it turns
    // into a trigger and would no longer be listed.
    std::vector<SceneObject*> solids = solidObjects();
    ASSERT_GT(solids.size(), 4u);
    SceneObject& grower = *solids[0];
    grower.setLocalScale({120, 1, 120});  // past every grid's cap
    solids[1]->get<Collider>()->isTrigger = true;
    step();
    expectQueriesMatchReference("after one grew and one turned trigger");

    grower.setLocalScale({1, 1, 1});
    solids[1]->get<Collider>()->isTrigger = false;
    // Short-circuiting draws a random number only for triggers, about a tenth of which become
    // solid and must now stop rays that ignore triggers.
    for (SceneObject* o : objects)
        if (o->get<Collider>()->isTrigger && rng.value() < 0.1f) o->get<Collider>()->isTrigger = false;
    step();
    expectQueriesMatchReference("after it shrank and triggers turned solid");
}

TEST_P(MixedWorld, CollidersLeavingAndJoiningBetweenPassesAreSeenAtOnce) {
    populate();
    step();
    std::vector<SceneObject*> solids = solidObjects();
    for (std::size_t i = 0; i < solids.size(); i += 3) solids[i]->get<Collider>()->setEnabled(false);
    for (int i = 0; i < 10; ++i) randomBody(i % 2 == 0);
    // There is deliberately no step before this: the disabled solids must be gone and the ten new
    // bodies found without waiting for a pass.
    expectQueriesMatchReference("with colliders gone and new ones pending");
    step();  // freed slots now taken by newcomers
    for (int i = 0; i < 10; ++i) randomBody(i % 2 == 0);
    step();
    expectQueriesMatchReference("after the newcomers took the freed slots");
    for (std::size_t i = 0; i < solids.size(); i += 3) {
        solids[i]->get<Collider>()->setEnabled(true);
        // Called in the same order as the colliders are enabled, so the list ends in the order in
        // which the world registered them again.
        rejoined(*solids[i]);
    }
    step();
    expectQueriesMatchReference("after the solids came back");
}

// With bodies enough, a body far wider than a cell is listed in the grid's
// cells rather than tested against everything: it must still meet each body
// it overlaps, once, and queries must still find it.
TEST_P(MixedWorld, ABigTriggerMeetsEveryBodyItOverlaps) {
    populate();
    SceneObject& squall = sphere("squall", {-10, 0, 10}, 70, true);
    objects.push_back(&squall);
    step();
    const WorldShape shape = worldShapeOf(*squall.get<Collider>());
    int overlapping = 0;
    for (SceneObject* o : objects)
        if (o != &squall && overlaps(shape, worldShapeOf(*o->get<Collider>()))) ++overlapping;
    ASSERT_GT(overlapping, 50);
    // Checked from both sides: the squall's own count here, and below the lines in which another
    // body was told of it. A body listed in several cells but paired more than once would push
    // either number too high.
    EXPECT_EQ(squall.get<ContactLog>()->enters, overlapping);
    int told = 0;
    for (const std::string& line : takeLog()) told += line.ends_with("<-squall") ? 1 : 0;
    EXPECT_EQ(told, overlapping);
    expectQueriesMatchReference("with the squall");
}

// Cells of 1 are smaller than most bodies and cells of 50 hold many at once. The open sea has no
// giants to stop the rays, so it asks for only 50 hits.
INSTANTIATE_TEST_SUITE_P(Worlds, MixedWorld,
                         ::testing::Values(MixedCase{"few_solids", 8, 12, 200}, MixedCase{"many_solids", 8, 120, 200},
                                           MixedCase{"fine_cells", 1, 40, 150}, MixedCase{"coarse_cells", 50, 60, 100},
                                           MixedCase{"crowded", 8, 40, 900},
                                           MixedCase{"open_sea", 8, 12, 200, false, 50}),
                         test_names::byDescription);

}  // namespace
}  // namespace physics_test
