/*
 * Builds triangle meshes on the CPU, as primitives and as parts to be combined. Except for
 * gridMesh, the shapes go through addTriangle, which gives each triangle its own three vertices
 * and one normal, and that produces the flat-faced look. The order of the corners decides which
 * way a face points. Finished parts can be merged with appendMesh and coloured with tintMesh;
 * share comes last, because it computes the bounds and makes the mesh read-only.
 */
#include "platform/render/mesh_builders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

float frac(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// Angle 0 lies on +z and a quarter turn on +x, so growing angles run counter-clockwise seen from
// above.
Vec3 onCircle(float radius, float angle, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

}  // namespace

// ---- assembling ----------------------------------------------------------

void addTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Color color) {
    // The normal points to the side from which a, b, c run counter-clockwise; swapping two corners
    // turns the face over.
    const Vec3 n = cross(b - a, c - a).normalized();
    const auto base = static_cast<unsigned>(mesh.vertices.size());
    mesh.vertices.push_back({a, n, color});
    mesh.vertices.push_back({b, n, color});
    mesh.vertices.push_back({c, n, color});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Corners go round the rim in order. The split runs from a to c, and each half gets its own
// normal, so a bent quad shows a crease there.
void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    addTriangle(mesh, a, b, c, color);
    addTriangle(mesh, a, c, d, color);
}

void appendMesh(Mesh& into, const Mesh& part, const Mat4& t) {
    // Normals go through the inverse transpose of the linear part; for the
    // rotations and scales used to place parts, that is the cofactor matrix.
    const Vec3 c0{t.at(0, 0), t.at(1, 0), t.at(2, 0)};
    const Vec3 c1{t.at(0, 1), t.at(1, 1), t.at(2, 1)};
    const Vec3 c2{t.at(0, 2), t.at(1, 2), t.at(2, 2)};
    // The cofactor matrix maps the cross product of two edges to that of the transformed edges, so
    // normals keep agreeing with the winding even when t mirrors the part.
    const Vec3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
    // Taken before any vertex is added: with 24 vertices present, the part's index 0 becomes 24.
    // part must be a different object from into, since appending can move the vertices being read.
    const auto base = static_cast<unsigned>(into.vertices.size());
    for (const Vertex& v : part.vertices) {
        const Vec3 n = (r0 * v.normal.x + r1 * v.normal.y + r2 * v.normal.z).normalized();
        into.vertices.push_back({t.transformPoint(v.position), n, v.color});
    }
    for (unsigned i : part.indices) into.indices.push_back(base + i);
}

void tintMesh(Mesh& mesh, Color tint) {
    // Multiplies, so white changes nothing and repeated tints compound.
    for (Vertex& v : mesh.vertices)
        v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
}

MeshPtr share(Mesh mesh) {
    // Has to happen before the move, as the shared mesh is const.
    mesh.computeBounds();
    return std::make_shared<const Mesh>(std::move(mesh));
}

// ---- primitives ----------------------------------------------------------

Mesh boxMesh(Vec3 size, Color color) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    // Corners 0 to 3 go round the -z face and 4 to 7 follow the same order on +z. The box is
    // centred on the origin.
    const std::array<Vec3, 8> p = {Vec3{-h.x, -h.y, -h.z}, Vec3{h.x, -h.y, -h.z}, Vec3{h.x, h.y, -h.z},
                                   Vec3{-h.x, h.y, -h.z},  Vec3{-h.x, -h.y, h.z}, Vec3{h.x, -h.y, h.z},
                                   Vec3{h.x, h.y, h.z},    Vec3{-h.x, h.y, h.z}};
    addQuad(m, p[0], p[3], p[2], p[1], color);  // -z
    addQuad(m, p[4], p[5], p[6], p[7], color);  // +z
    addQuad(m, p[0], p[4], p[7], p[3], color);  // -x
    addQuad(m, p[1], p[2], p[6], p[5], color);  // +x
    addQuad(m, p[3], p[7], p[6], p[2], color);  // +y
    addQuad(m, p[0], p[1], p[5], p[4], color);  // -y
    return m;
}

// Stands on y = 0 and rises to height, unlike the centred box. Eight sides with caps make 8 * 4 =
// 32 triangles.
Mesh cylinderMesh(float radius, float height, int sides, Color color, bool caps) {
    Mesh m;
    sides = std::max(sides, 3);
    for (int i = 0; i < sides; ++i) {
        const float a0 = frac(i, sides) * 2 * kPi, a1 = frac(i + 1, sides) * 2 * kPi;
        const Vec3 b0 = onCircle(radius, a0, 0), b1 = onCircle(radius, a1, 0);
        const Vec3 t0 = onCircle(radius, a0, height), t1 = onCircle(radius, a1, height);
        addQuad(m, b0, b1, t1, t0, color);
        if (caps) {
            addTriangle(m, {0, height, 0}, t0, t1, color);
            // The rim points are swapped compared with the top cap, which makes this one face
            // down.
            addTriangle(m, {0, 0, 0}, b1, b0, color);
        }
    }
    return m;
}

