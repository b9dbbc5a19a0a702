#pragma once
// Procedural low-poly meshes as plain data: every builder returns a Mesh with
// per-vertex colours and, unless said otherwise, flat faces (each triangle
// has its own three vertices and its face normal). Sizes are in world units,
// Y is up and +z is forward.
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
// A flat ring on y = 0 facing +y (markers, edges of areas).
Mesh ringMesh(float innerRadius, float outerRadius, int sides, Color color);
// A grid on y = 0 with shared vertices (not flat): the water surface, which the
// water shader bends and lights itself.
Mesh gridMesh(Vec2 size, int cellsX, int cellsZ, Color color);

// ---- shapes for the world --------------------------------------------------

// A cloth in the x/y plane, bottom edge on y = 0 centred on x = 0, bellied
// toward +z by `billow` at its middle.
Mesh clothMesh(float width, float height, float billow, int segments, Color color);

}  // namespace platform
