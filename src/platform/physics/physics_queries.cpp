// Ray casts and sphere overlaps. They look in the indexes of the last sync
// (the triggers' sweep and the solids' grid), test the oversized solids
// directly, and read bodies registered since then at their live pose. Rays
// that skip triggers look at the solids alone.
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

// A ray whose rectangle on the water covers no more cells than this visits
// all of them: cheaper than stepping from cell to cell, which divides.
constexpr std::int64_t kRectangleCells = 4;

// Visits the grid's items in the cells under the ray, in order, until the
// nearest hit lies before the next cell; false, visiting nothing, when the ray
// starts off the grid or crosses too many cells to be worth walking.
template <class Visit>
bool walkRay(const CellGrid& grid, Vec3 origin, Vec3 dir, float length, const Nearest& best, Visit&& visit) {
    CellGrid::Cell cell;
    const float size = grid.cellSize();
    if (!grid.cellAt(origin.x, origin.z, cell)) return false;
    // The slack covers rounding at the tip, so the rectangle holds every cell a step would visit.
    const Vec3 half = dir * (length * 0.5f);
    const float slack = size * 1e-3f;
    CellGrid::Span rect;
    if (grid.span(origin + half, std::fabs(half.x) + slack, std::fabs(half.z) + slack, rect) &&
        rect.cellCount() <= kRectangleCells) {
        for (std::int32_t x = rect.lo.x; x <= rect.hi.x; ++x)
            for (std::int32_t z = rect.lo.z; z <= rect.hi.z; ++z) grid.forEachInCell({x, z}, visit);
        return true;
    }
    const float planar = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    const double cellsAlong = static_cast<double>(length) * planar / size + 2;
    if (cellsAlong > kMaxWalkCells) return false;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const int stepX = dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0);
    const int stepZ = dir.z > 0 ? 1 : (dir.z < 0 ? -1 : 0);
    auto boundary = [size](std::int32_t c, int step) { return static_cast<float>(c + (step > 0 ? 1 : 0)) * size; };
    float nextX = stepX == 0 ? kNever : (boundary(cell.x, stepX) - origin.x) / dir.x;
    float nextZ = stepZ == 0 ? kNever : (boundary(cell.z, stepZ) - origin.z) / dir.z;
    const float deltaX = stepX == 0 ? kNever : size / std::fabs(dir.x);
    const float deltaZ = stepZ == 0 ? kNever : size / std::fabs(dir.z);
    for (;;) {
        grid.forEachInCell(cell, visit);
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
    return true;
}

}  // namespace

// Marks the solids whose bounding sphere reaches within length of the origin
// and counts them. The slack keeps a shape that the exact test would meet at
// the very end of the ray. Every lane is 32 bits wide and nothing branches, so
// the compiler turns the loop into vector instructions.
std::int32_t SolidBounds::markWithinReach(Vec3 origin, float length, std::int32_t* __restrict near) const {
    // Local pointers: stores through near could otherwise alias the vectors' own.
    const float* __restrict xs = x.data();
    const float* __restrict ys = y.data();
    const float* __restrict zs = z.data();
    const float* __restrict rs = reach.data();
    const std::size_t n = size();
    std::int32_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float dx = origin.x - xs[i], dy = origin.y - ys[i], dz = origin.z - zs[i];
        const float within = (length + rs[i]) * 1.001f + 1e-3f;
        const std::int32_t in = dx * dx + dy * dy + dz * dz <= within * within ? 1 : 0;
        near[i] = in;
        count += in;
    }
    return count;
}

