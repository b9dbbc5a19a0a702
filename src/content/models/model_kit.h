#pragma once
// Small tools the procedural models share: colour arithmetic, placing parts,
// and a few shapes the platform's builders do not have (tapered bars between
// two points, extruded outlines, billowed cloth). Everything is flat-shaded
// vertex-coloured data; Y is up and +z forward.
#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/components.h"

namespace game {

// Multiplies the colour (not its alpha) by k.
platform::Color shade(platform::Color c, float k);

platform::Mat4 placed(platform::Vec3 at, platform::Vec3 eulerDegrees = {}, platform::Vec3 scale = {1, 1, 1});
// Appends `part` to `into`, turned by the Euler angles, scaled, then moved to `at`.
void addPart(platform::Mesh& into, const platform::Mesh& part, platform::Vec3 at, platform::Vec3 eulerDegrees = {},
             platform::Vec3 scale = {1, 1, 1});

// One flat triangle; a degenerate one (no area) is left out, so lofts that
// close to a point never carry a face without a normal.
void addFace(platform::Mesh& m, platform::Vec3 a, platform::Vec3 b, platform::Vec3 c, platform::Color color);
void addFace(platform::Mesh& m, platform::Vec3 a, platform::Vec3 b, platform::Vec3 c, platform::Vec3 d,
             platform::Color color);

// A round bar from `a` to `b`, `radiusA` wide at a and `radiusB` at b.
platform::Mesh barMesh(platform::Vec3 a, platform::Vec3 b, float radiusA, float radiusB, int sides,
                       platform::Color color, bool caps = true);

// An outline on the water plane (x, z), counter-clockwise seen from above and
// star-shaped around its mean point, raised from `bottom` to `top`.
platform::Mesh prismMesh(const std::vector<platform::Vec2>& outline, float bottom, float top, platform::Color side,
                         platform::Color topColor);

// The same integer hash everywhere: a seed always gives the same shape.
float hashUnit(std::uint32_t seed, std::uint32_t a, std::uint32_t b = 0);

// Signed volume enclosed by the faces: positive when the normals point out.
// Open meshes give the volume of the cone their faces span from the origin.
float enclosedVolume(const platform::Mesh& m);

}  // namespace game