Mesh coneMesh(float radius, float height, int sides, Color color) {
    Mesh m;
    sides = std::max(sides, 3);
    for (int i = 0; i < sides; ++i) {
        const float a0 = frac(i, sides) * 2 * kPi, a1 = frac(i + 1, sides) * 2 * kPi;
        const Vec3 b0 = onCircle(radius, a0, 0), b1 = onCircle(radius, a1, 0);
        addTriangle(m, b0, b1, {0, height, 0}, color);
        addTriangle(m, {0, 0, 0}, b1, b0, color);
    }
    return m;
}

// Starts from the 20 faces of an icosahedron, built on the golden ratio, and splits each face into
// four per pass: two passes give 320 triangles. The clamp at five passes limits it to 20480.
Mesh icosphereMesh(float radius, int subdivisions, Color color) {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v) p = p.normalized();
    std::vector<std::array<unsigned, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                  {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                  {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                  {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int s = 0; s < std::clamp(subdivisions, 0, 5); ++s) {
        std::map<std::pair<unsigned, unsigned>, unsigned> midpoints;
        auto mid = [&](unsigned a, unsigned b) {
            // Sorting the pair lets the two faces that share an edge, one walking it from a to b
            // and the other from b to a, find the same midpoint.
            const auto key = std::minmax(a, b);
            auto [it, fresh] = midpoints.try_emplace(key, static_cast<unsigned>(v.size()));
            // The index was taken from v.size() just before, so the new point must be appended
            // right here. Normalising pushes it out onto the unit sphere; without that the faces
            // would stay flat.
            if (fresh) v.push_back(((v[a] + v[b]) * 0.5f).normalized());
            return it->second;
        };
        std::vector<std::array<unsigned, 3>> next;
        for (const auto& f : faces) {
            const unsigned ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            // Three corner triangles and the middle one, all wound like the face they replace.
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    Mesh m;
    for (const auto& f : faces) addTriangle(m, v[f[0]] * radius, v[f[1]] * radius, v[f[2]] * radius, color);
    return m;
}

Mesh quadMesh(Vec2 size, Color color) {
    Mesh m;
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    // Lies in the y = 0 plane and faces up.
    addQuad(m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, color);
    return m;
}

Mesh ringMesh(float innerRadius, float outerRadius, int sides, Color color) {
    Mesh m;
    sides = std::max(sides, 3);
    for (int i = 0; i < sides; ++i) {
        const float a0 = frac(i, sides) * 2 * kPi, a1 = frac(i + 1, sides) * 2 * kPi;
        addQuad(m, onCircle(innerRadius, a0, 0), onCircle(innerRadius, a1, 0), onCircle(outerRadius, a1, 0),
                onCircle(outerRadius, a0, 0), color);
    }
    return m;
}

Mesh gridMesh(Vec2 size, int cellsX, int cellsZ, Color color) {
    Mesh m;
    // At least one cell each way keeps frac from dividing by zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    // Neighbouring cells share their corners here, so 2 by 1 cells need 6 vertices and 12 indices.
    // The casts come before the product, so it can't overflow int.
    m.vertices.reserve(static_cast<std::size_t>(cellsX + 1) * static_cast<std::size_t>(cellsZ + 1));
    m.indices.reserve(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ) * 6);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x)
            m.vertices.push_back(
                {{(frac(x, cellsX) - 0.5f) * size.x, 0, (frac(z, cellsZ) - 0.5f) * size.y}, {0, 1, 0}, color});
    const auto row = static_cast<unsigned>(cellsX + 1);
    for (unsigned z = 0; z < static_cast<unsigned>(cellsZ); ++z)
        for (unsigned x = 0; x < static_cast<unsigned>(cellsX); ++x) {
            // With two cells across, a row holds 3 vertices: cell x = 1, z = 0 has a = 1, b = 2, c
            // = 4 and d = 5. Both triangles face up.
            const unsigned a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    return m;
}

// ---- shapes for the world --------------------------------------------------

Mesh clothMesh(float width, float height, float billow, int segments, Color color) {
    Mesh m;
    const int n = std::max(segments, 1);
    // Neighbouring faces compute a common corner from the same i and j, so they meet without gaps.
    auto point = [&](int i, int j) {
        const float u = frac(i, n), w = frac(j, n);
        // Falls to zero, up to rounding, along all four edges and is 1 in the middle, so the rim
        // stays in its plane and billow is the depth at the centre.
        const float belly = std::sin(u * kPi) * std::sin(w * kPi);
        return Vec3{(u - 0.5f) * width, w * height, billow * belly};
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Faces lower on the cloth catch a little less light: a hint of cloth.
            const float shade = 0.94f + 0.06f * frac(j, n);
            // With four segments the shade runs from 0.94 in the bottom row to 0.985 in the top
            // one; alpha is left alone.
            const Color c{color.r * shade, color.g * shade, color.b * shade, color.a};
            addQuad(m, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), c);
        }
    return m;
}

}  // namespace platform