// A long thin box's bounding sphere is far wider than the box, and a point
// moving along its side is inside that sphere most of the time: the box
// itself decides.
std::int32_t PhysicsWorld::Impl::keepWithinReach(Vec3 origin, float length, std::int32_t* near) const {
    std::int32_t count = solids.markWithinReach(origin, length, near);
    if (count == 0) return 0;
    const float within = length * 1.001f + 1e-3f;
    for (std::size_t i = 0; i < solids.size(); ++i) {
        if (!near[i]) continue;
        const WorldShape& box = bodies[solids.slot[i]].shape;
        if (box.kind == ColliderShape::Box && gapTo(box, origin) > within) near[i] = 0, --count;
    }
    return count;
}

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
    if (!(length > 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return std::nullopt;
    // Triggers are most of the bodies; a ray that skips them looks at the solids
    // alone, and when they are few, at those within its length. Most such rays
    // end there, before any other work.
    if (includeTriggers || w.solids.size() > Impl::kFewSolids)
        return w.castRay(origin, direction, length, layerMask, includeTriggers, nullptr, 0);
    std::int32_t nearSolid[Impl::kFewSolids];
    if (w.solids.markWithinReach(origin, length, nearSolid) == 0 && w.pending.empty() && !(layerMask & w.moverLayers))
        return std::nullopt;
    std::uint32_t near[Impl::kFewSolids];
    const std::size_t count = w.listMarked(nearSolid, near);
    return w.castRay(origin, direction, length, layerMask, false, near, count);
}

std::optional<RayHit> PhysicsWorld::Impl::castRay(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                                                  bool includeTriggers, const std::uint32_t* candidates,
                                                  std::size_t candidateCount) const {
    const Impl& w = *this;
    const Vec3 dir = direction.normalized();
    if (dir.lengthSquared() == 0) return std::nullopt;

    Nearest best{length};
    auto test = [&](std::uint32_t slot, const WorldShape& shape) {
        const std::optional<float> t = rayEntry(shape, origin, dir, best.distance);
        if (!t) return;
        const std::uint64_t seq = w.bodies[slot].seq;
        if (!best.hit || *t < best.distance || (*t == best.distance && seq < best.seq)) best = {*t, seq, slot, true};
    };
    auto testBound = [&](std::uint32_t slot) {
        const Impl::Bound& k = w.bounds[slot];
        if (!(k.layerBit & layerMask) || (k.trigger && !includeTriggers)) return;  // also skips freed slots
        if (w.bodies[slot].place == Impl::Place::Moving) return;  // by the moving solids' own loop below
        if (!missesBound(k, origin, dir)) test(slot, w.bodies[slot].shape);
    };

    if (candidates) {
        for (std::size_t i = 0; i < candidateCount; ++i) testBound(candidates[i]);
    } else {
        const std::uint32_t pass = w.nextStamp();
        auto testPlaced = [&](std::uint32_t slot) {
            if (w.visited[slot] == pass) return;
            w.visited[slot] = pass;
            testBound(slot);
        };
        w.placeSolids();
        if (walkRay(w.solidGrid, origin, dir, length, best, testPlaced)) {
            for (std::uint32_t slot : w.solidOversized) testPlaced(slot);
            if (includeTriggers) {
                const Vec3 tip = origin + dir * length;
                w.sweep.forEachOverlapping({std::min(origin.x, tip.x), std::max(origin.x, tip.x),
                                            std::min(origin.z, tip.z), std::max(origin.z, tip.z)},
                                           testPlaced);
            }
        } else {
            for (std::uint32_t slot = 0; slot < w.bodies.size(); ++slot)
                if (w.bodies[slot].place != Impl::Place::Pending) testPlaced(slot);
        }
    }
    // Moving solids, one by one where they stand now, for a mask that asks for them.
    if (layerMask & w.moverLayers)
        for (std::uint32_t slot : w.moverSlotsNow) {
            const Impl::Body& b = w.bodies[slot];
            if (b.place != Impl::Place::Moving || !b.collider || !(w.bounds[slot].layerBit & layerMask)) continue;
            const WorldShape shape = worldShapeOf(*b.collider);
            if (shape.finite()) test(slot, shape);
        }
    for (std::uint32_t slot : w.pending) {
        const Impl::Body& b = w.bodies[slot];
        if (!b.collider || !(layerBit(b.object->layer()) & layerMask) || (b.collider->isTrigger && !includeTriggers))
            continue;
        test(slot, worldShapeOf(*b.collider));
    }

    if (!best.hit) return std::nullopt;
    const Impl::Body& b = w.bodies[best.slot];
    return RayHit{b.collider, b.object, origin + dir * best.distance, best.distance};
}

void PhysicsWorld::raycastFan(Vec3 origin, std::span<const Probe> rays, std::uint32_t layerMask,
                              std::span<std::optional<RayHit>> hits) const {
    const Impl& w = *impl_;
    const std::size_t n = std::min(rays.size(), hits.size());
    float longest = 0;
    for (std::size_t i = 0; i < n; ++i) longest = std::max(longest, rays[i].length);
    const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    if (!finiteOrigin || !(longest > 0) || w.solids.size() > Impl::kFewSolids) {
        for (std::size_t i = 0; i < n; ++i) hits[i] = raycast(origin, rays[i].direction, rays[i].length, layerMask);
        return;
    }
    // Reach grows with length: the solids in reach of the longest ray include
    // those of every shorter one, and each ray still tests its own exactly.
    std::int32_t nearSolid[Impl::kFewSolids];
    const bool anyNear =
        w.keepWithinReach(origin, longest, nearSolid) > 0 || !w.pending.empty() || (layerMask & w.moverLayers);
    std::uint32_t near[Impl::kFewSolids];
    const std::size_t count = w.listMarked(nearSolid, near);
    for (std::size_t i = 0; i < n; ++i) {
        hits[i].reset();
        if (anyNear && rays[i].length > 0)
            hits[i] = w.castRay(origin, rays[i].direction, rays[i].length, layerMask, false, near, count);
    }
}

float PhysicsWorld::distanceToSolids(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                                     std::span<const SolidId> ids) const {
    return impl_->solidDistanceAlong(origin, direction, length, layerMask, ids.data(), ids.size());
}

float PhysicsWorld::Impl::solidDistanceAlong(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                                             const std::uint32_t* candidates, std::size_t count) const {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    const Vec3 dir = direction.normalized();
    if (dir.lengthSquared() == 0) return kNone;
    float best = length;
    bool hit = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = candidates[i];
        if (slot >= bounds.size()) continue;  // names nothing
        const Bound& k = bounds[slot];
        if (!(k.layerBit & layerMask) || k.trigger || missesBound(k, origin, dir)) continue;
        const std::optional<float> t = rayEntry(bodies[slot].shape, origin, dir, best);
        if (t && (!hit || *t < best)) best = *t, hit = true;
    }
    return hit ? best : kNone;
}

