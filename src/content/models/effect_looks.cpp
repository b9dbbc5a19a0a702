#include "content/models/effect_looks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/models/model_kit.h"
#include "platform/core/scene_object.h"
#include "platform/core/steady_trig.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

struct Burst {
    Color color;
    int count;
    float speed, lifetime, size, gravity, spread;  // gravity below 0 rises
};

// Each effect is a few bursts of one colour each, drawn as soft dots.
const std::vector<Burst>& burstsOf(EffectKind kind) {
    // Sizes are in world units: the match camera shows about 17 pixels a
    // unit, so a puff must be a unit or more across to read.
    static const std::vector<Burst> kLooks[kEffectKindCount] = {
        // splash: a white column and a ring of foam.
        {{{0.9f, 0.96f, 1, 0.95f}, 18, 9, 0.9f, 0.7f, 18, 18}, {{0.95f, 0.98f, 1, 0.8f}, 14, 3.2f, 0.7f, 1.0f, 0, 88}},
        // muzzle flash: a hot core, sparks, a puff of powder smoke.
        {{{1, 0.93f, 0.6f, 1}, 6, 1.5f, 0.16f, 1.6f, 0, 90},
         {{1, 0.55f, 0.15f, 1}, 10, 6, 0.3f, 0.45f, 2, 70},
         {{0.86f, 0.86f, 0.84f, 0.75f}, 9, 1.6f, 1.2f, 1.4f, -1.5f, 55}},
        // hit: fire, wood splinters, dark smoke.
        {{{1, 0.62f, 0.16f, 1}, 12, 5, 0.4f, 0.9f, 3, 80},
         {{0.47f, 0.29f, 0.15f, 1}, 14, 7, 0.9f, 0.38f, 16, 55},
         {{0.3f, 0.3f, 0.3f, 0.75f}, 9, 1.6f, 1.3f, 1.5f, -1.8f, 50}},
        // pickup: rising golden sparkles inside a white ring.
        {{{1, 0.88f, 0.3f, 1}, 22, 6, 0.9f, 0.55f, -2, 40}, {{1, 1, 1, 0.9f}, 16, 4.5f, 0.5f, 0.6f, 0, 88}},
        // sinking: a spreading ring of foam, a fire going out, debris, a column of smoke.
        {{{0.92f, 0.96f, 1, 0.85f}, 26, 4, 2.4f, 1.6f, 0, 88},
         {{1, 0.5f, 0.12f, 1}, 12, 3, 0.9f, 1.3f, -1, 40},
         {{0.47f, 0.3f, 0.18f, 1}, 14, 6, 1.5f, 0.55f, 10, 50},
         {{0.25f, 0.25f, 0.27f, 0.7f}, 18, 2, 3.0f, 2.6f, -0.8f, 35}},
    };
    return kLooks[std::min(indexOf(kind), kEffectKindCount - 1)];
}

}  // namespace

float addEffectLook(platform::Engine& engine, platform::SceneObject& root, EffectKind kind, unsigned seed) {
    float longest = 0;
    unsigned salt = 0;
    for (const Burst& b : burstsOf(kind)) {
        platform::SceneObject& o = engine.createObject("Burst", &root);
        auto& p = o.add<platform::ParticleBurst>();
        p.color = b.color;
        p.count = b.count;
        p.speed = b.speed;
        p.lifetime = b.lifetime;
        p.size = b.size;
        p.gravity = b.gravity;
        p.direction = {0, 1, 0};
        p.spreadDegrees = b.spread;
        p.seed = seed * 31u + salt++;
        longest = std::max(longest, b.lifetime);
    }
    return longest;
}

