// Masts, tops, bowsprit, jibs and pennants (part of the hull's one mesh),
// and each mast's square sails with their yards (a child object per mast,
// so the sails can be told apart from the hull).
#include <algorithm>
#include <cmath>

#include "content/models/hull_parts.h"
#include "content/models/model_kit.h"
#include "platform/render/mesh_builders.h"

namespace game::hull {
namespace {

using platform::Color;
using platform::kPi;
using platform::Mesh;
using platform::Vec3;

constexpr Color kSpar{0.36f, 0.24f, 0.15f, 1};

struct Tier {
    float bottom, top;            // above the mast's foot
    float widthBottom, widthTop;  // across
};

// Sails fill a mast from a fifth of its height (clear of the crew) to just
// under its head: one to three tiers, each narrower than the one below.
std::vector<Tier> tiersOf(const HullLines& s, int mast) {
    const float h = mastHeightAt(s, mast);
    const float low = 0.2f * h, high = 0.93f * h, gap = 0.08f;
    static const std::vector<float> k1 = {1}, k2 = {0.56f, 0.44f}, k3 = {0.42f, 0.33f, 0.25f};
    const std::vector<float>& shares = s.tiers <= 1 ? k1 : s.tiers == 2 ? k2 : k3;
    const float course = s.beam * (s.masts == 1 ? 1.45f : 1.25f);
    std::vector<Tier> out;
    float y = low;
    for (std::size_t j = 0; j < shares.size(); ++j) {
        const float w = course * std::pow(0.82f, static_cast<float>(j));
        const float top = y + (high - low) * shares[j] - gap;
        out.push_back({y, top, w, w * 0.88f});
        y = top + gap;
    }
    return out;
}

// The colour of a sail's face by where it lies on the cloth.
Color clothAt(const HullLines& s, int tier, int column, int row, int columns) {
    const float shadeBy = 0.93f + 0.07f * static_cast<float>(row) / 4;
    Color c = s.sail;
    switch (s.pattern) {
        case SailMark::Plain:
            break;
        case SailMark::Stripes:
            if (column % 2 == 1) c = s.mark;
            break;
        case SailMark::Cross:
            if (tier < 2 && (column == columns / 2 || row == 2)) c = s.mark;
            break;
        case SailMark::Band:
            if (row == 0) c = s.mark;
            break;
    }
    return shade(c, shadeBy);
}

void addSail(Mesh& m, const HullLines& s, int tierIndex, const Tier& tier, float zPlane) {
    const bool crossTier = s.pattern == SailMark::Cross && tierIndex < 2;
    const int columns = s.pattern == SailMark::Stripes ? 6 : crossTier ? 7 : 4;
    const int rows = crossTier ? 5 : s.pattern == SailMark::Band ? 5 : 3;
    const float billow = 0.14f * tier.widthBottom;
    auto at = [&](int i, int j) {
        const float u = static_cast<float>(i) / static_cast<float>(columns),
                    w = static_cast<float>(j) / static_cast<float>(rows);
        const float width = tier.widthBottom + (tier.widthTop - tier.widthBottom) * w;
        const float belly = billow * std::sin(kPi * u) * std::sin(kPi * (0.15f + 0.85f * w));
        return Vec3{(u - 0.5f) * width, tier.bottom + w * (tier.top - tier.bottom), zPlane + belly};
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            addFace(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), clothAt(s, tierIndex, i, j, columns));
}

void addPennant(Mesh& m, Vec3 head, float length, Color color) {
    // Streams toward the bow, with a slight twist so it shows from astern.
    addFace(m, head, head + Vec3{0, -0.34f, 0}, head + Vec3{0.12f, -0.22f, length}, color);
}

void addJibs(Mesh& m, const HullLines& s, Vec3 tip) {
    const int fore = s.masts - 1;
    const Vec3 foot = mastFoot(s, fore);
    const float h = mastHeightAt(s, fore);
    const Vec3 bow{0, railY(s, 0.95f) + 0.15f, zAt(s, 0.95f)};
    addFace(m, tip, foot + Vec3{0, 0.7f * h, 0}, bow, shade(s.sail, 0.97f));
    if (s.masts >= 3) {
        const Vec3 mid = lerp(bow, tip, 0.55f);
        addFace(m, tip + Vec3{0, 0.05f, 0}, foot + Vec3{0, 0.86f * h, 0}, mid + Vec3{0, 0.45f, 0},
                shade(s.sail, 0.95f));
    }
}

}  // namespace

Mesh rigging(const HullLines& s) {
    Mesh m;
    const float r = mastRadius(s);
    for (int i = 0; i < s.masts; ++i) {
        const Vec3 foot = mastFoot(s, i);
        const float h = mastHeightAt(s, i);
        platform::appendMesh(m, barMesh(foot, foot + Vec3{0, h, 0}, r, r * 0.55f, 6, kSpar), {});
        const std::vector<Tier> tiers = tiersOf(s, i);
        if (tiers.size() > 1) {
            const float topAt = tiers[0].top + 0.04f;
            addPart(m, platform::cylinderMesh(0.26f + 0.022f * s.length, 0.08f, 8, shade(kSpar, 1.15f)),
                    foot + Vec3{0, topAt + 0.06f, 0});
        }
        const bool main = s.masts == 1 || i == 1 || (s.masts == 2 && i == 0);
        addPennant(m, foot + Vec3{0, h + 0.02f, 0}, main ? 1.3f + 0.06f * s.length : 0.9f + 0.04f * s.length, s.flag);
    }
    // The bowsprit leans forward and up from the stem, and carries the jibs.
    const Vec3 stem{0, railY(s, 1) - 0.1f, zAt(s, 1) - 0.3f};
    const float reach = 0.24f * s.length, lift = 18 / platform::kDegPerRad;
    const Vec3 tip = stem + Vec3{0, std::sin(lift), std::cos(lift)} * reach;
    platform::appendMesh(m, barMesh(stem, tip, r * 0.6f, r * 0.3f, 5, kSpar), {});
    addJibs(m, s, tip);
    return m;
}

Mesh mastSails(const HullLines& s, int mast) {
    // Yards braced round a little, as on a broad reach: the sails then show
    // some cloth even to a camera abeam, never just an edge.
    constexpr float kBrace = 22;
    Mesh m;
    const float zPlane = mastRadius(s) + 0.03f;
    const std::vector<Tier> tiers = tiersOf(s, mast);
    for (std::size_t j = 0; j < tiers.size(); ++j) {
        const Tier& tier = tiers[j];
        addSail(m, s, static_cast<int>(j), tier, zPlane);
        const float half = tier.widthTop * 0.5f + 0.12f;
        platform::appendMesh(m,
                             barMesh({-half, tier.top + 0.03f, zPlane}, {half, tier.top + 0.03f, zPlane},
                                     0.05f + 0.004f * s.length, 0.05f + 0.004f * s.length, 5, kSpar),
                             {});
    }
    Mesh braced;
    platform::appendMesh(braced, m, platform::Mat4::trs({}, platform::Quat::yaw(kBrace), {1, 1, 1}));
    return braced;
}

}  // namespace game::hull
