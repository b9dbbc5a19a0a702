// The hull models: a ladder from sloop to man-of-war, with their sails named
// as the fitting looks for them and markers where the guns and captain go.
#include "content/models/hull_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/on_model_ship.h"
#include "content/balance.h"
#include "content/skin_catalog.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace {

using namespace platform;
using game::HullModel;

struct Extent {
    // Starts inside out, so the first vertex replaces both corners. A mesh without vertices would
    // leave it that way.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Extent extentOf(const Mesh& m) {
    Extent e;
    for (const Vertex& v : m.vertices) {
        e.lo = {std::min(e.lo.x, v.position.x), std::min(e.lo.y, v.position.y), std::min(e.lo.z, v.position.z)};
        e.hi = {std::max(e.hi.x, v.position.x), std::max(e.hi.y, v.position.y), std::max(e.hi.z, v.position.z)};
    }
    return e;
}

// Counts the body and the sails, three indices to a triangle. Guns and captain are not included,
// as the model holds only markers for them.
std::size_t trianglesOf(const HullModel& h) {
    std::size_t n = h.body->indices.size() / 3;
    for (const auto& s : h.sails) n += s.mesh->indices.size() / 3;
    return n;
}

// The marker tests below use one index for both hullModel and balance::hulls, so the two counts
// have to agree.
TEST(HullModels, OneForEveryHullTheShopSells) { EXPECT_EQ(game::hullModelCount(), game::balance::hullCount); }

// Compares each hull with the one before it, so the order of the models is part of the rule. Size
// and triangle count must strictly grow, but neighbours may have the same number of sails; the
// checks after the loop pin the two ends at one and three.
TEST(HullModels, GrowInSizeAndRigFromSloopToManOfWar) {
    for (int i = 1; i < game::hullModelCount(); ++i) {
        const HullModel& small = game::hullModel(i - 1);
        const HullModel& big = game::hullModel(i);
        SCOPED_TRACE("hull " + std::to_string(i));
        EXPECT_GT(big.length, small.length);
        EXPECT_GT(big.beam, small.beam);
        EXPECT_GT(big.height, small.height);
        EXPECT_GE(big.sails.size(), small.sails.size());
        EXPECT_GT(trianglesOf(big), trianglesOf(small)) << "a bigger hull carries more detail";
        // What is drawn grows too, not just the numbers beside it.
        EXPECT_GT(big.body->boundsRadius, small.body->boundsRadius);
    }
    EXPECT_EQ(game::hullModel(0).sails.size(), 1u) << "the sloop has one mast";
    EXPECT_EQ(game::hullModel(game::hullModelCount() - 1).sails.size(), 3u) << "the man-of-war has three";
}

TEST(HullModels, BowPointsAlongPlusXAndTheHullSitsInTheWater) {
    for (int i = 0; i < game::hullModelCount(); ++i) {
        const HullModel& h = game::hullModel(i);
        const Extent e = extentOf(*h.body);
        SCOPED_TRACE("hull " + std::to_string(i));
        // The bowsprit reaches out past the bow; the stern is cut square.
        EXPECT_GT(e.hi.x, -e.lo.x + 0.5f);
        // The origin lies midway between the stern and the nominal bow. A hull of length 10 ends
        // near x = -5, and its bowsprit must then reach past about 5.5.
        EXPECT_NEAR(-e.lo.x, h.length / 2, 0.1f);
        EXPECT_NEAR(e.hi.z - e.lo.z, h.beam, 0.4f) << "port and starboard lie along z";
        EXPECT_LT(e.lo.y, -0.5f) << "a keel below the waterline";
        EXPECT_GT(e.hi.y, 5.0f) << "masts tall enough to read from the match camera";
    }
}

