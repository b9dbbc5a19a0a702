// Islands per arena theme, built from the placement's shape and size and a
// seed taken from its position, so every island of an arena differs but a
// layout always looks the same.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/models/arena_looks.h"
#include "content/models/model_kit.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::kPi;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

enum class Theme { Ice, Summer, Storm };

// A name that matches neither string falls back to Ice, so a misspelt or new theme still gives an
// island.
Theme themeOf(const std::string& theme) {
    if (theme == "summer") return Theme::Summer;
    if (theme == "storm") return Theme::Storm;
    return Theme::Ice;
}

// The mounds and stepped blocks are coloured upward from shore to top; detail is the colour of the
// boulders.
struct Palette {
    Color shore, low, high, top, detail;
};

constexpr Palette kIce{{0.62f, 0.84f, 0.94f, 1},
                       {0.78f, 0.92f, 0.98f, 1},
                       {0.93f, 0.97f, 1, 1},
                       {0.98f, 0.99f, 1, 1},
                       {0.55f, 0.78f, 0.92f, 1}};
constexpr Palette kSummer{{0.96f, 0.86f, 0.6f, 1},
                          {0.93f, 0.8f, 0.52f, 1},
                          {0.36f, 0.7f, 0.3f, 1},
                          {0.45f, 0.78f, 0.34f, 1},
                          {0.58f, 0.56f, 0.54f, 1}};
constexpr Palette kStorm{{0.22f, 0.22f, 0.25f, 1},
                         {0.28f, 0.28f, 0.31f, 1},
                         {0.34f, 0.34f, 0.37f, 1},
                         {0.27f, 0.35f, 0.25f, 1},
                         {0.18f, 0.18f, 0.21f, 1}};
constexpr Color kFoam{0.9f, 0.95f, 0.97f, 1};

// Rounding to tenths means that a shift too small to change the rounded value keeps the same
// island. The step through a signed integer lets negative coordinates wrap in a defined way: x =
// -12.34 gives -123, then 4294967173. For a hash from 0 to 1 the result runs from 1 to 16777216,
// so it is never zero.
std::uint32_t seedOf(const IslandPlacement& p) {
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.position.x * 10)));
    const auto z = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.position.z * 10)));
    return static_cast<std::uint32_t>(hashUnit(x, z, 7) * 16777215.0f) + 1;
}

// ---- outlines and shore ---------------------------------------------------

// A rounded rectangle (a superellipse) with a ragged edge, w across x and d along z.
std::vector<Vec2> raggedOutline(float w, float d, float rough, std::uint32_t seed, int points) {
    // Points run from +z round toward +x, the same order that mound and the round shore use. Vec2
    // holds x and z here, so its y is depth and not height.
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i) {
        // With a hash from 0 to 1 the shift is at most 0.15 of a step either way, so neighbours
        // stay at least 0.7 of a step apart and the outline cannot cross itself.
        const float a = 2 * kPi *
                        (static_cast<float>(i) + 0.3f * (hashUnit(seed, static_cast<std::uint32_t>(i), 3) - 0.5f)) /
                        static_cast<float>(points);
        const float c = std::cos(a), s = std::sin(a);
        const float k = 1 + (hashUnit(seed, static_cast<std::uint32_t>(i), 1) - 0.5f) * 2 * rough;
        // The square root pushes points out toward the corners: at 45 degrees the sine is 0.71 and
        // its root 0.84, so x reaches 0.84 of the half width. The root is taken of the absolute
        // value and the sign put back, since pow of a negative number with a fractional exponent
        // is not a number.
        const float x = std::copysign(std::pow(std::fabs(s), 0.5f), s) * w * 0.5f;
        const float z = std::copysign(std::pow(std::fabs(c), 0.5f), c) * d * 0.5f;
        out.push_back(Vec2{x, z} * k);
    }
    return out;
}

// Scales about the origin, with a factor for each axis so that a long island can lose the same
// width on its sides as on its ends.
std::vector<Vec2> scaledOutline(const std::vector<Vec2>& o, float kx, float kz) {
    std::vector<Vec2> out;
    for (Vec2 p : o) out.push_back({p.x * kx, p.y * kz});
    return out;
}

