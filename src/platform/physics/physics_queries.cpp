// Ray casts and sphere overlaps. They walk the grid built at the last sync,
// test the oversized bodies directly, and read bodies registered since then
// at their live pose.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_state.h"

namespace platform {
namespace {

// Beyond this many cells a walk costs more than testing every body.
constexpr double kMaxWalkCells = 4096;

struct Nearest {
    float distance;
    std::uint64_t seq = 0;
    std::uint32_t slot = 0;
    bool hit = false;
};

// Most shapes a ray passes near already miss by their bounding sphere; a
// sphere the ray starts inside is never hit.
bool missesBound(const BodyBound& bound, Vec3 origin, Vec3 dir) {
    const Vec3 m = origin - bound.center;
    const float b = dot(m, dir);
    const float c = dot(m, m) - bound.reach * bound.reach;
    return (c > 0 && b > 0) || b * b < c || (bound.sphere && c < 0);
}

}  // namespace

std::uint32_t PhysicsWorld::Impl::nextStamp() const {
    if (visited.size() < bodies.size()) visited.resize(bodies.size(), 0);
    if (++stamp == 0) {  // wrapped: forget every old mark
        std::fill(visited.begin(), visited.end(), 0);
        stamp = 1;
    }
    return stamp;
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                                            bool includeTriggers) const {
    const Impl& w = *impl_;
    const Vec3 dir = direction.normalized();
    if (!(length > 0) || dir.lengthSquared() == 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z))
        return std::nullopt;

    Nearest best{length};
    const std::uint32_t stamp = w.nextStamp();
    auto test = [&](std::uint32_t slot, const WorldShape& shape, std::uint32_t layer, bool trigger) {
        const Impl::Body& b = w.bodies[slot];
        if (!(layer & layerMask) || (trigger && !includeTriggers)) return;
        const std::optional<float> t = rayEntry(shape, origin, dir, best.distance);
        if (!t) return;
        if (!best.hit || *t < best.distance || (*t == best.distance && b.seq < best.seq)) best = {*t, b.seq, slot, true};
    };
    auto testPlaced = [&](std::uint32_t slot) {
        if (w.visited[slot] == stamp) return;
        w.visited[slot] = stamp;
        const Impl::Bound& k = w.bounds[slot];
        if (!(k.layerBit & layerMask) || (k.trigger && !includeTriggers)) return;  // also skips freed slots
        if (missesBound(k, origin, dir)) return;
        const Impl::Body& b = w.bodies[slot];
        test(slot, b.shape, b.layerBit, b.trigger);
    };

    CellGrid::Cell cell;
    const float planar = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    const double cellsAlong = static_cast<double>(length) * planar / w.grid.cellSize() + 2;
    if (w.grid.cellAt(origin.x, origin.z, cell) && cellsAlong <= kMaxWalkCells) {
        // Walk the cells under the ray in order; stop once the nearest hit lies before the next cell.
        const float size = w.grid.cellSize();
        constexpr float kNever = std::numeric_limits<float>::infinity();
        const int stepX = dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0);
        const int stepZ = dir.z > 0 ? 1 : (dir.z < 0 ? -1 : 0);
        auto boundary = [size](std::int32_t c, int step) { return static_cast<float>(c + (step > 0 ? 1 : 0)) * size; };
        float nextX = stepX == 0 ? kNever : (boundary(cell.x, stepX) - origin.x) / dir.x;
        float nextZ = stepZ == 0 ? kNever : (boundary(cell.z, stepZ) - origin.z) / dir.z;
        const float deltaX = stepX == 0 ? kNever : size / std::fabs(dir.x);
        const float deltaZ = stepZ == 0 ? kNever : size / std::fabs(dir.z);
        for (;;) {
            w.grid.forEachInCell(cell, testPlaced);
            const float exit = std::min(nextX, nextZ);
            if ((best.hit && best.distance <= exit) || exit > length) break;
            if (nextX < nextZ) {
                cell.x += stepX;
                nextX += deltaX;
            } else {
                cell.z += stepZ;
                nextZ += deltaZ;
            }
        }
        for (std::uint32_t slot : w.oversized) testPlaced(slot);
    } else {
        for (std::uint32_t slot = 0; slot < w.bodies.size(); ++slot)
            if (w.bodies[slot].place != Impl::Place::Pending) testPlaced(slot);
    }
    for (std::uint32_t slot : w.pending) {
        const Impl::Body& b = w.bodies[slot];
        if (b.collider) test(slot, worldShapeOf(*b.collider), layerBit(b.object->layer()), b.collider->isTrigger);
    }

    if (!best.hit) return std::nullopt;
    const Impl::Body& b = w.bodies[best.slot];
    return RayHit{b.collider, b.object, origin + dir * best.distance, best.distance};
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                 std::vector<Collider*>& out) const {
    const Impl& w = *impl_;
    out.clear();
    const WorldShape query = WorldShape::sphere(center, radius);
    if (!(radius >= 0) || !query.finite()) return;

    w.found.clear();
    const std::uint32_t stamp = w.nextStamp();
    auto test = [&](const Impl::Body& b, const WorldShape& shape, std::uint32_t layer) {
        if ((layer & layerMask) && overlaps(query, shape)) w.found.emplace_back(b.seq, b.collider);
    };
    auto testPlaced = [&](std::uint32_t slot) {
        if (w.visited[slot] == stamp) return;
        w.visited[slot] = stamp;
        if (!(w.bounds[slot].layerBit & layerMask)) return;  // also skips freed and unplaceable slots
        const Impl::Body& b = w.bodies[slot];
        test(b, b.shape, b.layerBit);
    };

    CellGrid::Span span;
    if (w.grid.span(center, radius, span) && span.cellCount() <= static_cast<std::int64_t>(w.bodies.size()) + 64) {
        for (std::int32_t x = span.lo.x; x <= span.hi.x; ++x)
            for (std::int32_t z = span.lo.z; z <= span.hi.z; ++z) w.grid.forEachInCell({x, z}, testPlaced);
        for (std::uint32_t slot : w.oversized) testPlaced(slot);
    } else {
        for (std::uint32_t slot = 0; slot < w.bodies.size(); ++slot)
            if (w.bodies[slot].place != Impl::Place::Pending) testPlaced(slot);
    }
    for (std::uint32_t slot : w.pending) {
        const Impl::Body& b = w.bodies[slot];
        if (b.collider) test(b, worldShapeOf(*b.collider), layerBit(b.object->layer()));
    }

    std::sort(w.found.begin(), w.found.end(),
              [](const auto& p, const auto& q) { return p.first < q.first; });
    for (const auto& [seq, collider] : w.found) out.push_back(collider);
}

}  // namespace platform
