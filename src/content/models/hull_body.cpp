// The hull itself: sides lofted through cross-sections, the deck inside the
// bulwarks, castles fore and aft, gun ports and a few deck fittings.
#include <algorithm>
#include <cmath>

#include "content/models/hull_parts.h"
#include "content/models/model_kit.h"
#include "platform/render/mesh_builders.h"

namespace game::hull {
namespace {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

constexpr Color kBoot{0.1f, 0.09f, 0.09f, 1};     // the dark band at the waterline
constexpr Color kCopper{0.55f, 0.26f, 0.16f, 1};  // below it, seen when a wreck rolls over
constexpr Color kRail{0.86f, 0.7f, 0.48f, 1};
constexpr Color kPort{0.07f, 0.06f, 0.05f, 1};
constexpr Color kIron{0.16f, 0.16f, 0.17f, 1};
constexpr Color kGlass{1.0f, 0.86f, 0.42f, 1};  // lit stern windows and lanterns
constexpr float kRim = 0.18f;                   // rail round a castle floor

// Adds a quad whose normal points along `outward` (flipping the winding if needed).
void facing(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color) {
    // The sign test looks at the triangle a, b, c alone, so the four corners must run in order
    // round the quad. Swapping b and d reverses the winding and keeps the same outline. `outward`
    // need not be unit length or exact, just on the right side of the face.
    if (platform::dot(platform::cross(b - a, c - a), outward) >= 0) addFace(m, a, b, c, d, color);
    else addFace(m, a, d, c, b, color);
}

// One point of a cross-section: its height, how far out it lies as a share
// of the half width, and the colour of the strip below it.
struct ProfilePoint {
    float y;
    // True for points that must follow the curve of the rail along the ship; false for points at
    // one fixed height from stern to bow.
    bool fromRail;  // y is a depth below the rail
    float out;
    Color below;
};

// Points run from the rail down to the keel, and each strip takes the colour of its upper point,
// so the order must stay strictly downward.
std::vector<ProfilePoint> profileOf(const HullLines& s) {
    std::vector<ProfilePoint> p;
    const std::vector<float> rows = portRows(s);
    if (s.chequer) {
        p.push_back({0, true, 1, s.hull});
        // portRows gives the lowest row first, so it is walked backwards. Each row gets a stripe
        // 0.34 tall centred on its ports; with two rows 0.5 apart, 0.16 of hull colour is left
        // between the stripes.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            p.push_back({*it + 0.17f, false, 1, s.stripe});
            p.push_back({*it - 0.17f, false, 1, s.hull});
        }
    } else {
        p.push_back({0, true, 1, s.stripe});
        // The stripe hangs from the rail and deepens with the ship: a length of 10 gives 0.28.
        p.push_back({0.16f + 0.012f * s.length, true, 1, s.hull});
    }
    // From here down the heights are fixed, so the dark band stays level with the water instead of
    // rising with the rail at the ends.
    p.push_back({0.12f, false, 0.995f, kBoot});
    p.push_back({-0.06f, false, 0.97f, kCopper});
    p.push_back({-s.depth * 0.5f, false, 0.8f, kCopper});
    p.push_back({-s.depth * 0.88f, false, 0.42f, kCopper});
    // A share of 0 puts both sides on the centre line, which joins them along the keel.
    p.push_back({-s.depth, false, 0, kCopper});
    return p;
}

// The places along the hull, from 0 at the stern to 1 at the bow, where cross-sections are taken.
// They lie closer together toward the ends, where the width changes fastest.
std::vector<float> stations(const HullLines& s) {
    std::vector<float> t = {0, 0.04f, 0.1f, 0.18f, 0.28f, 0.4f, 0.52f, 0.62f, 0.72f, 0.8f, 0.87f, 0.93f, 0.97f, 1};
    // The castle ends must be stations themselves, because underCastle and addRaisedDeck take or
    // leave whole strips between two neighbours.
    if (s.castle > 0) t.push_back(s.castleLength);
    if (s.forecastle > 0) t.push_back(forecastleStart(s));
    std::sort(t.begin(), t.end());
    // Near duplicates would make sliver strips, so the later of two stations less than 0.001 apart
    // is dropped. unique compares neighbours, hence the sort first.
    t.erase(std::unique(t.begin(), t.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), t.end());
    return t;
}

// `side` is 1 or -1 and mirrors the point across the centre line.
Vec3 profileAt(const HullLines& s, const ProfilePoint& p, float t, float side) {
    const float y = p.fromRail ? railY(s, t) - p.y : p.y;
    return {side * halfWidth(s, t) * p.out, y, zAt(s, t)};
}

// Joins neighbouring profile points between neighbouring stations into quads, a and b on the upper
// edge, d and c below them.
void addSides(Mesh& m, const HullLines& s, const std::vector<float>& ts, const std::vector<ProfilePoint>& prof) {
    for (float side : {1.0f, -1.0f})
        for (std::size_t k = 0; k + 1 < ts.size(); ++k)
            for (std::size_t p = 0; p + 1 < prof.size(); ++p) {
                const Vec3 a = profileAt(s, prof[p], ts[k], side), b = profileAt(s, prof[p], ts[k + 1], side);
                const Vec3 c = profileAt(s, prof[p + 1], ts[k + 1], side), d = profileAt(s, prof[p + 1], ts[k], side);
                const Vec3 mid = (a + b + c + d) * 0.25f;
                // Outward is sideways plus half the height from the waterline. The low strips near
                // the keel face mostly down, which the negative y covers, while the halving leaves
                // the upright sides judged mainly by x.
                facing(m, a, b, c, d, {mid.x, mid.y * 0.5f, 0}, prof[p].below);
            }
    // The transom closes the stern.
    const Vec3 hub{0, railY(s, 0) * 0.3f, zAt(s, 0)};
    // A fan of triangles round `hub` for each side, using the same profile points at t = 0 as
    // addSides, so the edges meet. Mirroring reverses the turn of the triangles, so each is tested
    // against straight aft.
    for (float side : {1.0f, -1.0f})
        for (std::size_t p = 0; p + 1 < prof.size(); ++p) {
            const Vec3 a = profileAt(s, prof[p], 0, side), b = profileAt(s, prof[p + 1], 0, side);
            if (platform::dot(platform::cross(a - hub, b - hub), {0, 0, -1}) >= 0) addFace(m, hub, a, b, s.hull);
            else addFace(m, hub, b, a, s.hull);
        }
}

bool underCastle(const HullLines& s, float t0, float t1) {
    return (s.castle > 0 && t1 <= s.castleLength + 1e-4f) || (s.forecastle > 0 && t0 >= forecastleStart(s) - 1e-4f);
}

// Lays the open deck strip by strip: the rail's top, the inner face of the bulwark, then the
// planks. Strips under a castle are skipped, as addRaisedDeck gives them a floor of their own.
void addDeck(Mesh& m, const HullLines& s, const std::vector<float>& ts) {
    const Color inner = shade(s.deck, 0.78f);
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        if (underCastle(s, t0, t1)) continue;
        const float z0 = zAt(s, t0), z1 = zAt(s, t1);
        for (float side : {1.0f, -1.0f}) {
            const Vec3 o0{side * halfWidth(s, t0), railY(s, t0), z0}, o1{side * halfWidth(s, t1), railY(s, t1), z1};
            const Vec3 i0{side * innerHalfWidth(s, t0), railY(s, t0), z0},
                i1{side * innerHalfWidth(s, t1), railY(s, t1), z1};
            const Vec3 f0{i0.x, deckY(s, t0), z0}, f1{i1.x, deckY(s, t1), z1};
            facing(m, o0, o1, i1, i0, {0, 1, 0}, kRail);
            facing(m, i0, i1, f1, f0, {-side, 0, 0}, inner);
        }
        // Planks run fore and aft: four strips of two shades.
        constexpr int kStrips = 4;
        for (int j = 0; j < kStrips; ++j) {
            // u runs from -1 to 1 across the deck, so strip 1 covers -0.5 to 0. Being a share of
            // the inner width, the planks narrow with the hull.
            const float u0 = -1 + 2 * static_cast<float>(j) / kStrips,
                        u1 = -1 + 2 * static_cast<float>(j + 1) / kStrips;
            const Vec3 a{u0 * innerHalfWidth(s, t0), deckY(s, t0), z0}, b{u0 * innerHalfWidth(s, t1), deckY(s, t1), z1};
            const Vec3 c{u1 * innerHalfWidth(s, t1), deckY(s, t1), z1}, d{u1 * innerHalfWidth(s, t0), deckY(s, t0), z0};
            facing(m, a, b, c, d, {0, 1, 0}, j % 2 ? s.deck : shade(s.deck, 0.92f));
        }
    }
    // With a stern castle the raised deck and its stern wall take this place.
    if (s.castle > 0) return;
    // The inside of the transom.
    const float z = zAt(s, 0) + 0.02f, w = innerHalfWidth(s, 0);
    // Set 0.02 forward of the outer transom so the two do not share a plane; the next quad caps
    // that gap with rail.
    facing(m, {-w, railY(s, 0), z}, {w, railY(s, 0), z}, {w, deckY(s, 0), z}, {-w, deckY(s, 0), z}, {0, 0, 1}, inner);
    facing(m, {-halfWidth(s, 0), railY(s, 0), zAt(s, 0)}, {halfWidth(s, 0), railY(s, 0), zAt(s, 0)},
           {w, railY(s, 0), z}, {-w, railY(s, 0), z}, {0, 1, 0}, kRail);
}