// A sloping band of surf round the shore: the waves cover and uncover it.
void addSurf(Mesh& m, const std::vector<Vec2>& outline, Color color) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        // Moves a point 0.6 further from the centre whatever the island's size. The lower bound on
        // the length avoids a division by zero for a point at the origin.
        auto outward = [](Vec2 v) {
            const float l = std::max(v.length(), 1e-3f);
            return v + v * (0.6f / l);
        };
        // The upper edge sits slightly inside the outline and above the water, the lower edge
        // outside and below it, so the waterline always crosses the band.
        const Vec3 pi{p.x * 0.98f, 0.16f, p.y * 0.98f}, qi{q.x * 0.98f, 0.16f, q.y * 0.98f};
        const Vec2 po = outward(p), qo = outward(q);
        addFace(m, pi, qi, {qo.x, -0.3f, qo.y}, {po.x, -0.3f, po.y}, color);
    }
}

// ---- a mound: rings from under the water up to a peak ----------------------

struct Ring {
    // A negative height is not a share: mound takes it as a plain y, so -0.5 puts the ring half a
    // unit under water however tall the island is.
    float radius, height;  // shares of the island's radius and height
    // The lowest ring has no band below it, so its colour is not drawn.
    Color color;           // of the band from the ring below up to this one
};

Mesh mound(const std::vector<Ring>& rings, Color peak, float radius, float height, float rough, std::uint32_t seed) {
    constexpr int kSides = 14;
    // One row of kSides points per ring, joined to the next row by index. At least one ring is
    // needed, because the cap is built on the last row.
    std::vector<std::vector<Vec3>> pts(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (int i = 0; i < kSides; ++i) {
            const auto ui = static_cast<std::uint32_t>(i), ur = static_cast<std::uint32_t>(r);
            // Offsets 0, 40 and 90 in the last hash argument give radius, angle and height their
            // own random streams; they would start to overlap with more than 40 rings. The angle
            // moves by at most a quarter step, which keeps the points in order.
            const float a = 2 * kPi * (static_cast<float>(i) + (hashUnit(seed, ui, ur + 40) - 0.5f) * 0.5f) / kSides;
            const float k = 1 + (hashUnit(seed, ui, ur) - 0.5f) * 2 * rough;
            float y = rings[r].height * height;
            // Only rings above a fifth of the height are uneven. The lower ones stay level, so the
            // shore meets the water at the same height all round.
            if (rings[r].height > 0.2f) y *= 1 + (hashUnit(seed, ui, ur + 90) - 0.5f) * rough;
            const float rr = rings[r].radius * radius * k;
            pts[r].push_back({rr * std::sin(a), rings[r].height < 0 ? rings[r].height : y, rr * std::cos(a)});
        }
    Mesh m;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int i = 0; i < kSides; ++i) {
            const int j = (i + 1) % kSides;
            const Color c = rings[r + 1].color;
            // Every second facet is a little darker, which keeps the facets readable where the
            // colour is the same.
            addFace(m, pts[r][i], pts[r][j], pts[r + 1][j], pts[r + 1][i], (i % 2) ? c : shade(c, 0.95f));
        }
    const Vec3 top{0, height, 0};
    for (int i = 0; i < kSides; ++i) addFace(m, pts.back()[i], pts.back()[(i + 1) % kSides], top, peak);
    return m;
}

// ---- small things on islands ------------------------------------------------

