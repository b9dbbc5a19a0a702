// Solid contacts: bodies driven into still solids and into each other are
// pushed clear after every fixed step, by mass, their whole trees as one;
// still solids never give way, and triggers and the still solids' list
// stand as they were.
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/world_shape.h"

namespace physics_test {
namespace {

constexpr int kHullLayer = 3, kLandLayer = 4, kOtherLayer = 5;
constexpr float kDeep = 0.02f;  // an overlap deeper than this share of the smaller radius counts

class SolidContactsTest : public PhysicsFixture {
protected:
    SolidContactsTest() {
        world.setLayersBlock(kHullLayer, kLandLayer, true);
        world.setLayersBlock(kHullLayer, kHullLayer, true);
        world.setMeasureOverlaps(true);
    }
    // A body with one sphere on a child, as a hull under a ship.
    SceneObject& boat(const std::string& name, Vec3 at, float radius, float mass = 1, bool keepHeight = true) {
        SceneObject& root = engine.createObject(name);
        root.setPosition(at);
        auto& body = root.add<PhysicsBody>();
        body.mass = mass;
        body.keepHeight = keepHeight;
        SceneObject& hull = engine.createObject(name + " hull", &root);
        hull.setLayer(kHullLayer);
        hull.add<SphereCollider>().radius = radius;
        return root;
    }
    SceneObject& rock(Vec3 at, float radius) {
        SceneObject& o = sphere("rock", at, radius, false);
        o.setLayer(kLandLayer);
        return o;
    }
    SceneObject& wall(Vec3 at, Vec3 size, float yaw) {
        SceneObject& o = box("wall", at, size, yaw, false);
        o.setLayer(kLandLayer);
        return o;
    }
    // Moves every body by its velocity, then runs the step.
    void sail(const std::vector<std::pair<SceneObject*, Vec3>>& moves, int steps) {
        for (int i = 0; i < steps; ++i) {
            for (const auto& [o, v] : moves) o->translateWorld(v * Engine::kFixedStep);
            step();
            worst = std::max(worst, world.takeDeepestOverlap());
        }
    }
    // Steers straight at the point every step, as a ship making for it would.
    void driveAt(SceneObject& b, Vec3 point, float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            Vec3 to = point - b.position();
            to.y = 0;
            if (to.length() > 1e-3f) sail({{&b, to.normalized() * speed}}, 1);
        }
    }
    float worst = 0;
};

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// ---- against still solids --------------------------------------------------

struct Approach {
    const char* name;
    float degrees;  // the way it comes from, round the obstacle
};

class DrivenAtAnIsland : public SolidContactsTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(DrivenAtAnIsland, StopsAtTheShoreOfARoundOne) {
    const float a = GetParam().degrees / 57.29578f;
    const Vec3 from{20 * std::sin(a), 0, 20 * std::cos(a)};
    rock({0, 0, 0}, 5);
    SceneObject& b = boat("boat", from, 1.5f);
    driveAt(b, {}, 8, 200);  // far more than it takes to get there
    EXPECT_NEAR(flatDistance(b.position(), {}), 6.5f, 0.05f) << "it stops at the shore";
    EXPECT_LE(worst, kDeep);
}

TEST_P(DrivenAtAnIsland, StopsAtTheShoreOfATurnedBlock) {
    const float a = GetParam().degrees / 57.29578f;
    const Vec3 from{20 * std::sin(a), 0, 20 * std::cos(a)};
    wall({0, 1, 0}, {6, 4, 6}, 30);
    SceneObject& b = boat("boat", from, 1.5f);
    driveAt(b, {}, 8, 200);
    // Wherever it came to rest, no part of the block lies nearer than its radius.
    const WorldShape block = WorldShape::box({0, 1, 0}, Quat::euler({0, 30, 0}), {3, 2, 3});
    Vec3 at = b.position();
    at.y = 1;
    EXPECT_NEAR(gapTo(block, at), 1.5f, 0.05f) << at.x << " " << at.z;
    EXPECT_LE(worst, kDeep);
}

INSTANTIATE_TEST_SUITE_P(FromEveryQuarter, DrivenAtAnIsland,
                         ::testing::Values(Approach{"north", 0}, Approach{"northeast", 45}, Approach{"east", 90},
                                           Approach{"south_by_east", 170}, Approach{"southwest", 225},
                                           Approach{"west_by_north", 280}, Approach{"onto_a_corner", 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolidContactsTest, SlidesAlongAShoreMetAtAGlancingAngle) {
    wall({0, 0, 0}, {2, 4, 200}, 0);  // a long shore along z, its face at x = 1
    SceneObject& b = boat("boat", {3, 0, -40}, 1.5f);
    // Heading 20 degrees into the shore.
    const Vec3 v{-std::sin(0.349f) * 8, 0, std::cos(0.349f) * 8};
    sail({{&b, v}}, 250);  // 5 s
    EXPECT_NEAR(b.position().x, 2.5f, 0.01f) << "held against the face";
    EXPECT_GT(b.position().z, -40 + 0.9f * 5 * v.z) << "most of its way kept along the shore";
    EXPECT_LE(worst, kDeep);
}

// ---- bodies against each other ------------------------------------------------

struct Meeting {
    const char* name;
    Vec3 aFrom, aVelocity, bFrom, bVelocity;
};

class TwoBodiesMeet : public SolidContactsTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(TwoBodiesMeet, NeverOverlap) {
    const Meeting& m = GetParam();
    SceneObject& a = boat("a", m.aFrom, 1.5f);
    SceneObject& b = boat("b", m.bFrom, 1.5f);
    float closest = 1e9f;
    for (int i = 0; i < 150; ++i) {
        sail({{&a, m.aVelocity}, {&b, m.bVelocity}}, 1);
        closest = std::min(closest, flatDistance(a.position(), b.position()));
    }
    EXPECT_LE(worst, kDeep);
    EXPECT_GE(closest, 3 * (1 - kDeep));
    EXPECT_LT(closest, 3.05f) << "they did meet";
}

INSTANTIATE_TEST_SUITE_P(Ways, TwoBodiesMeet,
                         ::testing::Values(Meeting{"head_on", {0, 0, -10}, {0, 0, 6}, {0, 0, 10}, {0, 0, -6}},
                                           Meeting{"side_on", {-10, 0, 0}, {6, 0, 0}, {0, 0, -10}, {0, 0, 6}},
                                           Meeting{"into_a_stationary_one", {0, 0, -10}, {0, 0, 8}, {0.5f, 0, 0}, {}},
                                           Meeting{"overtaking", {0, 0, -10}, {0, 0, 9}, {0.3f, 0, -4}, {0, 0, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolidContactsTest, TheLighterBodyGivesWayByTheHeaviersShare) {
    SceneObject& big = boat("big", {-1, 0, 0}, 1.5f, 3);
    SceneObject& small = boat("small", {1, 0, 0}, 1.5f, 1);
    step();  // 1 unit of overlap: the small one moves three quarters of it
    EXPECT_NEAR(big.position().x, -1.25f, 1e-3f);
    EXPECT_NEAR(small.position().x, 1.75f, 1e-3f);
}

TEST_F(SolidContactsTest, ABodyPushedByAnotherIsNeverPushedIntoAnIsland) {
    wall({0, 0, 0}, {2, 4, 40}, 0);
    SceneObject& small = boat("small", {2.6f, 0, 0}, 1.5f, 1);
    SceneObject& big = boat("big", {6, 0, 0}, 2, 10);
    sail({{&big, {-6, 0, 0}}}, 100);  // the big one shoves it at the shore
    EXPECT_GE(small.position().x, 2.5f - 1.5f * kDeep);
    EXPECT_LE(worst, kDeep);
}

TEST_F(SolidContactsTest, TwoBodiesWedgedInAChannelStopRatherThanOverlap) {
    wall({-4, 0, 0}, {2, 4, 40}, 0);  // a channel 6 wide: room for one, not two abreast
    wall({4, 0, 0}, {2, 4, 40}, 0);
    SceneObject& a = boat("a", {-1.4f, 0, -8}, 1.5f);
    SceneObject& b = boat("b", {1.4f, 0, 8}, 1.5f);
    float closest = 1e9f;
    for (int i = 0; i < 200; ++i) {
        sail({{&a, {0.5f, 0, 5}}, {&b, {-0.5f, 0, -5}}}, 1);
        closest = std::min(closest, flatDistance(a.position(), b.position()));
    }
    EXPECT_LE(worst, kDeep);
    EXPECT_GE(closest, 3 * (1 - kDeep));
    for (const SceneObject* o : {&a, &b}) EXPECT_LE(std::fabs(o->position().x), 1.5f + 1.5f * kDeep);
}

// Which layers block each other decides which bodies are pushed apart, for a
// crowd all on one layer as for a mixed one: the sweep tests layers only
// when the bodies stand on more than one, or on one that does not block itself.
struct LayerMeeting {
    const char* name;
    int aLayer, bLayer;
    int farLayer;  // a third body's, far off
    bool pushed;
};

class TwoBodiesOnLayers : public SolidContactsTest, public ::testing::WithParamInterface<LayerMeeting> {};

TEST_P(TwoBodiesOnLayers, ArePushedApartOnlyWhereTheirLayersBlock) {
    const LayerMeeting& m = GetParam();
    SceneObject& a = boat("a", {-1, 0, 0}, 1.5f);
    SceneObject& b = boat("b", {1, 0, 0}, 1.5f);
    a.findChild("a hull")->setLayer(m.aLayer);
    b.findChild("b hull")->setLayer(m.bLayer);
    // A third body far off, so that a crowd on one layer and one on two
    // are both met.
    boat("far", {100, 0, 0}, 1.5f).findChild("far hull")->setLayer(m.farLayer);
    step();
    step();
    EXPECT_EQ(flatDistance(a.position(), b.position()) > 2.5f, m.pushed) << flatDistance(a.position(), b.position());
}

INSTANTIATE_TEST_SUITE_P(
    Layers, TwoBodiesOnLayers,
    ::testing::Values(LayerMeeting{"both_on_a_layer_that_blocks_itself", kHullLayer, kHullLayer, kHullLayer, true},
                      LayerMeeting{"both_on_a_layer_that_does_not", kOtherLayer, kOtherLayer, kHullLayer, false},
                      LayerMeeting{"on_layers_that_do_not_block_each_other", kHullLayer, kOtherLayer, kHullLayer,
                                   false},
                      LayerMeeting{"one_on_land_which_blocks_hulls", kHullLayer, kLandLayer, kHullLayer, true},
                      LayerMeeting{"both_on_land_with_a_hull_far_off", kLandLayer, kLandLayer, kHullLayer, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A crowd big enough for the bodies' sweep to go band by band across z,
// of pairs each overlapping a little, every way round, one pair's bodies
// often in two bands: every pair is pushed apart in one step. Spread too
// wide for bands, the crowd sweeps as one and finds the same.
struct PairedCrowd {
    const char* name;
    float rowStep;  // along z between rows of pairs
};

class APairedCrowd : public SolidContactsTest, public ::testing::WithParamInterface<PairedCrowd> {};

TEST_P(APairedCrowd, HasEveryPairPushedApart) {
    constexpr int kPairs = 300, kPerRow = 20;
    std::vector<std::pair<SceneObject*, SceneObject*>> pairs;
    for (int i = 0; i < kPairs; ++i) {
        const Vec3 at{static_cast<float>(i % kPerRow) * 10, 0,
                      static_cast<float>(i / kPerRow) * GetParam().rowStep + 0.1f * static_cast<float>(i % 7)};
        const float a = static_cast<float>(i) * 0.6458f;  // a turn of about 37 degrees from one pair to the next
        const Vec3 other = at + Vec3{std::sin(a), 0, std::cos(a)} * 1.8f;
        pairs.emplace_back(&boat("a", at, 1), &boat("b", other, 1));
    }
    step();
    int stillOverlapping = 0;
    for (const auto& [a, b] : pairs) stillOverlapping += flatDistance(a->position(), b->position()) < 2 - 1e-3f;
    EXPECT_EQ(stillOverlapping, 0);
}

INSTANTIATE_TEST_SUITE_P(Spreads, APairedCrowd,
                         ::testing::Values(PairedCrowd{"in_bands", 8}, PairedCrowd{"too_wide_for_bands", 400}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pairs found are kept from step to step while the bodies stay near
// where they were found: a body that comes to overlap another in whatever
// way, after steps apart, is pushed clear of it in the step it arrives, or,
// when it arrives by beginning to block, in the step after, once a sync has
// seen it regrouped.
struct LateMeeting {
    const char* name;
    int steps;  // until it is pushed clear
    // From far off to overlapping near by a unit, running steps on the way.
    void (*bringNext)(SceneObject& comer, SceneObject& near, const std::function<void()>& step);
};

class ABodyComingNextToAnother : public SolidContactsTest, public ::testing::WithParamInterface<LateMeeting> {};

TEST_P(ABodyComingNextToAnother, IsPushedClearInTheStepItArrives) {
    SceneObject& near = boat("near", {0, 0, 0}, 1.5f);
    SceneObject& comer = boat("comer", {40, 0, 0}, 1.5f);
    boat("far", {-40, 0, 0}, 1.5f);
    for (int i = 0; i < 5; ++i) step();
    GetParam().bringNext(comer, near, [this] { step(); });
    ASSERT_LT(flatDistance(comer.position(), near.position()), 3 * (1 - 2 * kDeep)) << "overlapping as it arrives";
    for (int i = 0; i < GetParam().steps; ++i) step();
    EXPECT_GE(flatDistance(comer.position(), near.position()), 3 * (1 - kDeep));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ABodyComingNextToAnother,
    ::testing::Values(LateMeeting{"jumping_there_in_one_step", 1,
                                  [](SceneObject& c, SceneObject&, const std::function<void()>&) {
                                      c.setPosition({2, 0, 0});
                                  }},
                      LateMeeting{"creeping_up_a_little_each_step", 1,
                                  [](SceneObject& c, SceneObject& n, const std::function<void()>& step) {
                                      // Never far in one step, yet the last step of it brings the overlap.
                                      while (flatDistance(c.position(), n.position()) > 3.2f) {
                                          c.setPosition(c.position() - Vec3{0.05f, 0, 0});
                                          step();
                                      }
                                      c.setPosition(c.position() - Vec3{0.35f, 0, 0});
                                  }},
                      LateMeeting{"its_layer_set_to_block_there", 2,
                                  [](SceneObject& c, SceneObject&, const std::function<void()>& step) {
                                      c.findChild("comer hull")->setLayer(kOtherLayer);
                                      step();
                                      c.setPosition({2, 0, 0});
                                      step();
                                      c.findChild("comer hull")->setLayer(kHullLayer);
                                  }},
                      LateMeeting{"the_other_jumping_to_it", 1,
                                  [](SceneObject& c, SceneObject& n, const std::function<void()>&) {
                                      n.setPosition(c.position() - Vec3{2, 0, 0});
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A body that grows while it stands still reaches bodies farther off than
// any pair kept for it: it is pushed clear of them all the same. Here a
// body's long arm grows into another, while a third, near but clear, keeps
// it shaped every step.
TEST_F(SolidContactsTest, ABodyThatGrowsWhereItStandsMeetsWhatItNowReaches) {
    SceneObject& grower = boat("grower", {0, 0, 0}, 1.5f);
    SceneObject& arm = engine.createObject("arm", &grower);
    arm.setLayer(kHullLayer);
    arm.setLocalPosition({-4, 0, 0});
    auto& armSphere = arm.add<SphereCollider>();
    armSphere.radius = 0.5f;
    boat("near", {5.9f, 0, 0}, 1.5f);  // its circle meets the grower's, its hull does not
    SceneObject& reached = boat("reached", {-10, 0, 0}, 1.5f);
    for (int i = 0; i < 5; ++i) step();
    ASSERT_EQ(grower.position().x, 0) << "nothing pushed it";
    armSphere.radius = 5;  // now overlapping the reached one by half a unit
    for (int i = 0; i < 3; ++i) step();
    EXPECT_GE(flatDistance(arm.position(), reached.position()), 6.5f * (1 - kDeep));
}

// Steps that find the bodies as grouped read them without asking whether
// they are still live: one disabled between two steps is never pushed.
TEST_F(SolidContactsTest, ABodyDisabledBetweenStepsIsNeverPushedAgain) {
    SceneObject& a = boat("a", {0, 0, 0}, 1.5f);
    SceneObject& b = boat("b", {10, 0, 0}, 1.5f);
    for (int i = 0; i < 5; ++i) step();
    b.get<PhysicsBody>()->setEnabled(false);
    a.setPosition({8, 0, 0});
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(b.position().x, 10);
    EXPECT_EQ(b.position().z, 0);
    EXPECT_GE(flatDistance(a.position(), b.position()), 3 * (1 - kDeep)) << "it stands as a still solid";
}

// ---- what moves and what does not ------------------------------------------

TEST_F(SolidContactsTest, TheWholeTreeOfABodyMovesAsOne) {
    rock({0, 0, 0}, 2);
    SceneObject& b = boat("boat", {3, 0, 0}, 1.5f);
    SceneObject& mast = engine.createObject("mast", &b);
    mast.setLocalPosition({0, 5, 0});
    step();
    EXPECT_NEAR(b.position().x, 3.5f, 1e-3f) << "the root is what moves";
    EXPECT_NEAR(mast.position().x, 3.5f, 1e-3f);
    EXPECT_NEAR(b.findChild("boat hull")->position().x, 3.5f, 1e-3f);
}

TEST_F(SolidContactsTest, KeepingHeightPushesInThePlaneOnlyAndOtherwiseAlongTheNormal) {
    rock({0, 0, 0}, 2);
    SceneObject& flat = boat("flat", {2.5f, 1, 0}, 1.5f, 1, true);
    SceneObject& free = boat("free", {0, 3, 0}, 1.5f, 1, false);
    step();
    EXPECT_EQ(flat.position().y, 1);
    EXPECT_NEAR(flat.position().x, 3.5f, 1e-3f) << "as if the rock reached up for ever";
    EXPECT_NEAR(free.position().y, 3.5f, 1e-3f) << "straight up, away from the rock's centre";
}

TEST_F(SolidContactsTest, OnlyLayersSetToBlockArePushedAndTriggersNever) {
    rock({0, 0, 0}, 2);
    SceneObject& ghost = boat("ghost", {3, 0, 0}, 1.5f);
    ghost.findChild("ghost hull")->setLayer(kOtherLayer);
    SceneObject& trigger = engine.createObject("trigger");
    trigger.setPosition({-3, 0, 0});
    trigger.add<PhysicsBody>();
    SceneObject& t = engine.createObject("t", &trigger);
    t.setLayer(kHullLayer);
    auto& c = t.add<SphereCollider>();
    c.radius = 1.5f;
    c.isTrigger = true;
    step();
    step();
    EXPECT_EQ(ghost.position().x, 3);
    EXPECT_EQ(trigger.position().x, -3);
    EXPECT_TRUE(world.layersBlock(kLandLayer, kHullLayer));
    EXPECT_FALSE(world.layersBlock(kOtherLayer, kLandLayer));
}

TEST_F(SolidContactsTest, ABodyWhoseCollidersOrBodyHaveGoneBlocksNothing) {
    SceneObject& wreck = boat("wreck", {0, 0, 0}, 1.5f);
    SceneObject& gone = boat("gone", {10, 0, 0}, 1.5f);
    step();
    engine.destroy(*wreck.findChild("wreck hull")->get<SphereCollider>());
    engine.destroy(*gone.get<PhysicsBody>());
    gone.findChild("gone hull")->setLayer(kOtherLayer);  // left as a still solid, it would block as land
    SceneObject& a = boat("a", {0, 0, -6}, 1.5f);
    SceneObject& b = boat("b", {10, 0, -6}, 1.5f);
    sail({{&a, {0, 0, 6}}, {&b, {0, 0, 6}}}, 100);
    EXPECT_NEAR(a.position().x, 0, 1e-6f) << "sailed straight through where the wreck lay";
    EXPECT_NEAR(a.position().z, 6, 1e-3f);
    EXPECT_NEAR(b.position().x, 10, 1e-6f);
}

TEST_F(SolidContactsTest, MovingBodiesLeaveTheStillSolidsRevisionAndListAlone) {
    rock({0, 0, 0}, 2);
    wall({20, 0, 0}, {2, 4, 10}, 0);
    step();
    const std::uint64_t before = world.solidRevision();
    PhysicsWorld::SolidGap listed[8];
    float beyondBefore = 0;
    ASSERT_EQ(world.stillSolidsNear({-30, 0, 0}, 12, listed, beyondBefore), std::optional<std::size_t>{0});
    SceneObject& a = boat("a", {10, 0, -5}, 1.5f);
    SceneObject& b = boat("b", {10, 0, 5}, 1.5f);
    sail({{&a, {0, 0, 6}}, {&b, {0, 0, -6}}}, 80);
    EXPECT_EQ(world.solidRevision(), before);
    float beyond = 0;
    EXPECT_EQ(world.stillSolidsNear({-30, 0, 0}, 12, listed, beyond), std::optional<std::size_t>{0})
        << "still nothing within reach";
    EXPECT_EQ(beyond, beyondBefore) << "the list still holds";
    EXPECT_EQ(world.movingSolidLayers(), 1u << kHullLayer) << "no list speaks for the moving solids";
}

TEST_F(SolidContactsTest, QueriesSeeMovingSolidsByTheirMask) {
    boat("boat", {0, 0, 10}, 1.5f);
    step();
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 20, 1u << kHullLayer);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, ~(1u << kHullLayer)));
    std::vector<Collider*> near;
    world.overlapSphere({0, 0, 7.5f}, 1.1f, 1u << kHullLayer, near);
    EXPECT_EQ(near.size(), 1u);
}

TEST_F(SolidContactsTest, TheOverlapLeftIsMeasuredWhereNoPushCanClearIt) {
    wall({-2.5f, 0, 0}, {2, 4, 40}, 0);  // a gap 3 wide for a body 4 wide
    wall({2.5f, 0, 0}, {2, 4, 40}, 0);
    boat("boat", {0, 0, 0}, 2);
    step();
    EXPECT_GT(world.takeDeepestOverlap(), 0.2f);
    EXPECT_EQ(world.takeDeepestOverlap(), 0) << "taken: kept no longer";
}

// ---- a body's tree changed after many steps as it was ------------------------

// A body resting against a rock, its sphere two objects down (root, deck,
// hull), as it stood for many steps; then something in its tree changes
// and, a step later (a solve pushes by what the step before found), the
// root is nudged by `nudge` along x: the body must settle where the changed
// tree puts it. Every change is seen, however the tree was kept.
struct TreeChange {
    const char* name;
    void (*change)(Engine& engine, SceneObject& root, SceneObject& deck, SceneObject& hull);
    float nudge;
    float settlesAt;  // the root's x
};

void PrintTo(const TreeChange& c, std::ostream* out) { *out << c.name; }

class ATreeChanged : public SolidContactsTest, public ::testing::WithParamInterface<TreeChange> {
protected:
    // The tree resting against the rock for many steps.
    void SetUp() override {
        rock({0, 0, 0}, 2);
        root.setPosition({3.5f, 0, 0});
        root.add<PhysicsBody>().keepHeight = true;
        hull.setLayer(kHullLayer);
        hull.add<SphereCollider>().radius = 1.5f;
        for (int i = 0; i < 10; ++i) step();
        ASSERT_NEAR(root.position().x, 3.5f, 1e-3f) << "at rest against the rock";
    }
    // A world made now reads every collider afresh: the layers it finds
    // moving are those the world kept from step to step must say.
    void expectMovingLayersAsAFreshWorldSees() {
        const std::uint32_t kept = world.movingSolidLayers();
        PhysicsWorld fresh(engine);
        fresh.syncTransforms();
        EXPECT_EQ(kept, fresh.movingSolidLayers());
    }
    SceneObject& root = engine.createObject("root");
    SceneObject& deck = engine.createObject("deck", &root);
    SceneObject& hull = engine.createObject("hull", &deck);
};

TEST_P(ATreeChanged, SettlesWhereTheChangedTreePutsIt) {
    GetParam().change(engine, root, deck, hull);
    step();
    root.translateWorld({GetParam().nudge, 0, 0});
    step();
    step();
    EXPECT_NEAR(root.position().x, GetParam().settlesAt, 1e-3f);
    expectMovingLayersAsAFreshWorldSees();
}

// Seen at the very next sync, before anything queued for destruction is gone.
TEST_P(ATreeChanged, IsSeenAtTheNextSync) {
    GetParam().change(engine, root, deck, hull);
    world.syncTransforms();
    expectMovingLayersAsAFreshWorldSees();
}

void deckMovedAft(Engine&, SceneObject&, SceneObject& deck, SceneObject&) { deck.setLocalPosition({-1, 0, 0}); }
void deckScaledUp(Engine&, SceneObject&, SceneObject& deck, SceneObject&) { deck.setLocalScale({2, 2, 2}); }
void rootScaledUp(Engine&, SceneObject& root, SceneObject&, SceneObject&) { root.setLocalScale({2, 2, 2}); }
void sphereGrown(Engine&, SceneObject&, SceneObject&, SceneObject& hull) { hull.get<SphereCollider>()->radius = 2.5f; }
void sphereMovedAft(Engine&, SceneObject&, SceneObject&, SceneObject& hull) {
    hull.get<SphereCollider>()->center = {-1, 0, 0};
}
// Off to the side: nudged in, the sphere is pushed out along the line from
// the rock's centre to its own, and the root with it.
void sphereMovedAside(Engine&, SceneObject&, SceneObject&, SceneObject& hull) {
    hull.get<SphereCollider>()->center = {0, 0, 1};
}
void hullOnALayerThatDoesNotBlock(Engine&, SceneObject&, SceneObject&, SceneObject& hull) {
    hull.setLayer(kOtherLayer);
}
void sphereMadeATrigger(Engine&, SceneObject&, SceneObject&, SceneObject& hull) {
    hull.get<SphereCollider>()->isTrigger = true;
}
void hullDestroyed(Engine& engine, SceneObject&, SceneObject&, SceneObject& hull) { engine.destroy(hull); }
void deckMovedToAnotherBody(Engine& engine, SceneObject&, SceneObject& deck, SceneObject&) {
    SceneObject& other = engine.createObject("other");
    other.setPosition({50, 0, 0});
    other.add<PhysicsBody>();
    deck.setParent(&other, false);
}
// Each way the tree's body, colliders or objects can stop standing as
// grouped: the world learns of these by being told, not by looking, so a
// case here stands for each place that must tell it.
void bodyDisabled(Engine&, SceneObject& root, SceneObject&, SceneObject&) {
    root.get<PhysicsBody>()->setEnabled(false);
}
void bodyDestroyed(Engine& engine, SceneObject& root, SceneObject&, SceneObject&) {
    engine.destroy(*root.get<PhysicsBody>());
}
void sphereDisabled(Engine&, SceneObject&, SceneObject&, SceneObject& hull) {
    hull.get<SphereCollider>()->setEnabled(false);
}
void sphereAloneDestroyed(Engine& engine, SceneObject&, SceneObject&, SceneObject& hull) {
    engine.destroy(*hull.get<SphereCollider>());
}
void rootDeactivated(Engine&, SceneObject& root, SceneObject&, SceneObject&) { root.setActive(false); }
void deckDeactivated(Engine&, SceneObject&, SceneObject& deck, SceneObject&) { deck.setActive(false); }
void deckDestroyed(Engine& engine, SceneObject&, SceneObject& deck, SceneObject&) { engine.destroy(deck); }
void deckMovedToAPlainObject(Engine& engine, SceneObject&, SceneObject& deck, SceneObject&) {
    SceneObject& other = engine.createObject("plain");
    other.setPosition({50, 0, 0});
    deck.setParent(&other, false);
}
void hullMovedUpToTheRoot(Engine&, SceneObject& root, SceneObject&, SceneObject& hull) { hull.setParent(&root); }

INSTANTIATE_TEST_SUITE_P(
    Changes, ATreeChanged,
    ::testing::Values(
        TreeChange{"deck_moved_aft", deckMovedAft, 0, 4.5f}, TreeChange{"deck_scaled_up", deckScaledUp, 0, 5},
        TreeChange{"root_scaled_up", rootScaledUp, 0, 5}, TreeChange{"sphere_grown", sphereGrown, 0, 4.5f},
        TreeChange{"sphere_moved_aft", sphereMovedAft, 0, 4.5f},
        TreeChange{"sphere_moved_aside", sphereMovedAside, -1, 3.2497f},
        TreeChange{"hull_on_a_layer_that_does_not_block", hullOnALayerThatDoesNotBlock, -1, 2.5f},
        TreeChange{"sphere_made_a_trigger", sphereMadeATrigger, -1, 2.5f},
        TreeChange{"hull_destroyed", hullDestroyed, -1, 2.5f},
        TreeChange{"deck_moved_to_another_body", deckMovedToAnotherBody, -1, 2.5f},
        TreeChange{"body_disabled", bodyDisabled, -1, 2.5f}, TreeChange{"body_destroyed", bodyDestroyed, -1, 2.5f},
        TreeChange{"sphere_disabled", sphereDisabled, -1, 2.5f},
        TreeChange{"sphere_alone_destroyed", sphereAloneDestroyed, -1, 2.5f},
        TreeChange{"root_deactivated", rootDeactivated, -1, 2.5f},
        TreeChange{"deck_deactivated", deckDeactivated, -1, 2.5f},
        TreeChange{"deck_destroyed", deckDestroyed, -1, 2.5f},
        TreeChange{"deck_moved_to_a_plain_object", deckMovedToAPlainObject, -1, 2.5f},
        TreeChange{"hull_moved_up_to_the_root", hullMovedUpToTheRoot, -1, 3.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A hull of three spheres on one object, resting against the rock by its
// middle one for many steps; then one of them, whichever, is moved aft as
// far as the middle one reaches from its centre: the body must be pushed
// clear by it, however long its spheres stood as they were.
class AHullsSphereMoved : public SolidContactsTest, public ::testing::WithParamInterface<int> {};

TEST_P(AHullsSphereMoved, PushesTheBodyByWhereItNowIs) {
    rock({0, 0, 0}, 2);
    SceneObject& root = engine.createObject("root");
    root.setPosition({3.5f, 0, 0});
    root.add<PhysicsBody>().keepHeight = true;
    SceneObject& deck = engine.createObject("deck", &root);
    SceneObject& hull = engine.createObject("hull", &deck);
    hull.setLayer(kHullLayer);
    std::vector<SphereCollider*> spheres;
    for (float z : {-4.0f, 0.0f, 4.0f}) {
        auto& s = hull.add<SphereCollider>();
        s.radius = 1.5f;
        s.center = {0, 0, z};
        spheres.push_back(&s);
    }
    for (int i = 0; i < 10; ++i) step();
    ASSERT_NEAR(root.position().x, 3.5f, 1e-3f) << "at rest against the rock";
    SphereCollider& moved = *spheres[static_cast<std::size_t>(GetParam())];
    moved.center = {-1, 0, 0};
    for (int i = 0; i < 3; ++i) step();
    EXPECT_NEAR(root.position().x, 4.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Spheres, AHullsSphereMoved, ::testing::Values(0, 1, 2), [](const auto& info) {
    return std::string(info.param == 0 ? "first" : info.param == 1 ? "middle" : "last");
});

// ---- the same run, the same bits --------------------------------------------

// A crowd of boats circling an island, jostling all the while. With
// strayColliders, that many colliders come and go first, so that the
// crowd's colliders take freed slots, in another order than their own.
std::vector<Vec3> crowdedRun(int strayColliders = 0) {
    Engine engine;
    PhysicsWorld world(engine);
    world.setLayersBlock(kHullLayer, kLandLayer, true);
    world.setLayersBlock(kHullLayer, kHullLayer, true);
    std::vector<SceneObject*> strays;
    for (int i = 0; i < strayColliders; ++i) {
        SceneObject& o = engine.createObject("stray");
        o.setPosition({100.0f + static_cast<float>(i) * 3, 0, 0});
        o.add<SphereCollider>().radius = 1;
        strays.push_back(&o);
    }
    engine.step(Engine::kFixedStep);
    for (SceneObject* o : strays) engine.destroy(*o);
    engine.step(Engine::kFixedStep);
    engine.step(Engine::kFixedStep);
    SceneObject& island = engine.createObject("island");
    island.setLayer(kLandLayer);
    island.add<SphereCollider>().radius = 4;
    std::vector<SceneObject*> boats;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.52f;
        SceneObject& root = engine.createObject("b");
        root.setPosition({12 * std::sin(a), 0, 12 * std::cos(a)});
        root.setRotation(Quat::yaw(static_cast<float>(i) * 30 + 180));
        auto& body = root.add<PhysicsBody>();
        body.mass = 1 + static_cast<float>(i % 3);
        body.keepHeight = true;
        SceneObject& hull = engine.createObject("h", &root);
        hull.setLayer(kHullLayer);
        for (float z : {-1.5f, 0.0f, 1.5f}) {
            auto& s = hull.add<SphereCollider>();
            s.radius = 1;
            s.center = {0, 0, z};
        }
        boats.push_back(&root);
    }
    for (int step = 0; step < 300; ++step) {
        for (SceneObject* b : boats) {
            b->translateSelf({0, 0, 0.12f});
            b->setRotation(b->rotation() * Quat::yaw(0.7f));
        }
        engine.step(Engine::kFixedStep);
    }
    std::vector<Vec3> out;
    for (SceneObject* b : boats) out.push_back(b->position());
    return out;
}

TEST(SolidContactsDeterminism, TheSameRunEndsInTheSameBits) {
    const std::vector<Vec3> a = crowdedRun(), b = crowdedRun();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
    bool moved = false;
    for (const Vec3& p : a) moved = moved || std::fabs(p.length() - 12) > 1;
    EXPECT_TRUE(moved) << "the crowd went somewhere";
}

// A run with a window makes and drops more objects than one without, so the
// same bodies sit in other slots; the pushes must come out the same.
TEST(SolidContactsDeterminism, WhichSlotsTheCollidersTookChangesNoBit) {
    const std::vector<Vec3> fresh = crowdedRun();
    for (int strays : {1, 7, 40}) {
        SCOPED_TRACE(strays);
        const std::vector<Vec3> reused = crowdedRun(strays);
        ASSERT_EQ(fresh.size(), reused.size());
        EXPECT_EQ(std::memcmp(fresh.data(), reused.data(), fresh.size() * sizeof(Vec3)), 0);
    }
}

}  // namespace
}  // namespace physics_test
