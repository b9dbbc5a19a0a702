/*
 * Feeds the mesh builders through one shared set of checks, then looks closer at the box, the
 * icosphere and the helpers that append and tint meshes. The shared suite takes a table of named
 * build functions, builds the mesh inside the test, and checks its indices, its normals and the
 * bounds found on the shared copy. Shapes marked closed and convex go on to a further check that
 * their faces point outward. The later tests compare sizes and counts with values worked out by
 * hand.
 */
#include "platform/render/mesh_builders.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace platform;

const Color kC{0.5f, 0.4f, 0.3f, 1};

struct BuilderCase {
    const char* name;
    std::function<Mesh()> build;
    bool closedConvex;  // every face normal points away from the centre
};

class Builders : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(Builders, MakeWellFormedFlatMeshes) {
    const Mesh m = GetParam().build();
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // This stops the test at a bad index, because the facing check below uses the indices to look
    // up vertices.
    for (unsigned i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices) EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
    const MeshPtr shared = share(m);
    EXPECT_GT(shared->boundsRadius, 0);
    for (const Vertex& v : m.vertices)
        EXPECT_LE(distance(v.position, shared->boundsCenter), shared->boundsRadius + 1e-4f);
    // In a flat mesh such as the quad the centre lies in the plane of the faces, so the dot
    // product below would be zero rather than positive.
    if (!GetParam().closedConvex) return;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        // The shading is flat, so the normal of the first corner speaks for the whole triangle.
        const Vertex& a = m.vertices[m.indices[t]];
        const Vec3 mid =
            (a.position + m.vertices[m.indices[t + 1]].position + m.vertices[m.indices[t + 2]].position) / 3;
        // On the +x side of the 2 x 4 x 6 box the normal is (1, 0, 0) and the triangle's middle
        // lies at x = 1, which gives 1; a flipped normal would give -1.
        EXPECT_GT(dot(a.normal, mid - shared->boundsCenter), 0) << "face " << t / 3 << " faces inward";
    }
}

INSTANTIATE_TEST_SUITE_P(All, Builders,
                         ::testing::Values(BuilderCase{"box",
                                                       [] {
                                                           return boxMesh({2, 4, 6}, kC);
                                                       },
                                                       true},
                                           BuilderCase{"cylinder", [] { return cylinderMesh(1, 2, 8, kC); }, true},
                                           BuilderCase{"tube", [] { return cylinderMesh(1, 2, 8, kC, false); }, false},
                                           BuilderCase{"cone", [] { return coneMesh(1, 2, 7, kC); }, false},
                                           BuilderCase{"icosphere", [] { return icosphereMesh(1.5f, 2, kC); }, true},
                                           BuilderCase{"quad",
                                                       [] {
                                                           return quadMesh({3, 2}, kC);
                                                       },
                                                       false},
                                           BuilderCase{"ring", [] { return ringMesh(0.9f, 1, 16, kC); }, false},
                                           BuilderCase{"grid",
                                                       [] {
                                                           return gridMesh({10, 10}, 4, 3, kC);
                                                       },
                                                       false},
                                           BuilderCase{"cloth", [] { return clothMesh(3, 4, 0.5f, 4, kC); }, false}),
                         test_names::byDescription);

TEST(Box, SpansItsSize) {
    const MeshPtr m = share(boxMesh({2, 4, 6}, kC));
    EXPECT_NEAR(m->boundsCenter.length(), 0, 1e-5f);
    // The half extents are 1, 2 and 3, so a corner lies sqrt(14), about 3.74, from the centre.
    EXPECT_NEAR(m->boundsRadius, std::sqrt(1.0f + 4 + 9), 1e-4f);
    // Six sides of two triangles with three indices each make 36.
    EXPECT_EQ(m->indices.size(), 36u);
}

TEST(Icosphere, SubdivisionQuadruplesFaces) {
    EXPECT_EQ(icosphereMesh(1, 0, kC).indices.size() / 3, 20u);
    // Each subdivision splits a face into four, so two of them turn 20 faces into 20 * 4 * 4 =
    // 320.
    EXPECT_EQ(icosphereMesh(1, 2, kC).indices.size() / 3, 320u);
    // Points added by subdividing must be pushed out to the radius; the plain middle of an edge
    // would lie inside the sphere.
    for (const Vertex& v : icosphereMesh(2, 1, kC).vertices) EXPECT_NEAR(v.position.length(), 2, 1e-4f);
}

TEST(Append, MovesAndTurnsThePart) {
    Mesh whole;
    // A quarter turn about x stands the flat unit quad upright, so its height runs from 2.5 to 3.5
    // once it is moved up by 3.
    appendMesh(whole, quadMesh({1, 1}, kC), Mat4::trs({0, 3, 0}, Quat::euler(90, 0, 0), {1, 1, 1}));
    ASSERT_EQ(whole.vertices.size(), 6u);
    for (const Vertex& v : whole.vertices) {
        EXPECT_NEAR(v.position.y, 3, 0.51f);
        EXPECT_NEAR(std::fabs(v.normal.z), 1, 1e-4f) << "the upward face now faces along z";
    }
    // Starting from white, the multiplied colour comes out exactly equal to the tint.
    Mesh tinted = boxMesh({1, 1, 1}, {1, 1, 1, 1});
    tintMesh(tinted, {0.5f, 0.25f, 1, 1});
    EXPECT_EQ(tinted.vertices[0].color, (Color{0.5f, 0.25f, 1, 1}));
}

TEST(Append, ScaledPartKeepsUnitNormals) {
    Mesh whole;
    // The uneven scale would stretch or shrink normals to lengths such as 4 or 0.5 if they were
    // not brought back to unit length.
    appendMesh(whole, boxMesh({1, 1, 1}, kC), Mat4::trs({}, Quat::identity(), {4, 1, 0.5f}));
    for (const Vertex& v : whole.vertices) EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
}

}  // namespace
