#include "content/models/hull_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "content/balance.h"
#include "content/models/hull_parts.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Mat4;
using platform::Mesh;
using platform::Quat;
using platform::Vec3;

// The builders draw bow along +z; the hull template has its bow along +x.
const Quat kToTemplate = Quat::yaw(90);

Vec3 turned(Vec3 p) { return kToTemplate.rotate(p); }

platform::MeshPtr turnedMesh(const Mesh& m) {
    Mesh out;
    out.vertices.reserve(m.vertices.size());
    out.indices.reserve(m.indices.size());
    platform::appendMesh(out, m, Mat4::trs({}, kToTemplate, {1, 1, 1}));
    return platform::share(std::move(out));
}

// Main cannons in rows from forward to aft, odd numbers to starboard, on
// the open deck between the castles, just inside the bulwarks.
std::vector<Vec3> mainSpots(const hull::HullLines& s, int count) {
    const float front = std::min(0.74f, hull::forecastleStart(s) - 0.06f);
    const float back = std::max(0.3f, s.castle > 0 ? s.castleLength + 0.07f : 0.2f);
    const int rows = (count + 1) / 2;
    std::vector<Vec3> out;
    for (int k = 1; k <= count; ++k) {
        const int row = (k - 1) / 2;
        const float t = rows > 1 ? front - (front - back) * static_cast<float>(row) / static_cast<float>(rows - 1)
                                 : (front + back) / 2;
        const float side = k % 2 == 1 ? 1.0f : -1.0f;
        out.push_back(
            turned({side * std::max(hull::innerHalfWidth(s, t) - 0.3f, 0.1f), hull::deckY(s, t), hull::zAt(s, t)}));
    }
    return out;
}

// Bow chasers or stern droppers: the first on the centre line, then pairs
// outward, the outer pair a step further in from the end.
std::vector<Vec3> endSpots(const hull::HullLines& s, int count, bool bow) {
    const float t0 = bow ? (s.forecastle > 0 ? hull::forecastleStart(s) + 0.05f : 0.84f) : 0.04f;
    const float inward = bow ? -0.06f : 0.07f;
    constexpr std::array<float, 5> kAcross = {0, 0.48f, -0.48f, 0.85f, -0.85f};
    std::vector<Vec3> out;
    for (int k = 0; k < count && k < 5; ++k) {
        const float t = k >= 3 ? t0 + inward : t0;
        const float x = kAcross[static_cast<std::size_t>(k)] * hull::innerHalfWidth(s, t);
        out.push_back(turned({x, hull::floorAt(s, t), hull::zAt(s, t)}));
    }
    return out;
}

HullModel build(int index) {
    const hull::HullLines& s = hull::hullLines(index);
    HullModel model;
    Mesh body = hull::hullBody(s);
    platform::appendMesh(body, hull::rigging(s), {});
    model.body = turnedMesh(body);
    for (int i = 0; i < s.masts && i < 3; ++i)
        model.sails.push_back({turnedMesh(hull::mastSails(s, i)), turned(hull::mastFoot(s, i))});
    model.length = s.length;
    model.beam = s.beam;
    for (const auto& v : body.vertices) model.height = std::max(model.height, v.position.y);
    model.capitan = turned(hull::capitanSpot(s));
    const balance::HullValues& values = balance::hulls[std::clamp(index, 0, balance::hullCount - 1)];
    model.mainCannons = mainSpots(s, values.maxCannons);
    model.cnippelCannons = endSpots(s, values.maxCnippel, true);
    model.mineCannons = endSpots(s, values.maxBackMine, false);
    return model;
}

}  // namespace

int hullModelCount() { return hull::hullLinesCount(); }

const HullModel& hullModel(int index) {
    // Each built on first use, once per process: a match sails only a few
    // of the hulls, and every ship of a kind shares the same meshes.
    static std::vector<std::unique_ptr<const HullModel>> models(static_cast<std::size_t>(hullModelCount()));
    const int i = std::clamp(index, 0, hullModelCount() - 1);
    auto& model = models[static_cast<std::size_t>(i)];
    if (!model) model = std::make_unique<const HullModel>(build(i));
    return *model;
}

}  // namespace game