// A raised deck between t0 and t1 with its floor at `floor`: walls flush
// with the hull sides, a low rail round the floor, and an end wall facing
// the waist of the ship.
void addRaisedDeck(Mesh& m, const HullLines& s, const std::vector<float>& ts, float t0, float t1, float floor) {
    const float stripe = 0.14f + 0.01f * s.length;
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
        const float a = ts[k], b = ts[k + 1];
        // Strips count only when wholly inside, so t0 and t1 have to be among the stations in
        // `ts`.
        if (a < t0 - 1e-4f || b > t1 + 1e-4f) continue;
        const float za = zAt(s, a), zb = zAt(s, b);
        for (float side : {1.0f, -1.0f}) {
            const float wa = side * halfWidth(s, a), wb = side * halfWidth(s, b);
            const float ia = side * innerHalfWidth(s, a), ib = side * innerHalfWidth(s, b);
            const Vec3 out{side, 0, 0};
            // The height where hull colour gives way to the stripe. The wall starts at the curving
            // rail, where addSides stopped, but the floor is level, so only the lower part varies
            // in height.
            const float band = floor + kRim - stripe;
            facing(m, {wa, railY(s, a), za}, {wb, railY(s, b), zb}, {wb, band, zb}, {wa, band, za}, out, s.hull);
            facing(m, {wa, band, za}, {wb, band, zb}, {wb, floor + kRim, zb}, {wa, floor + kRim, za}, out, s.stripe);
            facing(m, {wa, floor + kRim, za}, {wb, floor + kRim, zb}, {ib, floor + kRim, zb}, {ia, floor + kRim, za},
                   {0, 1, 0}, kRail);
            facing(m, {ia, floor + kRim, za}, {ib, floor + kRim, zb}, {ib, floor, zb}, {ia, floor, za}, {-side, 0, 0},
                   shade(s.deck, 0.78f));
        }
        const float ia = innerHalfWidth(s, a), ib = innerHalfWidth(s, b);
        facing(m, {-ia, floor, za}, {-ib, floor, zb}, {ib, floor, zb}, {ia, floor, za}, {0, 1, 0}, s.deck);
    }
    // The end wall toward the waist, with a dark doorway in it.
    const bool aft = t0 <= 0;
    // A deck that starts at the stern ends at t1 and its wall looks toward the bow; the forecastle
    // is the mirror case, ending at t0 and looking aft.
    const float tEnd = aft ? t1 : t0;
    const float z = zAt(s, tEnd), w = innerHalfWidth(s, tEnd), dir = aft ? 1.0f : -1.0f;
    // The wall stands on the open deck and rises 0.09 above the raised floor, half the height of
    // the side rail.
    const float low = deckY(s, tEnd), top = floor + kRim * 0.5f;
    facing(m, {-w, low, z}, {w, low, z}, {w, top, z}, {-w, top, z}, {0, 0, dir}, shade(s.hull, 0.9f));
    // `door` is half the doorway's width. The height is capped at 85 percent of the rise, so a low
    // castle still keeps wall above it: a rise of 0.8 gives a door 0.68 high.
    const float door = std::min(0.3f, w * 0.4f), doorTop = low + std::min(0.75f, (floor - low) * 0.85f);
    facing(m, {-door, low, z + dir * 0.01f}, {door, low, z + dir * 0.01f}, {door, doorTop, z + dir * 0.01f},
           {-door, doorTop, z + dir * 0.01f}, {0, 0, dir}, kPort);
}