TEST(HullModels, MarkersStandOnTheDeckWhereEachGunBelongs) {
    for (int i = 0; i < game::hullModelCount(); ++i) {
        const HullModel& h = game::hullModel(i);
        const auto& values = game::balance::hulls[i];
        SCOPED_TRACE("hull " + std::to_string(i));
        // The counts stop the test when they differ, because the shop's limits say how many guns
        // may be fitted and each one needs a marker.
        ASSERT_EQ(h.mainCannons.size(), static_cast<std::size_t>(values.maxCannons));
        ASSERT_EQ(h.cnippelCannons.size(), static_cast<std::size_t>(values.maxCnippel));
        ASSERT_EQ(h.mineCannons.size(), static_cast<std::size_t>(values.maxBackMine));
        // Strictly inside the rectangle of length and beam, and between 0.3 and 4 in height. For a
        // hull 10 long and 4 wide that means x within 5 and z within 2 of the middle.
        auto onBoard = [&](Vec3 p) {
            return std::fabs(p.x) < h.length / 2 && std::fabs(p.z) < h.beam / 2 && p.y > 0.3f && p.y < 4;
        };
        // k counts from zero while the cannons are numbered from one, so an even k is an
        // odd-numbered cannon. A marker with z exactly 0 would count as port.
        for (std::size_t k = 0; k < h.mainCannons.size(); ++k) {
            const Vec3 p = h.mainCannons[k];
            EXPECT_TRUE(onBoard(p)) << "main cannon " << k + 1;
            // Odd numbers to starboard (-z once the bow is along +x), even to port.
            EXPECT_EQ(p.z < 0, k % 2 == 0) << "main cannon " << k + 1;
        }
        for (const Vec3& p : h.cnippelCannons) {
            EXPECT_TRUE(onBoard(p));
            // At least halfway from the middle to the bow: on a hull 20 long, x must be above 5 of
            // the 10 available.
            EXPECT_GT(p.x, h.length * 0.25f) << "chain shot fires from the bow";
        }
        for (const Vec3& p : h.mineCannons) {
            EXPECT_TRUE(onBoard(p));
            // On the same 20 long hull this asks for x below -6, in the last fifth of the length.
            EXPECT_LT(p.x, -h.length * 0.3f) << "mines drop from the stern";
        }
        // A set drops repeats, so it ends up smaller than the three lists together if two markers
        // have the same x and z. Height is left out: one gun straight above another still counts
        // as sharing its spot.
        std::set<std::pair<float, float>> spots;
        for (const auto* list : {&h.mainCannons, &h.cnippelCannons, &h.mineCannons})
            for (const Vec3& p : *list) spots.insert({p.x, p.z});
        EXPECT_EQ(spots.size(), h.mainCannons.size() + h.cnippelCannons.size() + h.mineCannons.size())
            << "no two guns share a spot";
        EXPECT_TRUE(onBoard(h.capitan));
        EXPECT_LT(h.capitan.x, 0) << "the captain stands aft";
    }
}

// The templates built from the models: what the fitting and the hangar see.
class HullTemplates : public ::testing::Test {
protected:
    HullTemplates() : engine(1) { game::registerHullTemplates(engine); }
    SceneObject& build(int hull) { return engine.instantiate(engine.templates().get(game::hullTemplateName(hull))); }
    Engine engine;
};

TEST_F(HullTemplates, SailsAreDirectChildrenNamedAsTheFittingExpects) {
    // The position in this list is the sail's index in the model, so "Sail (1)" must carry the
    // mesh of sails[1].
    const char* names[] = {"Sail", "Sail (1)", "Sail (2)"};
    for (int i = 0; i < game::hullModelCount(); ++i) {
        SceneObject& hull = build(i);
        const std::size_t masts = game::hullModel(i).sails.size();
        std::size_t found = 0;
        for (SceneObject* child : hull.children()) {
            const auto* at = std::find(std::begin(names), std::end(names), child->name());
            // Children with other names are passed over; a hull may have parts besides its sails.
            if (at == std::end(names)) continue;
            ++found;
            const auto k = static_cast<std::size_t>(at - std::begin(names));
            // Has to stop the test before sails[k] is read. A "Sail (1)" on a one-masted hull
            // would otherwise index past the end.
            ASSERT_LT(k, masts) << "hull " << i << " has a sail beyond its masts";
            const auto* r = child->get<MeshRenderer>();
            ASSERT_TRUE(r && r->mesh) << child->name();
            EXPECT_EQ(r->mesh, game::hullModel(i).sails[k].mesh);
            EXPECT_GT(child->localPosition().y, 0.3f) << "sails stand on the deck";
        }
        // Catches a sail that is missing or named differently, which the loop would merely have
        // skipped.
        EXPECT_EQ(found, masts) << "hull " << i;
    }
}

TEST_F(HullTemplates, MarkersAndCaptainSeatComeFromTheModel) {
    // The last model is the one with the most sails, and the test needs a hull with at least one
    // mine marker for the check further down.
    const int last = game::hullModelCount() - 1;
    SceneObject& hull = build(last);
    const auto* ship = hull.get<game::OnModelShip>();
    ASSERT_NE(ship, nullptr);
    const HullModel& model = game::hullModel(last);
    ASSERT_TRUE(ship->Capitan);
    EXPECT_EQ(ship->Capitan->localPosition(), model.capitan);
    // The bound comes from the balance table. It stays within model.mainCannons because the marker
    // test requires that list to have exactly maxCannons entries.
    for (int k = 0; k < game::balance::hulls[last].maxCannons; ++k) {
        ASSERT_TRUE(ship->c[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(ship->c[static_cast<std::size_t>(k)]->localPosition(),
                  model.mainCannons[static_cast<std::size_t>(k)]);
    }
    ASSERT_TRUE(ship->mineCannon[0]);
    EXPECT_EQ(ship->mineCannon[0]->localPosition(), model.mineCannons[0]);
    // Every instance shares the model's meshes rather than building its own.
    SceneObject& again = build(last);
    // Compares mesh handles, not vertices, so a copy with equal contents would fail.
    EXPECT_EQ(again.get<MeshRenderer>()->mesh, hull.get<MeshRenderer>()->mesh);
}

}  // namespace