std::size_t PhysicsWorld::Impl::listMarked(const std::int32_t* marked, std::uint32_t* out) const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < solids.size(); ++i)
        if (marked[i]) out[count++] = solids.slot[i];
    return count;
}

std::optional<std::size_t> PhysicsWorld::stillSolidsNear(Vec3 point, float reach, std::span<SolidGap> out,
                                                         float& beyond) const {
    return impl_->listNear(point, reach, solidRevision(), out.data(), out.size(), beyond);
}

std::optional<std::size_t> PhysicsWorld::Impl::listNear(Vec3 point, float reach, std::uint64_t revision, SolidGap* out,
                                                        std::size_t room, float& beyond) const {
    beyond = std::numeric_limits<float>::infinity();
    const bool finite = std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    if (revision == 0 || !finite || !(reach >= 0) || solids.size() > kFewSolids) return std::nullopt;
    std::size_t count = 0;
    for (std::uint32_t slot : solids.slot) {
        // Rounded down, so that rounding in the exact tests never reaches past it.
        const float gap = gapTo(bodies[slot].shape, point) * 0.999f - 1e-3f;
        if (gap > reach) {
            beyond = std::min(beyond, gap);
        } else {
            if (count == room) return std::nullopt;  // too crowded to list
            out[count++] = {slot, gap};
        }
    }
    return count;
}

// The solids within reach of the point go on the list; the reach then grows
// to the nearest of the others, so that where none is near the list is empty
// and good until the point has all but reached one.
void PhysicsWorld::Impl::gatherNear(Vec3 point, float reach, std::uint64_t revision, NearSolids& memo) const {
    memo.revision = 0;
    memo.count = 0;
    float beyond = 0;
    const std::optional<std::size_t> count = listNear(point, reach, revision, memo.listed, NearSolids::kSlots, beyond);
    if (!count) return;
    memo.count = static_cast<std::uint32_t>(*count);
    memo.from = point;
    memo.reach = beyond;
    memo.revision = revision;
}

void PhysicsWorld::noteRevision() { revisionNow_ = impl_->pending.empty() ? impl_->solidRevision : kUnsettled; }

void PhysicsWorld::settleRevision() const {
    revisionNow_ = impl_->solidRevision;
    for (std::uint32_t slot : impl_->pending)
        if (const Collider* c = impl_->bodies[slot].collider; c && !c->isTrigger) revisionNow_ = 0;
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
        if (b.place == Impl::Place::Moving) {  // where it stands now
            const WorldShape shape = worldShapeOf(*b.collider);
            if (shape.finite()) test(b, shape, b.layerBit);
            return;
        }
        test(b, b.shape, b.layerBit);
    };

    CellGrid::Span span;
    if (w.solidGrid.span(center, radius, span) && span.cellCount() <= static_cast<std::int64_t>(w.bodies.size()) + 64) {
        if (w.solids.size() <= Impl::kFewSolids) {
            // A few solids: their bounding spheres measured side by side cost
            // less than the cells of the span, a few dozen for most queries.
            std::int32_t near[Impl::kFewSolids];
            if (w.solids.markWithinReach(center, radius, near) != 0)
                for (std::size_t i = 0; i < w.solids.size(); ++i)
                    if (near[i]) testPlaced(w.solids.slot[i]);
        } else {
            w.placeSolids();
            for (std::int32_t x = span.lo.x; x <= span.hi.x; ++x)
                for (std::int32_t z = span.lo.z; z <= span.hi.z; ++z) w.solidGrid.forEachInCell({x, z}, testPlaced);
            for (std::uint32_t slot : w.solidOversized) testPlaced(slot);
        }
        w.sweep.forEachOverlapping({center.x - radius, center.x + radius, center.z - radius, center.z + radius},
                                   testPlaced);
        if (layerMask & w.moverLayers)  // the moving solids, one by one
            for (std::uint32_t slot : w.moverSlotsNow)
                if (w.bodies[slot].place == Impl::Place::Moving) testPlaced(slot);
    } else {
        for (std::uint32_t slot = 0; slot < w.bodies.size(); ++slot)
            if (w.bodies[slot].place != Impl::Place::Pending) testPlaced(slot);
    }
    for (std::uint32_t slot : w.pending) {
        const Impl::Body& b = w.bodies[slot];
        if (b.collider) test(b, worldShapeOf(*b.collider), layerBit(b.object->layer()));
    }

    std::sort(w.found.begin(), w.found.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    for (const auto& [seq, collider] : w.found) out.push_back(collider);
}

}  // namespace platform
