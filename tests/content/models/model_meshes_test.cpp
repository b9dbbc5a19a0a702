// Every procedural model as data: well formed for the renderer, facing out
// where it is solid, and within a triangle budget that keeps a match of ten
// ships and two hundred shells cheap to draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/models/arena_looks.h"
#include "content/models/captain_models.h"
#include "content/models/effect_looks.h"
#include "content/models/hull_models.h"
#include "content/models/marker_models.h"
#include "content/models/model_kit.h"
#include "content/models/prop_models.h"
#include "platform/render/mesh_builders.h"
#include "support/case_names.h"

namespace {

using namespace platform;
using game::BarrelLook;
using game::CannonKind;
using game::ShellKind;

// One row of the model table. The mesh is held as a callable, so the test fetches the model when
// it runs, and a failure there belongs to a named case.
struct ModelCase {
    std::string name;
    std::function<MeshPtr()> mesh;
    std::size_t maxTriangles;
    bool solid;  // closed enough that its faces must enclose a positive volume
};

// Builds the table for the suite below. The lambdas outlive the loops, so they capture their
// indices by value. Asking a hull for its sail count already fetches that hull here, before the
// first test body runs.
std::vector<ModelCase> allModels() {
    std::vector<ModelCase> out;
    for (int i = 0; i < game::hullModelCount(); ++i) {
        out.push_back({"hull" + std::to_string(i), [i] { return game::hullModel(i).body; }, 2000, true});
        // Each sail is a case of its own, with its own budget and no volume check, so a bad sail
        // is named by hull and number, as in hull2sail0.
        for (std::size_t s = 0; s < game::hullModel(i).sails.size(); ++s)
            out.push_back({"hull" + std::to_string(i) + "sail" + std::to_string(s),
                           [i, s] { return game::hullModel(i).sails[s].mesh; }, 400, false});
    }
    for (int i = 0; i < game::captainModelCount(); ++i)
        out.push_back({"captain" + std::to_string(i), [i] { return game::captainModel(i); }, 700, true});
    out.push_back({"broadsideCannon", [] { return game::cannonModel(CannonKind::Broadside); }, 250, true});
    out.push_back({"chainShotCannon", [] { return game::cannonModel(CannonKind::ChainShot); }, 250, true});
    out.push_back({"mineDropper", [] { return game::cannonModel(CannonKind::MineDropper); }, 250, true});
    // Up to two hundred shells fly at once: each stays small.
    out.push_back({"cannonball", [] { return game::shellModel(ShellKind::Cannonball); }, 100, true});
    out.push_back({"chainShot", [] { return game::shellModel(ShellKind::ChainShot); }, 100, true});
    out.push_back({"mine", [] { return game::shellModel(ShellKind::Mine); }, 250, true});
    out.push_back({"expBarrel", [] { return game::barrelModel(BarrelLook::Experience); }, 300, true});
    out.push_back({"hpBarrel", [] { return game::barrelModel(BarrelLook::Health); }, 300, true});
    // The shapes from here on are not marked solid: their winding, normals and bounds are still
    // checked, but not the volume they enclose.
    out.push_back({"zone", [] { return game::dangerZoneModel(); }, 1000, false});
    out.push_back({"zoneEdge", [] { return game::zoneEdgeModel(); }, 300, false});
    out.push_back({"rangeRing", [] { return game::rangeRingModel(); }, 300, false});
    out.push_back({"bowArc", [] { return game::rangeArcModel(true, 45, 0.85f); }, 100, false});
    out.push_back({"arrow", [] { return game::steeringArrowModel(); }, 10, false});
    // The theme is captured as a pointer, which stays valid because string literals live as long
    // as the program. Three themes by two shapes give six islands.
    for (const char* theme : {"ice", "summer", "storm"})
        for (game::IslandShape shape : {game::IslandShape::Round, game::IslandShape::Block}) {
            game::IslandPlacement p;
            p.shape = shape;
            p.size = shape == game::IslandShape::Round ? Vec3{12, 5, 12} : Vec3{18, 2.5f, 6};
            out.push_back({std::string(theme) + (shape == game::IslandShape::Round ? "Round" : "Block"),
                           [theme, p] { return game::islandModel(theme, p); }, 1500, false});
        }
    return out;
}

class EveryModel : public ::testing::TestWithParam<ModelCase> {};

// The checks build on each other: the early assertions prove that the index list can be walked,
// and the triangle loop then reads vertices without further guards.
TEST_P(EveryModel, IsWellFormedFlatAndWithinItsBudget) {
    const MeshPtr m = GetParam().mesh();
    ASSERT_TRUE(m);
    ASSERT_FALSE(m->vertices.empty());
    // The loop below reads t + 1 and t + 2, so a leftover index would take it past the end.
    ASSERT_EQ(m->indices.size() % 3, 0u);
    EXPECT_LE(m->indices.size() / 3, GetParam().maxTriangles);
    for (unsigned i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        const Vertex& a = m->vertices[m->indices[t]];
        const Vertex& b = m->vertices[m->indices[t + 1]];
        const Vertex& c = m->vertices[m->indices[t + 2]];
        // The cross product of two edges points to the side given by the winding, and its length
        // is twice the triangle's area.
        const Vec3 n = cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(n.length(), 1e-7f) << "triangle " << t / 3 << " has no area";
        // The stored normal is the face's own, on the side its winding says.
        EXPECT_GT(dot(a.normal, n.normalized()), 0.99f) << "triangle " << t / 3;
        // The dot product alone would let a wrong length hide a wrong angle: a normal of length 2
        // tilted by 60 degrees still gives 1.0.
        EXPECT_NEAR(a.normal.length(), 1, 1e-3f);
    }
    for (const Vertex& v : m->vertices)
        ASSERT_LE(distance(v.position, m->boundsCenter), m->boundsRadius + 1e-3f) << "bounds miss a vertex";
    // A mesh turned wholly inside out, winding and normals together, passes every check above,
    // since they only compare the two with each other. The sign of the volume tells it apart.
    if (GetParam().solid) {
        EXPECT_GT(game::enclosedVolume(*m), 0) << "faces point inward";
    }
}

INSTANTIATE_TEST_SUITE_P(All, EveryModel, ::testing::ValuesIn(allModels()), test_names::byDescription);

// Compares the mesh handles, not their vertices: two calls with the same arguments must give the
// same mesh object.
TEST(ModelCache, EachModelIsBuiltOnceAndShared) {
    EXPECT_EQ(game::hullModel(3).body, game::hullModel(3).body);
    EXPECT_EQ(game::captainModel(4), game::captainModel(4));
    EXPECT_EQ(game::shellModel(ShellKind::Mine), game::shellModel(ShellKind::Mine));
    EXPECT_EQ(game::rangeArcModel(false, 45, -0.85f), game::rangeArcModel(false, 45, -0.85f));
    // Out-of-range indices clamp rather than read past the tables.
    EXPECT_EQ(game::hullModel(-1).body, game::hullModel(0).body);
    EXPECT_EQ(game::hullModel(99).body, game::hullModel(game::hullModelCount() - 1).body);
    EXPECT_EQ(game::captainModel(99), game::captainModel(game::captainModelCount() - 1));
}

// Proves the measure that the solid models rely on, with a box whose volume is known: 2 * 3 * 4 =
// 24.
TEST(EnclosedVolume, IsPositiveForOutwardFacesAndNegativeForInward) {
    const Mesh box = boxMesh({2, 3, 4}, {1, 1, 1, 1});
    EXPECT_NEAR(game::enclosedVolume(box), 24, 1e-3f);
    Mesh inside = box;
    // Swapping two corners of a triangle reverses its winding, which turns the volume from 24 to
    // -24. The normals are negated next so that they still agree with the faces.
    for (std::size_t t = 0; t < inside.indices.size(); t += 3) std::swap(inside.indices[t + 1], inside.indices[t + 2]);
    for (Vertex& v : inside.vertices) v.normal = -v.normal;
    EXPECT_NEAR(game::enclosedVolume(inside), -24, 1e-3f);
}

}  // namespace