platform::MeshPtr dangerZoneModel() {
    static const platform::MeshPtr mesh = [] {
        constexpr int kSides = 96;
        constexpr Color kWall{1, 0.3f, 0.2f, 1};
        // Heights up the wall and the alpha at each: a bright foot fading to nothing.
        constexpr float kBands[][2] = {{0, 0.7f}, {0.35f, 0.5f}, {2.0f, 0.22f}, {7.0f, 0}};
        Mesh m;
        auto at = [](float r, int i, float y) {
            const float a = 2 * platform::kPi * static_cast<float>(i) / kSides;
            return Vec3{r * std::sin(a), y, r * std::cos(a)};
        };
        for (int i = 0; i < kSides; ++i)
            for (int b = 0; b + 1 < 4; ++b) {
                const Color lo{kWall.r, kWall.g, kWall.b, kBands[b][1]},
                    hi{kWall.r, kWall.g, kWall.b, kBands[b + 1][1]};
                const Vec3 p0 = at(1, i, kBands[b][0]), p1 = at(1, i + 1, kBands[b][0]);
                const Vec3 q0 = at(1, i, kBands[b + 1][0]), q1 = at(1, i + 1, kBands[b + 1][0]);
                const Vec3 n = platform::cross(p1 - p0, q0 - p0).normalized();
                const auto base = static_cast<unsigned>(m.vertices.size());
                m.vertices.push_back({p0, n, lo});
                m.vertices.push_back({p1, n, lo});
                m.vertices.push_back({q1, n, hi});
                m.vertices.push_back({q0, n, hi});
                m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        // The sea outside the zone, tinted: the danger shows from far inside.
        constexpr Color kOutside{0.85f, 0.1f, 0.08f, 0.2f};
        for (int i = 0; i < kSides; ++i)
            addFace(m, at(1, i, 0.3f), at(3, i, 0.3f), at(3, i + 1, 0.3f), at(1, i + 1, 0.3f), kOutside);
        return platform::share(std::move(m));
    }();
    return mesh;
}

platform::MeshPtr zoneEdgeModel() {
    static const platform::MeshPtr mesh = [] {
        constexpr int kSides = 128;
        Mesh m;
        for (int i = 0; i < kSides; ++i) {
            const float a0 = 2 * platform::kPi * static_cast<float>(i) / kSides,
                        a1 = 2 * platform::kPi * static_cast<float>(i + 1) / kSides;
            auto at = [](float r, float a) { return Vec3{r * std::sin(a), 0.32f, r * std::cos(a)}; };
            addFace(m, at(0.99f, a0), at(0.99f, a1), at(1, a1), at(1, a0), {1, 0.42f, 0.3f, 1});
        }
        return platform::share(std::move(m));
    }();
    return mesh;
}

void FloatingBob::onStart() {
    rest_ = object().localPosition();
    // Barrels side by side should not bob in step.
    const Vec3 p = object().position();
    phase_ = 2 * platform::kPi *
             hashUnit(static_cast<std::uint32_t>(std::lround(p.x * 10)),
                      static_cast<std::uint32_t>(std::lround(p.z * 10)), 3);
}

namespace {

// Sine and cosine of a small angle by their series: a barrel's rocking is a
// few degrees, and the library's general reduction is most of its cost.
void smallSinCos(float a, float& sine, float& cosine) {
    if (std::fabs(a) > 0.2f) {
        sine = std::sin(a);
        cosine = std::cos(a);
        return;
    }
    const float a2 = a * a;
    sine = a * (1 - a2 / 6 * (1 - a2 / 20));
    cosine = 1 - a2 / 2 * (1 - a2 / 12 * (1 - a2 / 30));
}

}  // namespace

// The bob, the rocking and the spin from two steady sine-and-cosine pairs
// and the small-angle series. The rocking angles follow half the wave; the
// bob's sine is the double of that half.
void FloatingBob::onFrame() {
    if (!seen_) return;
    const float t = engine().time();
    const float half = platform::kPi * t / std::max(period, 0.1f) + 0.5f * phase_;
    float sh = 0, ch = 0;
    platform::steadySinCos(half, sh, ch);
    object().setLocalPosition(rest_ + Vec3{0, amplitude * 2 * sh * ch, 0});
    constexpr float kSin1 = 0.84147098f, kCos1 = 0.54030231f;  // the rocking's quarter-turn lead
    const float pitch = tilt * (sh * kCos1 + ch * kSin1) / platform::kDegPerRad;
    const float roll = tilt * ch / platform::kDegPerRad;
    const float yaw = (spin * t + phase_ * 57.3f) / platform::kDegPerRad;
    float sx, cx, sz, cz, sy, cy;
    smallSinCos(0.5f * pitch, sx, cx);
    smallSinCos(0.5f * roll, sz, cz);
    platform::steadySinCos(0.5f * yaw, sy, cy);
    // Yaw, then pitch, then roll, as an Euler build turns them, multiplied
    // out: most of each factor is zero.
    const float x = cy * sx, y = sy * cx, z = -sy * sx, w = cy * cx;
    object().setLocalRotation({x * cz + y * sz, y * cz - x * sz, w * sz + z * cz, w * cz - z * sz});
}

}  // namespace game