Mesh palmTree(float height, float yaw, std::uint32_t seed) {
    Mesh m;
    // Yaw is in degrees, and turning +z by it gives the direction the trunk bends toward.
    const Vec3 lean = platform::Quat::yaw(yaw).rotate({0, 0, 1});
    constexpr int kSegments = 4;
    Vec3 prev{};
    for (int i = 1; i <= kSegments; ++i) {
        const float f = static_cast<float>(i) / kSegments;
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // upright and bends more toward the top. A palm of height 4 is 0.35 out at half height and
        // 1.4 out at the crown.
        const Vec3 next = Vec3{0, height * f, 0} + lean * (0.35f * height * f * f);
        // Each segment starts at the radius where the last one ended (0.17 to 0.15, then 0.15 to
        // 0.13), so the trunk has no steps.
        const float r0 = 0.17f - 0.02f * static_cast<float>(i - 1), r1 = r0 - 0.02f;
        platform::appendMesh(
            m, barMesh(prev, next, r0, r1, 5, i % 2 ? Color{0.56f, 0.4f, 0.24f, 1} : Color{0.47f, 0.33f, 0.2f, 1}), {});
        // After the loop prev is the top of the trunk, and the leaves and the small spheres below
        // hang from it.
        prev = next;
    }
    const Color leaf{0.2f, 0.62f, 0.22f, 1}, leafDark{0.13f, 0.5f, 0.18f, 1};
    for (int j = 0; j < 7; ++j) {
        // The leaves are about 51 degrees apart and the random turn is at most 20, so they cannot
        // swap places or bunch up.
        const float a = (360.0f / 7) * static_cast<float>(j) + 20 * hashUnit(seed, static_cast<std::uint32_t>(j), 5);
        const Vec3 dir = platform::Quat::yaw(a).rotate({0, 0, 1}),
                   side = platform::Quat::yaw(a + 90).rotate({0, 0, 0.32f});
        const float reach = height * (0.38f + 0.1f * hashUnit(seed, static_cast<std::uint32_t>(j), 6));
        // Raising the middle and dropping the tip makes each leaf arch over and droop, using just
        // two triangles.
        const Vec3 mid = prev + dir * (reach * 0.5f) + Vec3{0, 0.25f, 0};
        const Vec3 tip = prev + dir * reach + Vec3{0, -0.45f, 0};
        const Color c = j % 2 ? leaf : leafDark;
        addFace(m, prev, mid + side, mid - side, c);
        addFace(m, mid - side, mid + side, tip, shade(c, 0.9f));
    }
    for (int k = 0; k < 3; ++k)
        addPart(m, platform::icosphereMesh(0.13f, 0, {0.4f, 0.26f, 0.12f, 1}),
                prev + platform::Quat::yaw(120.0f * static_cast<float>(k)).rotate({0, -0.12f, 0.14f}));
    return m;
}

// The rock is centred on the origin, so one placed at ground level is about half buried. The seed
// changes its turn and its height, from 0.75 to 1.05 of the size.
Mesh boulder(float size, Color color, std::uint32_t seed) {
    Mesh m;
    addPart(m, platform::icosphereMesh(size, 0, color), {}, {0, 360 * hashUnit(seed, 1, 1), 15},
            {1.2f, 0.75f + 0.3f * hashUnit(seed, 2, 2), 1});
    return m;
}

// Flat pieces of ice drifting just off an ice island's shore.
void addFloes(Mesh& m, const std::vector<Vec2>& shore, int count, std::uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        const auto ui = static_cast<std::uint32_t>(i);
        // Spreads the floes evenly over the shore points, then moves each on by a point or none: 4
        // floes on 16 points start from 0, 4, 8 and 12. The modulo below wraps an index past the
        // end, and needs a shore that is not empty.
        const std::size_t at = (shore.size() * static_cast<std::size_t>(i)) / static_cast<std::size_t>(count) +
                               static_cast<std::size_t>(hashUnit(seed, ui, 11) * 2);
        const Vec2 edge = shore[at % shore.size()];
        const float size = 0.8f + 0.8f * hashUnit(seed, ui, 12);
        const float out = std::max(edge.length(), 1e-3f);
        // Pushes the floe out along the line from the centre by about its half width plus a gap of
        // 0.5 to 1.3. For a shore point 6 out, size 1 and a hash of 0.5 the factor is 7.9 / 6, so
        // the floe lies 7.9 out.
        const Vec2 spot = edge * ((out + size + 0.5f + 0.8f * hashUnit(seed, ui, 13)) / out);
        const std::vector<Vec2> o = raggedOutline(size * 2, size * 1.6f, 0.25f, seed + ui * 31, 6);
        addPart(m, prismMesh(o, -0.3f, 0.24f, kIce.shore, kIce.top), {spot.x, 0, spot.y},
                {0, 360 * hashUnit(seed, ui, 14), 0});
    }
}