void addSternCastle(Mesh& m, const HullLines& s, const std::vector<float>& ts) {
    const float floor = castleFloor(s);
    addRaisedDeck(m, s, ts, 0, s.castleLength, floor);
    // The stern wall above the transom, a row of lit windows and two lanterns.
    const float z = zAt(s, 0), w = halfWidth(s, 0), base = railY(s, 0), top = floor + kRim;
    facing(m, {-w, base, z}, {w, base, z}, {w, top, z}, {-w, top, z}, {0, 0, -1}, s.hull);
    const int windows = s.castle > 0.7f ? 5 : 3;
    // Dividing by one more than the count leaves a gap at both corners: with w = 1.5 and five
    // windows the gap is 0.5 and they sit at x = -1, -0.5, 0, 0.5 and 1.
    const float pane = std::min(0.26f, (top - base) * 0.45f), gap = 2 * w / static_cast<float>(windows + 1);
    for (int i = 1; i <= windows; ++i) {
        const float x = -w + gap * static_cast<float>(i), y = (base + top) * 0.5f;
        facing(m, {x - pane * 0.5f, y - pane * 0.5f, z - 0.01f}, {x + pane * 0.5f, y - pane * 0.5f, z - 0.01f},
               {x + pane * 0.5f, y + pane * 0.5f, z - 0.01f}, {x - pane * 0.5f, y + pane * 0.5f, z - 0.01f}, {0, 0, -1},
               kGlass);
    }
    for (float side : {1.0f, -1.0f})
        addPart(m, platform::boxMesh({0.16f, 0.26f, 0.16f}, kGlass), {side * (w - 0.12f), top + 0.25f, z + 0.1f});
}

