// Ships against shores and each other: fitted hulls stop at islands, slide
// along them, push each other apart by size and never overlap; a wreck
// blocks nothing; shells meet ships and islands as before.
#include <cmath>

#include "battle/combat_rig.h"
#include "battle/on_island_bullet_destroy.h"
#include "battle/on_model_ship.h"
#include "content/balance.h"
#include "content/physics_layers.h"
#include "content/skin_catalog.h"

namespace battle_test {
namespace {

constexpr float kDeep = 0.02f;  // of the smaller radius: deeper is an overlap

// Distance in the x-z plane. Height is left out, so a hull sphere and an island centre at
// different heights compare by their outlines on the water.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Sets up ships with fitted hulls, round islands and straight shores, and measures how deep hull
// spheres reach into land or into each other. The depths are shares of a sphere's radius, so one
// limit, kDeep, suits small and large hulls alike.
class SolidHullsTest : public CombatFixture {
protected:
    // The director's skin catalogue is filled before any test makes a ship, since sailing() picks
    // a hull by its number.
    SolidHullsTest() {
        GameManager& dm = director();
        game::fillSkinCatalog(dm, engine.templates());
    }
    // A bot with the given hull, sailing straight at full speed: with no
    // player's ship in the scene its pilot waits and never steers.
    Controll& sailing(Vec3 at, float yaw, int hull, float speed) {
        Controll& c = ship(at, true, yaw);
        c.speed = speed;
        c.SetShipSkin(hull);
        return c;
    }
    // A round island also carries the behaviour that ends shells, so it serves the shell test as
    // well as the sailing ones. The straight shore below has only a solid box.
    SceneObject& roundIsland(Vec3 at, float radius) {
        SceneObject& o = engine.createObject("Island");
        o.setPosition(at);
        o.setLayer(game::layers::kLand);
        o.add<SphereCollider>().radius = radius;
        o.add<game::OnIslandBulletDestroy>();
        return o;
    }
    // A shore along z with its face at x = faceX, the land to the west.
    SceneObject& shore(float faceX) {
        SceneObject& o = engine.createObject("Island");
        // The box is 4 wide and centred 2 west of the face, so shore(0) covers x from -4 to 0. Its
        // length of 400 reaches from z = -200 to 200, beyond where the ships here sail.
        o.setPosition({faceX - 2, 1, 0});
        o.setLayer(game::layers::kLand);
        o.add<BoxCollider>().size = {4, 4, 400};
        return o;
    }
    // Collects the sphere colliders under the ship's model; a ship without a model gives an empty
    // list.
    static std::vector<SphereCollider*> hullSpheres(const Controll& c) {
        std::vector<SphereCollider*> out;
        if (c.Model) c.Model->getAllInChildren(out);
        return out;
    }
    // The deepest any hull sphere of a lies inside a round island, as a share of its radius.
    static float intoIsland(const Controll& c, Vec3 island, float radius) {
        float worst = 0;
        for (const SphereCollider* s : hullSpheres(c)) {
            // Two circles overlap by the sum of their radii less the distance between centres.
            // With an island of 6, a hull sphere of 1 and centres 6.9 apart, the depth is 0.1, a
            // tenth of the hull sphere's radius.
            const float depth = radius + s->worldRadius() - flat(s->worldCenter(), island);
            worst = std::max(worst, depth / s->worldRadius());
        }
        return worst;
    }
    // The same measure against a straight face: with the face at 0, a sphere of radius 1 centred
    // at x = 0.95 reaches 0.05 into the land.
    static float intoShore(const Controll& c, float faceX) {
        float worst = 0;
        for (const SphereCollider* s : hullSpheres(c))
            worst = std::max(worst, (faceX + s->worldRadius() - s->worldCenter().x) / s->worldRadius());
        return worst;
    }
    // Compares every sphere of one hull with every sphere of the other and keeps the worst pair.
    // The depth is divided by the smaller radius: spheres of 2 and 1 with centres 2.9 apart
    // overlap by 0.1, which counts as 0.1 and not 0.05.
    static float intoEachOther(const Controll& a, const Controll& b) {
        float worst = 0;
        for (const SphereCollider* p : hullSpheres(a))
            for (const SphereCollider* q : hullSpheres(b)) {
                const float small = std::min(p->worldRadius(), q->worldRadius());
                const float depth = p->worldRadius() + q->worldRadius() - flat(p->worldCenter(), q->worldCenter());
                worst = std::max(worst, depth / small);
            }
        return worst;
    }
};

TEST_F(SolidHullsTest, EveryHullHasASolidOutlineOnTheHullLayerThatBlocksOnlyLandAndHulls) {
    for (int hull = 0; hull < game::balance::hullCount; ++hull) {
        // The ships lie still, 40 units apart, so that none touches its neighbour while the
        // outlines are checked.
        Controll& c = sailing({static_cast<float>(hull) * 40, 0, 0}, 0, hull, 0);
        const auto spheres = hullSpheres(c);
        ASSERT_EQ(static_cast<int>(spheres.size()), game::balance::hullSolidSpheres) << hull;
        for (const SphereCollider* s : spheres) {
            EXPECT_FALSE(s->isTrigger);
            EXPECT_EQ(s->object().layer(), game::layers::kHull);
        }
    }
    EXPECT_TRUE(physics.layersBlock(game::layers::kHull, game::layers::kLand));
    EXPECT_TRUE(physics.layersBlock(game::layers::kHull, game::layers::kHull));
    // Hull spheres must not even meet these layers, let alone block them. Shells and items
    // therefore have to find a ship through its other colliders.
    for (int other : {game::layers::kShip, game::layers::kShell, game::layers::kItem}) {
        EXPECT_FALSE(physics.layersMeet(game::layers::kHull, other)) << other;
        EXPECT_FALSE(physics.layersBlock(game::layers::kHull, other)) << other;
    }
}

struct Heading {
    const char* name;
    float from;  // degrees round the island the ship starts at
    int hull;
};

class ShipAtAnIsland : public SolidHullsTest, public ::testing::WithParamInterface<Heading> {};

TEST_P(ShipAtAnIsland, StopsAtTheShore) {
    // Degrees to radians: 57.29578 is 180 divided by pi.
    const float a = GetParam().from / 57.29578f;
    const Vec3 island{0, 0, 0};
    roundIsland(island, 6);
    // The angle runs from +z towards +x, as yaw does. From 90 degrees the ship starts at (25, 0,
    // 0), and its yaw of 270 points it back at the island's centre.
    const Vec3 start{25 * std::sin(a), 0, 25 * std::cos(a)};
    Controll& c = sailing(start, GetParam().from + 180, GetParam().hull, 8);
    float worst = 0;
    for (int f = 0; f < 360; ++f) {
        frames(1);
        // Checked after every frame, since an overlap that is pushed out again later would not
        // show at the end.
        worst = std::max(worst, intoIsland(c, island, 6));
    }
    // The ship still sails at full speed against the shore. Unblocked it would cover 8 units in
    // the next second, so moving less than 0.05 means it is really held.
    const Vec3 stopped = c.object().position();
    seconds(1);
    EXPECT_LT(flat(stopped, c.object().position()), 0.05f) << "it stays stopped";
    EXPECT_LT(flat(stopped, island), 25 - 8) << "it got to the island";
    EXPECT_LE(worst, kDeep);
    EXPECT_GT(worst, -0.1f) << "right at the shore";
}

INSTANTIATE_TEST_SUITE_P(FromAnyAngle, ShipAtAnIsland,
                         ::testing::Values(Heading{"north_sloop", 0, 0}, Heading{"east_brig", 90, 1},
                                           Heading{"south_corvette", 180, 2}, Heading{"west_frigate", 270, 3},
                                           Heading{"northeast_galleon", 45, 4}, Heading{"southwest_man_of_war", 225, 5},
                                           Heading{"north_by_west_sloop", 340, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 20 degrees only about a third of the speed points into the land; the rest must survive the
// contact and carry the ship along the face.
TEST_F(SolidHullsTest, SlidesAlongAShoreMetAtAGlancingAngle) {
    shore(0);
    // 20 degrees off the shore's line, into it.
    Controll& c = sailing({8, 0, -60}, -20, 2, 8);
    float worst = 0;
    for (int f = 0; f < 600; ++f) {
        frames(1);
        worst = std::max(worst, intoShore(c, 0));
    }
    EXPECT_LE(worst, kDeep);
    // 600 frames are 10 s, so speed 8 makes 80 units, of which cos 20 = 0.94 runs along the shore:
    // about 75. With 15 % allowed for loss at the contact, the ship must gain about 64 and end
    // beyond z = 3.9.
    EXPECT_GT(c.object().position().z, -60 + 0.85f * 8 * 10 * 0.94f) << "it kept going along the shore";
    EXPECT_LT(c.object().position().x, 4) << "held at the face";
}

// Start, yaw in degrees, speed and hull number for two ships whose courses bring them together.
struct Meeting {
    const char* name;
    Vec3 aAt;
    float aYaw, aSpeed;
    int aHull;
    Vec3 bAt;
    float bYaw, bSpeed;
    int bHull;
};

class ShipsMeet : public SolidHullsTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(ShipsMeet, NeverOverlap) {
    const Meeting& m = GetParam();
    Controll& a = sailing(m.aAt, m.aYaw, m.aHull, m.aSpeed);
    Controll& b = sailing(m.bAt, m.bYaw, m.bHull, m.bSpeed);
    float worst = -1e9f;
    for (int f = 0; f < 480; ++f) {
        frames(1);
        worst = std::max(worst, intoEachOther(a, b));
    }
    EXPECT_LE(worst, kDeep);
    EXPECT_GT(worst, -0.1f) << "they did meet";
}

// Starts and speeds are matched so that the courses cross well within the 480 frames. In side_on,
// ship a reaches x = 0 after 2.5 s, when b has moved from z = -6 to 1.5 and lies across its bow.
INSTANTIATE_TEST_SUITE_P(Ways, ShipsMeet,
                         ::testing::Values(Meeting{"head_on", {0, 0, -20}, 0, 8, 2, {0, 0, 20}, 180, 8, 2},
                                           Meeting{"side_on", {-20, 0, 0}, 90, 8, 3, {0, 0, -6}, 0, 3, 1},
                                           Meeting{"into_a_stationary_one", {0, 0, -20}, 0, 8, 4, {1, 0, 0}, 90, 0, 0},
                                           Meeting{"glancing_bows", {-2, 0, -20}, 5, 8, 1, {2, 0, 20}, 185, 8, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two pairs run side by side, 60 units apart so they do not disturb each other. Both rams have the
// same speed and distance, which leaves hull size as the difference between them.
TEST_F(SolidHullsTest, ABigHullShovesASmallOneAndASmallOneHardlyMovesABigOne) {
    Controll& bigRam = sailing({0, 0, -20}, 0, 5, 6);
    Controll& smallStill = sailing({0, 0, 0}, 90, 0, 0);
    Controll& smallRam = sailing({60, 0, -20}, 0, 0, 6);
    Controll& bigStill = sailing({60, 0, 0}, 90, 5, 0);
    seconds(6);
    const float shoved = flat(smallStill.object().position(), {0, 0, 0});
    const float budged = flat(bigStill.object().position(), {60, 0, 0});
    EXPECT_GT(shoved, 3 * budged) << "shoved " << shoved << ", budged " << budged;
    // The ratio alone could be met by two tiny movements, so the small ship must also have been
    // shoved a real distance.
    EXPECT_GT(shoved, 5);
    EXPECT_LE(intoEachOther(bigRam, smallStill), kDeep);
    EXPECT_LE(intoEachOther(smallRam, bigStill), kDeep);
}

TEST_F(SolidHullsTest, NothingIsShovedIntoAnIsland) {
    shore(0);
    // The small ship lies between the shore and the big one, which comes from the east and presses
    // it towards the land. Pushing the two hulls apart must not be settled by moving the small one
    // into the shore.
    Controll& small = sailing({3.5f, 0, 0}, 0, 0, 0);
    Controll& big = sailing({20, 0, 0}, 270, 5, 6);
    float worst = 0;
    for (int f = 0; f < 360; ++f) {
        frames(1);
        worst = std::max(worst, intoShore(small, 0));
    }
    EXPECT_LE(worst, kDeep);
    EXPECT_LE(intoEachOther(small, big), kDeep);
}

TEST_F(SolidHullsTest, AWreckBlocksNothing) {
    Controll& victim = sailing({0, 0, 0}, 90, 5, 0);
    frames(2);
    victim.DoDamage(10000);
    // Made only after the victim has sunk, on a course straight through its place. A hull still
    // solid there would stop it or push it off x = 0.
    Controll& c = sailing({0, 0, -20}, 0, 2, 8);
    seconds(5);
    EXPECT_NEAR(c.object().position().x, 0, 1e-4f) << "straight on, through where it sank";
    // Five seconds at speed 8 are 40 units; with 5 % allowed for loss the ship must be past z =
    // 18, well beyond the wreck.
    EXPECT_GT(c.object().position().z, -20 + 8 * 5 * 0.95f);
}

TEST_F(SolidHullsTest, AShellHitsAFittedShipOnceAndAnIslandStillStopsIt) {
    Controll& target = sailing({0, 0, 10}, 90, 3, 0);
    frames(1);
    const float hp = target.curHp;
    SceneObject& ball = engine.instantiate(engine.templates().get(game::kCannonballTemplate), Vec3{0, 1, 10});
    ball.setName("Kraken");
    ball.get<game::Bullet>()->Damage = 7;
    // The shell is destroyed during the next frames, so `ball` may not be used after them; the
    // reference can still be asked whether the object exists.
    const ObjectRef spent(&ball);
    frames(2);
    EXPECT_FALSE(spent);
    // The shell starts at the ship's own x and z, inside several colliders at once. A second hit
    // would leave hp - 14.
    EXPECT_FLOAT_EQ(target.curHp, hp - 7) << "one hit, though the shell lay inside its hull spheres too";

    roundIsland({0, 0, -30}, 4);
    SceneObject& lost = engine.instantiate(engine.templates().get(game::kCannonballTemplate), Vec3{0, 1, -30});
    lost.setName("Kraken");
    const ObjectRef gone(&lost);
    frames(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(countNamed("fx2"), 2) << "an impact on the ship and one on the island";
}

}  // namespace
}  // namespace battle_test