// ---- themes × shapes ----------------------------------------------------------

Mesh roundIsland(Theme theme, float radius, float height, std::uint32_t seed) {
    Mesh m;
    // A plain circle at the nominal radius, not the mound's ragged edge; the surf and the floes
    // are laid along it.
    std::vector<Vec2> shore;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 16;
        shore.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    switch (theme) {
        case Theme::Summer: {
            const Palette& p = kSummer;
            // The rings up to a share of 0.2 form a wide, gently rising beach; the steep step to
            // 0.55 is the side of the green hill.
            m = mound({{1.1f, -0.5f, p.shore},
                       {1.0f, 0.04f, p.shore},
                       {0.84f, 0.12f, p.shore},
                       {0.68f, 0.2f, p.low},
                       {0.56f, 0.55f, p.high},
                       {0.3f, 0.9f, p.top}},
                      p.top, radius, height, 0.12f, seed);
            addSurf(m, shore, kFoam);
            const int palms = radius > 5.5f ? 3 : 2;
            for (int k = 0; k < palms; ++k) {
                const auto uk = static_cast<std::uint32_t>(k);
                const float a =
                    360.0f * (static_cast<float>(k) + 0.3f * hashUnit(seed, uk, 20)) / static_cast<float>(palms);
                // Keeps the palms between 0.25 and 0.45 of the radius, on the hill and off the
                // beach.
                const Vec3 at = platform::Quat::yaw(a).rotate({0, 0, radius * (0.25f + 0.2f * hashUnit(seed, uk, 21))});
                // The foot is set at 0.55 of the height, below the slope at this distance, so the
                // trunk grows out of the ground instead of floating over it. Using the placement
                // angle as the yaw makes each palm lean away from the centre.
                addPart(m, palmTree(3.4f + 1.2f * hashUnit(seed, uk, 22), a, seed + uk),
                        at + Vec3{0, height * 0.55f, 0});
            }
            addPart(m, boulder(0.7f, p.detail, seed), platform::Quat::yaw(200).rotate({0, 0.1f, radius * 0.86f}));
            break;
        }
        case Theme::Storm: {
            const Palette& p = kStorm;
            // Most of the rise happens between radius 1.0 and 0.8, which gives cliffs round a
            // broad, nearly level top.
            m = mound({{1.06f, -0.5f, p.shore},
                       {1.0f, 0.2f, p.shore},
                       {0.94f, 0.6f, p.low},
                       {0.8f, 0.92f, p.high},
                       {0.5f, 1.0f, p.top}},
                      p.top, radius, height, 0.2f, seed);
            addSurf(m, shore, kFoam);
            // Sea stacks: tall tapering spires at the cliff's edge.
            for (int k = 0; k < 3; ++k) {
                const auto uk = static_cast<std::uint32_t>(k);
                const float a = 120.0f * static_cast<float>(k) + 40 * hashUnit(seed, uk, 30);
                const Vec3 at = platform::Quat::yaw(a).rotate({0, 0, radius * 0.7f});
                const float r = radius * (0.16f + 0.06f * hashUnit(seed, uk, 31));
                // At 1.35 to 1.75 of the island's height the spires stand clear of the plateau.
                // They start under water, so no open foot shows at the cliff.
                const float tall = height * (1.35f + 0.4f * hashUnit(seed, uk, 32));
                platform::appendMesh(m,
                                     barMesh(at + Vec3{0, -0.4f, 0}, at + Vec3{r * 0.3f, tall, 0}, r, r * 0.25f, 5,
                                             k % 2 ? p.low : p.high),
                                     {});
            }
            // These rocks lie at 1.2 of the radius, beyond the shore, so they stick out of the
            // water.
            for (int k = 0; k < 2; ++k)
                addPart(m, boulder(0.8f, p.detail, seed + 9 + static_cast<std::uint32_t>(k)),
                        platform::Quat::yaw(70.0f + 150 * static_cast<float>(k)).rotate({0, 0, radius * 1.2f}));
            break;
        }
        case Theme::Ice: {
            const Palette& p = kIce;
            m = mound({{1.06f, -0.5f, p.shore},
                       {1.0f, 0.18f, p.shore},
                       {0.9f, 0.5f, p.low},
                       {0.74f, 0.82f, p.high},
                       {0.42f, 1.0f, p.top}},
                      p.top, radius, height, 0.22f, seed);
            // Ice has no surf band; drifting floes break up its shoreline instead.
            addFloes(m, shore, 4, seed);
            break;
        }
    }
    return m;
}