// A hull without gun decks has no port rows and gets nothing here.
void addGunPorts(Mesh& m, const HullLines& s) {
    const float size = 0.2f + 0.008f * s.length;
    // Built once pointing along +x and placed at each port; the port side turns it by 180 degrees.
    const Mesh muzzle = barMesh({0, 0, 0}, {0.22f, 0, 0}, 0.06f, 0.055f, 5, kIron, false);
    for (float y : portRows(s))
        for (int i = 0; i < s.portsPerSide; ++i) {
            // Ports sit in the middle of equal slices of t from 0.3 to 0.74: four of them fall at
            // 0.355, 0.465, 0.575 and 0.685.
            const float t = 0.3f + 0.44f * (static_cast<float>(i) + 0.5f) / static_cast<float>(s.portsPerSide);
            const float z = zAt(s, t);
            for (float side : {1.0f, -1.0f}) {
                // Just proud of the side, so the dark square is not lost in the planking.
                const float x = side * (halfWidth(s, t) + 0.012f);
                facing(m, {x, y - size / 2, z - size / 2}, {x, y - size / 2, z + size / 2},
                       {x, y + size / 2, z + size / 2}, {x, y + size / 2, z - size / 2}, {side, 0, 0}, kPort);
                // The barrel starts 0.05 inside the port, which leaves 0.17 of its 0.22 length
                // showing.
                addPart(m, muzzle, {x - side * 0.05f, y, z}, {0, side > 0 ? 0.0f : 180.0f, 0});
            }
        }
}

// A hatch amidships and the helm in front of where the captain stands.
void addFittings(Mesh& m, const HullLines& s, Vec3 capitan) {
    // `w` is half the hatch's width, so the hatch spans 45 percent of the deck between the
    // bulwarks.
    const float t = 0.46f, w = innerHalfWidth(s, t) * 0.45f;
    addPart(m, platform::boxMesh({w * 2, 0.1f, w * 1.6f}, shade(s.deck, 0.55f)), {0, deckY(s, t) + 0.05f, zAt(s, t)});
    // Measured from the captain's feet, so the helm stands on the same floor, castle or open deck.
    const Vec3 helm = capitan + Vec3{0, 0, 0.6f};
    const Color wood = shade(s.deck, 0.7f);
    addPart(m, platform::boxMesh({0.1f, 0.6f, 0.1f}, wood), helm + Vec3{0, 0.3f, 0});
    addPart(m, platform::cylinderMesh(0.28f, 0.06f, 8, wood), helm + Vec3{0, 0.62f, -0.06f}, {90, 0, 0});
}

}  // namespace

// Builds the hull with its bow along +z. Sides, deck and castles share one list of stations, so
// their edges meet at the same points; giving one of them a different list would open seams. A
// castle of height 0 is left out.
Mesh hullBody(const HullLines& s) {
    const std::vector<float> ts = stations(s);
    Mesh m;
    addSides(m, s, ts, profileOf(s));
    addDeck(m, s, ts);
    if (s.castle > 0) addSternCastle(m, s, ts);
    if (s.forecastle > 0) addRaisedDeck(m, s, ts, forecastleStart(s), 1, forecastleFloor(s));
    addGunPorts(m, s);
    addFittings(m, s, capitanSpot(s));
    return m;
}

}  // namespace game::hull
