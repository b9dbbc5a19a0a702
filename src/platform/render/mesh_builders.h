#pragma once
// Procedural low-poly meshes as plain data: every builder returns a Mesh with
// per-vertex colours and, unless said otherwise, flat faces (each triangle
// has its own three vertices and its face normal). Sizes are in world units,
// Y is up and +z is forward, so a hull built here sails along +z.
//
// Build parts, place them with appendMesh into one mesh per model (one draw
// per model), then share() it: shared meshes are immutable and the renderer
// batches every object that uses the same one.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/components.h"

namespace platform {

// ---- assembling ----------------------------------------------------------

// One flat triangle; its normal follows the winding (counter-clockwise seen
// from the side it faces, in a right-handed reading of x, y, z).
void addTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Color color);
// Two flat triangles a-b-c and a-c-d.
void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
// Copies `part` into `into`, moved by `transform` (normals follow it).
void appendMesh(Mesh& into, const Mesh& part, const Mat4& transform);
// Multiplies every vertex colour by `tint`.
void tintMesh(Mesh& mesh, Color tint);
// Computes the bounds and hands the mesh out as shared, immutable data.
MeshPtr share(Mesh mesh);

// ---- primitives ----------------------------------------------------------

// Centred on the origin.
Mesh boxMesh(Vec3 size, Color color);
// Standing on y = 0, axis along +y. Without caps it is an open tube (a wall).
Mesh cylinderMesh(float radius, float height, int sides, Color color, bool caps = true);
// Base on y = 0, tip at y = height.
Mesh coneMesh(float radius, float height, int sides, Color color);
// Centred; 0 subdivisions is the icosahedron (20 faces), each step quadruples.
Mesh icosphereMesh(float radius, int subdivisions, Color color);
// Lying on y = 0 facing +y, centred.
Mesh quadMesh(Vec2 size, Color color);
// A flat ring on y = 0 facing +y (range markers, zone edges).
Mesh ringMesh(float innerRadius, float outerRadius, int sides, Color color);
// A grid on y = 0 with shared vertices (not flat): the sea surface, which the
// water shader bends and lights itself.
Mesh gridMesh(Vec2 size, int cellsX, int cellsZ, Color color);

// ---- shapes for the world --------------------------------------------------

// A sail in the x/y plane, bottom edge on y = 0 centred on x = 0, bellied
// toward +z by `billow` at its middle.
Mesh sailMesh(float width, float height, float billow, int segments, Color color);

struct IslandShape {
    float radius = 10;        // at the waterline
    float height = 4;         // of the highest point
    int sides = 12;           // around the island
    float roughness = 0.25f;  // 0 is a smooth cone, 0.5 a very ragged one
    std::uint32_t seed = 1;   // the same seed gives the same island
    Color sand{0.93f, 0.84f, 0.6f, 1};
    Color grass{0.42f, 0.7f, 0.33f, 1};
    Color rock{0.55f, 0.52f, 0.5f, 1};
};
// A low-poly island blob standing on y = 0; its shore dips below the water.
Mesh islandMesh(const IslandShape& shape);

struct HullShape {
    float length = 6;        // stern to bow along z
    float beam = 2;          // widest width
    float depth = 1.2f;      // keel to deck edge amidships
    float freeboard = 0.6f;  // how much of the depth stands above y = 0
    float sheer = 0.25f;     // how much the deck edge rises toward bow and stern
    float sternWidth = 0.75f;  // transom width as a fraction of the beam
    Color hull{0.45f, 0.28f, 0.16f, 1};
    Color trim{0.85f, 0.75f, 0.45f, 1};  // band along the top of the sides
    Color deck{0.72f, 0.55f, 0.36f, 1};
};
// A sailing hull centred on the origin along z, bow toward +z, waterline on y = 0.
Mesh hullMesh(const HullShape& shape);

}  // namespace platform