Mesh blockIsland(Theme theme, Vec3 size, std::uint32_t seed) {
    const float w = size.x, h = size.y, d = size.z, narrow = std::min(w, d);
    // One more point for every two units of the longer side keeps the edge's detail even: a side
    // of 20 gets 28 points.
    const int points = 18 + static_cast<int>(std::max(w, d) / 2);
    const std::vector<Vec2> outline = raggedOutline(w, d, 0.06f, seed, points);
    // Draws the outline in by the given distance on every side. With w = 12, d = 6 and 1.08 to
    // take off, the factors are 0.82 and 0.64. The floor of 0.5 keeps a large inset from turning
    // the shape inside out; w and d must be above zero.
    auto inset = [&](float by) {
        return scaledOutline(outline, std::max(w - 2 * by, 0.5f) / w, std::max(d - 2 * by, 0.5f) / d);
    };
    Mesh m;
    switch (theme) {
        case Theme::Summer: {
            const Palette& p = kSummer;
            platform::appendMesh(m, prismMesh(outline, -0.5f, 0.35f, p.shore, p.shore), {});
            // Each step starts at the height where the one below ends, so no gap shows. This one
            // has thickness only if 0.7 of h is more than 0.35, that is, for h above 0.5.
            platform::appendMesh(m, prismMesh(inset(narrow * 0.18f), 0.35f, h * 0.7f, p.low, p.high), {});
            platform::appendMesh(m, prismMesh(inset(narrow * 0.3f), h * 0.7f, h, shade(p.high, 0.9f), p.top), {});
            addSurf(m, outline, kFoam);
            const bool alongX = w >= d;
            const int palms = std::max(1, static_cast<int>(std::lround(std::max(w, d) / 6)));
            for (int k = 0; k < palms; ++k) {
                // Puts each palm in the middle of its equal share of the long axis. For 12 by 6
                // there are two palms, f is -0.25 and 0.25, and they stand at x = -1.5 and 1.5.
                // Leaving the narrow side out of the span keeps them off the ends.
                const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(palms) - 0.5f;
                const Vec3 at = alongX ? Vec3{f * (w - narrow), h, 0} : Vec3{0, h, f * (d - narrow)};
                addPart(m,
                        palmTree(3.6f + hashUnit(seed, static_cast<std::uint32_t>(k), 4),
                                 140.0f * static_cast<float>(k) + 30, seed + static_cast<std::uint32_t>(k)),
                        at);
            }
            break;
        }
        case Theme::Storm: {
            const Palette& p = kStorm;
            platform::appendMesh(m, prismMesh(outline, -0.5f, 0.3f, p.shore, p.shore), {});
            addSurf(m, outline, kFoam);
            // Basalt columns filling the block, lower toward its edges.
            const float r = std::clamp(narrow / 4, 0.9f, 1.6f), stepX = r * 1.5f, stepZ = r * 1.73f;
            // Counts the rows along x; odd rows start half a step further along z, so the columns
            // interlock.
            int n = 0;
            for (float x = -w / 2 + r; x <= w / 2 - r * 0.5f; x += stepX, ++n)
                for (float z = -d / 2 + r + ((n % 2) ? stepZ / 2 : 0); z <= d / 2 - r * 0.5f; z += stepZ) {
                    // The grid position feeds the hash, so each column keeps its height and colour
                    // on a rebuild. Adding d keeps the value positive before it becomes unsigned.
                    const auto ux = static_cast<std::uint32_t>(n),
                               uz = static_cast<std::uint32_t>(std::lround((z + d) * 10));
                    const float edge = std::max(std::fabs(x) / (w / 2), std::fabs(z) / (d / 2));
                    // The first factor falls from 1.1 at the centre to 0.65 at the border, the
                    // second varies from 0.8 to 1.15. A central column is thus 0.88 to 1.27 of h,
                    // so h is not a strict upper limit.
                    const float top = h * (1.1f - 0.45f * edge) * (0.8f + 0.35f * hashUnit(seed, ux, uz));
                    const std::vector<Vec2> hex = raggedOutline(r * 1.9f, r * 1.9f, 0.05f, seed + ux * 7 + uz, 6);
                    const Color side = (n % 2) ? p.low : p.shore;
                    platform::appendMesh(m,
                                         prismMesh(hex, 0, top, side, hashUnit(seed, uz, ux) > 0.4f ? p.top : p.high),
                                         placed({x, 0, z}));
                }
            break;
        }
        case Theme::Ice: {
            // A shelf of ice with a ragged edge, snow drifts and broken blocks on top.
            const Palette& p = kIce;
            const std::vector<Vec2> edge = raggedOutline(w, d, 0.12f, seed, points);
            platform::appendMesh(m, prismMesh(edge, -0.5f, h * 0.75f, p.shore, p.top), {});
            platform::appendMesh(m, prismMesh(scaledOutline(edge, 0.8f, 0.7f), h * 0.75f, h * 0.9f, p.low, p.top), {});
            const bool alongX = w >= d;
            const int blocks = 2 + static_cast<int>(std::max(w, d) / 8);
            for (int k = 0; k < blocks; ++k) {
                const auto uk = static_cast<std::uint32_t>(k);
                const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(blocks) - 0.5f;
                // Blocks are spread along the longer side and stray at most a fifth of the narrow
                // side from the middle line, which keeps them on the shelf.
                const float along = f * (std::max(w, d) - narrow * 0.8f),
                            across = (hashUnit(seed, uk, 50) - 0.5f) * narrow * 0.4f;
                const float chunk = narrow * (0.22f + 0.16f * hashUnit(seed, uk, 51));
                const float top = h * (1.05f + 0.5f * hashUnit(seed, uk, 52));
                const Vec3 at = alongX ? Vec3{along, 0, across} : Vec3{across, 0, along};
                // The block starts at 0.6 of h, under the shelf's top at 0.75, so it looks frozen
                // in and shows no gap beneath.
                addPart(m,
                        prismMesh(raggedOutline(chunk, chunk * 0.8f, 0.25f, seed + uk * 13, 6), h * 0.6f, top, p.high,
                                  p.top),
                        at, {0, 47.0f * static_cast<float>(k), 0});
            }
            addFloes(m, edge, 3 + static_cast<int>(std::max(w, d) / 10), seed);
            break;
        }
    }
    return m;
}

}  // namespace

// Meshes are centred on the origin with the water at y = 0, and stay in the cache until the
// program ends. The map has no lock, so calls must not overlap on several threads.
platform::MeshPtr islandModel(const std::string& theme, const IslandPlacement& spot) {
    static std::map<std::string, platform::MeshPtr> cache;
    const Theme t = themeOf(theme);
    // The key holds everything the mesh depends on: theme, shape, size and seed. Anything new that
    // affects the shape must be added here, or islands will get each other's meshes. Using the
    // resolved theme lets all unknown names share the Ice entries.
    const std::string key = std::to_string(static_cast<int>(t)) + ":" + std::to_string(static_cast<int>(spot.shape)) +
                            ":" + std::to_string(spot.size.x) + "," + std::to_string(spot.size.y) + "," +
                            std::to_string(spot.size.z) + "@" + std::to_string(seedOf(spot));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::uint32_t seed = seedOf(spot);
    // A round island takes x as its diameter and does not use z; any other shape is built as a
    // block.
    Mesh m = spot.shape == IslandShape::Round ? roundIsland(t, spot.size.x * 0.5f, spot.size.y, seed)
                                              : blockIsland(t, spot.size, seed);
    return cache[key] = platform::share(std::move(m));
}

}  // namespace game
