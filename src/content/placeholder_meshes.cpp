/*
 * Builds boxes, cylinders and rings from flat triangles. Each shape appends its faces to a local
 * mesh, and finish then computes the bounds and hands it out as shared, read-only data. Corner
 * order carries the facing, because triangle derives the normal from it.
 */
#include "content/placeholder_meshes.h"

#include <cmath>

namespace game {
namespace {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

// One flat triangle, counter-clockwise seen from the side it faces.
void triangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color color) {
    const Vec3 n = platform::cross(b - a, c - a).normalized();
    // Taken before the corners are added, so the indices point at the new ones. Corners are not
    // shared between triangles, which lets each face keep its own normal.
    const auto base = static_cast<unsigned>(m.vertices.size());
    for (Vec3 p : {a, b, c}) m.vertices.push_back({p, n, color});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    triangle(m, a, b, c, color);
    triangle(m, a, c, d, color);
}

// Step 0 lies on +z and the steps turn toward +x; i = sides comes back to the start.
Vec3 onCircle(float radius, int i, int sides, float y) {
    const float a = 2 * platform::kPi * static_cast<float>(i) / static_cast<float>(sides);
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

platform::MeshPtr finish(Mesh m) {
    // The bounds have to be set now, as the mesh is const from the next line on.
    m.computeBounds();
    return std::make_shared<const Mesh>(std::move(m));
}

}  // namespace

platform::MeshPtr placeholderBox(Vec3 size, Color color) {
    const Vec3 h = size * 0.5f;
    Mesh m;
    // Corners 0 to 3 go round the back and 4 to 7 round the front in the same order, so p[i + 4]
    // lies straight ahead of p[i].
    const Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    quad(m, p[0], p[3], p[2], p[1], color);  // back
    quad(m, p[4], p[5], p[6], p[7], color);  // front
    quad(m, p[0], p[4], p[7], p[3], color);  // left
    quad(m, p[1], p[2], p[6], p[5], color);  // right
    quad(m, p[3], p[7], p[6], p[2], color);  // top
    quad(m, p[0], p[1], p[5], p[4], color);  // bottom
    return finish(std::move(m));
}

platform::MeshPtr placeholderCylinder(float radius, float height, int sides, Color color, bool caps) {
    Mesh m;
    for (int i = 0; i < sides; ++i) {
        const Vec3 a = onCircle(radius, i, sides, 0), b = onCircle(radius, i + 1, sides, 0);
        const Vec3 c = onCircle(radius, i + 1, sides, height), d = onCircle(radius, i, sides, height);
        quad(m, a, b, c, d, color);
        if (caps) {
            triangle(m, {0, height, 0}, d, c, color);
            triangle(m, {0, 0, 0}, b, a, color);
        } else {
            quad(m, a, d, c, b, color);  // the inside, for a wall seen from within
        }
    }
    return finish(std::move(m));
}

platform::MeshPtr placeholderRing(float innerRadius, float outerRadius, int sides, Color color) {
    Mesh m;
    for (int i = 0; i < sides; ++i) {
        const Vec3 a = onCircle(innerRadius, i, sides, 0), b = onCircle(innerRadius, i + 1, sides, 0);
        const Vec3 c = onCircle(outerRadius, i + 1, sides, 0), d = onCircle(outerRadius, i, sides, 0);
        // Going outward first and then round makes the normal +y.
        quad(m, a, d, c, b, color);
    }
    return finish(std::move(m));
}

}  // namespace game
