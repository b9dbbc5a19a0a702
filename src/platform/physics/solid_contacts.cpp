// Solid contacts: moving solids (colliders under a PhysicsBody) are pushed
// clear of the still solids and of each other after every fixed step.
// Bodies are found near each other by a sweep along x over one bounding
// circle per body, kept in order from step to step, so in open water a body
// costs its place in that order and nothing more; only bodies with something
// near have their colliders' shapes worked out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_state.h"
#include "platform/physics/solid_push.h"
#include "platform/physics/turn_lanes.h"

namespace platform {
namespace {

// Rounds of pushes among bodies and off the still solids. A body squeezed
// between others settles within a few; the still solids always go last.
constexpr int kRounds = 6;
constexpr int kStillRoundsAfter = 2;
// Pushed this hair past touching, so rounding never leaves a sliver that
// counts as a contact at the next step.
constexpr float kSkin = 1e-4f;
// Overlap left after the rounds, as a share of the smaller shape, above
// which two bodies count as wedged.
constexpr float kWedged = 0.005f;
constexpr int kWedgedRounds = 24;
// A marked shape slot whose collider has left.
constexpr float kAbsent = -1;
// How far past its own reach a body looks for still solids, as a share of
// that reach: the wider, the rarer the looks and the more solids each solve
// measures in vain.
constexpr float kLookMargin = 1;

// From this many blocking bodies on, the bodies' sweep goes band by band
// across z: a sea wide enough for such a crowd puts bodies from all over it
// in each stretch of x. Below, one sweep costs less than sorting into bands.
constexpr std::uint32_t kBandedFrom = 512;
// Bands a thousandth higher than two of the widest reaches: where a circle
// falls among them is rounded by at most about an eight-millionth of the
// count of bands, so up to this many that thousandth keeps the two circles
// of every meeting pair within one band or two side by side. A crowd
// spread wider sweeps as one.
constexpr float kBandSlack = 1.001f;
constexpr float kMostBands = 2048;
// How far past its reach a body's circle is widened when the pairs are
// kept, as a share of that reach: the wider, the rarer the keepings and the
// more pairs each step tests in vain.
constexpr float kPairLeeway = 0.5f;
// The rounding of the pairs' tests, as a share of the sea's size, held
// well above what a few roundings of single floats can reach.
constexpr float kPairRounding = 1.0f / 65536;

// Whether two circles on the water, round a and b, come within reach of
// each other; squares compared, as every body asks of everything near it.
bool withinPlanar(Vec3 a, Vec3 b, float reach) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz <= reach * reach;
}

// The push that clears a of b, for either of them a sphere.
std::optional<SolidPush> contactOf(const WorldShape& a, const WorldShape& b, bool planar) {
    if (a.kind == ColliderShape::Sphere) return pushToClear(a, b, planar);
    if (b.kind != ColliderShape::Sphere) return std::nullopt;  // two boxes never block
    std::optional<SolidPush> p = pushToClear(b, a, planar);
    if (p) p->normal = -p->normal;
    return p;
}

// Most shapes tested are spheres near each other but apart: those are
// turned away inline, by the test the push itself starts from.
bool mayPush(const WorldShape& a, const WorldShape& b, bool planar) {
    return a.kind != ColliderShape::Sphere || b.kind != ColliderShape::Sphere || !spheresApart(a, b, planar);
}

// Pushes move a body's shapes and its circle's centre by the same steps,
// summed apart: this much slack keeps the rounding of those sums from ever
// passing over a contact.
constexpr float kCircleSlack = 1e-2f;

// Two bodies both held by still solids share a push only along the faces
// that hold them, never into them.
Vec3 alongFacesOf(bool pinned, Vec3 pinNormal, Vec3 by) {
    if (!pinned) return by;
    const float into = dot(by, pinNormal);
    return into < 0 ? by - pinNormal * into : by;
}

float shareOf(float depth, const WorldShape& a, const WorldShape& b, bool planar) {
    const float size = std::min(contactSize(a, planar), contactSize(b, planar));
    return size > 0 ? depth / size : depth;
}

}  // namespace

// The walk up from the collider's object to the first object with an
// enabled body, kept until the same walk no longer ends there.
void PhysicsWorld::Impl::resolveMover(Body& b) {
    if (b.moverKnown) {
        const SceneObject* o = b.object;
        for (std::uint8_t i = 0; i < b.moverDepth && o; ++i) o = o->parent();
        if (o && o == b.moverObject) {
            if (!b.moverFound && !o->parent()) return;  // still no body up to the same top
            const PhysicsBody* body = b.mover.get();
            if (b.moverFound && body && body->isActiveAndEnabled() && !body->destroyQueued()) return;
        }
    }
    const bool wasMoving = b.moverFound;
    b.moverKnown = true;
    b.moverFound = false;
    b.mover.reset();
    std::uint8_t depth = 0;
    SceneObject* o = b.object;
    for (;;) {
        if (auto* body = o->get<PhysicsBody>(); body && body->isActiveAndEnabled() && !body->destroyQueued()) {
            b.mover = body;
            b.moverFound = true;
            break;
        }
        if (!o->parent() || depth == 255) break;
        o = o->parent();
        ++depth;
    }
    b.moverObject = o;
    b.moverDepth = depth;
    if (wasMoving || b.moverFound) moversRegrouped = true;
}

// What a walk over the moving solids' slots would find again, checked per
// body and per object rather than per collider: the body enabled, and each
// collider still there, solid, with its object staying, under the same
// parents up to the root and on the same layer.
bool PhysicsWorld::Impl::moversAsGrouped() const {
    if (moversRegrouped || movers.empty()) return false;
    for (const Mover& m : movers) {
        const SceneObject* root = m.root.get();
        const PhysicsBody* body = m.body.get();
        if (!root || !body || !body->isActiveAndEnabled() || body->destroyQueued()) return false;
        const SceneObject* checked = nullptr;
        for (std::uint32_t i = 0; i < m.count; ++i) {
            // Read from the grouping's own list, not the slots: a collider
            // that left the world has marked the grouping changed.
            const GroupedSolid& g = groupedSolids[m.first + i];
            if (g.collider->isTrigger || g.collider->destroyQueued()) return false;
            if (g.object == checked) continue;
            checked = g.object;
            if (leaving(*g.object) || layerBit(g.object->layer()) != moverLayerBits[m.first + i]) return false;
            const SceneObject* o = g.object;
            for (std::uint8_t up = 0; up < g.depth && o; ++up) o = o->parent();
            if (o != root) return false;
        }
    }
    return true;
}

// Slots in the order their colliders were registered.
void PhysicsWorld::Impl::sortBySeq(std::vector<std::uint32_t>& slots) const {
    std::sort(slots.begin(), slots.end(),
              [&](std::uint32_t x, std::uint32_t y) { return bodies[x].seq < bodies[y].seq; });
}

// Bodies are grouped again only when their solids change; every sync then
// measures how far each body's colliders reach from its object.
void PhysicsWorld::Impl::groupMovers() {
    if (moversSteady && moverSlotsJoined.empty()) return;  // as grouped
    const bool regrouped = moversRegrouped || moverSlotsNow != moverSlotsSeen || moverLayers != moverLayersSeen;
    if (regrouped) {
        moversRegrouped = false;
        // Indexes name other bodies now: their steps are read afresh and
        // their pairs found afresh, and each looks for still solids anew.
        pairsKept = false;
        moverStepsLive = false;
        moverSlotsSeen = moverSlotsNow;
        // A body that keeps its colliders keeps its reach: bodies leaving
        // regroup the rest often, and working every shape out again each
        // time would cost the whole crowd per body gone.
        std::unordered_map<const PhysicsBody*, std::pair<float, std::uint32_t>> kept;
        for (const Mover& m : movers)
            if (const PhysicsBody* body = m.body.get()) kept.emplace(body, std::make_pair(m.reach, m.count));
        movers.clear();
        moverSlots.clear();
        // In registration order, never slot order: which slot a collider
        // takes depends on what was freed before it, and that differs
        // between runs that make the same bodies, one with a window (more
        // objects come and go) and one without. The order of the pushes,
        // and so their rounding, must not.
        std::vector<std::uint32_t> bySeq = moverSlotsNow;
        sortBySeq(bySeq);
        std::unordered_map<const PhysicsBody*, std::uint32_t> index;  // only while grouping
        std::vector<std::uint32_t> groupOf(bySeq.size());
        for (std::size_t i = 0; i < bySeq.size(); ++i) {
            const Body& b = bodies[bySeq[i]];
            auto [it, isNew] = index.try_emplace(b.mover.get(), static_cast<std::uint32_t>(movers.size()));
            if (isNew) {
                Mover m;
                m.root = b.moverObject;
                m.body = b.mover;
                movers.push_back(m);
            }
            groupOf[i] = it->second;
            ++movers[it->second].count;
        }
        std::uint32_t at = 0;
        for (Mover& m : movers) m.first = at, at += m.count, m.count = 0;
        moverSlots.resize(bySeq.size());
        moverFrames.assign(moverSlots.size(), RootFrame{});  // indexes name other colliders now
        for (std::size_t i = 0; i < bySeq.size(); ++i) {
            Mover& m = movers[groupOf[i]];
            moverSlots[m.first + m.count++] = bySeq[i];
        }
        for (Mover& m : movers) {
            m.reach = -1;
            const auto it = kept.find(m.body.get());
            if (it != kept.end() && it->second.second == m.count && moverLayers == moverLayersSeen)
                m.reach = it->second.first;
        }
    }
    moverLayersSeen = moverLayers;
    // The walk read every solid's layer again; the solve reads them here,
    // beside the shapes, not from the slots.
    moverLayerBits.resize(moverSlots.size());
    groupedSolids.resize(moverSlots.size());
    for (Mover& m : movers) {
        m.layers = 0;
        for (std::uint32_t i = 0; i < m.count; ++i) {
            const Body& b = bodies[moverSlots[m.first + i]];
            moverLayerBits[m.first + i] = b.layerBit;
            groupedSolids[m.first + i] = {b.collider, b.object, b.moverDepth};
            m.layers |= b.layerBit;
        }
    }
    if (regrouped) {
        moverLooks.assign(movers.size(), StillLook{});
        // How far each body's colliders reach from its object: a rigid tree's
        // reach stays as it is however it moves and turns, and every solve that
        // works out its shapes measures it again.
        for (Mover& m : movers) {
            const SceneObject* root = m.root.get();
            if (!root || m.reach >= 0) continue;
            const Vec3 from = root->position();
            m.reach = 0;
            for (std::uint32_t i = 0; i < m.count; ++i) {
                const Body& b = bodies[moverSlots[m.first + i]];
                const WorldShape shape = worldShapeOf(*b.collider);
                if (shape.finite()) m.reach = std::max(m.reach, distance(shape.center, from) + shape.bound);
            }
        }
    }
    moverSteps.resize(movers.size());
    for (std::size_t i = 0; i < movers.size(); ++i) {
        moverSteps[i].circle.reach = movers[i].reach;
        moverSteps[i].circle.layers = movers[i].layers;
    }
}

namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Whether the objects from the collider's up to the root, and their local
// transforms, are the ones the frame was worked out from.
bool PhysicsWorld::Impl::rootFrameHolds(const RootFrame& f, const SceneObject& object, const SceneObject& root) const {
    if (!f.known) return false;
    const SceneObject* o = &object;
    for (std::uint8_t i = 0; i < f.depth; ++i, o = o->parent()) {
        const RootFrame::Link& link = f.links[i];
        if (o != link.object || o->ownTransformStamp() != link.stamp) return false;
    }
    return o == &root;
}

// The collider's shape in the root's frame, from the local transforms of the
// objects between, summed from the root down as the objects' own world
// transforms are. Kept for the next steps when the tree is shallow enough.
void PhysicsWorld::Impl::workOutRootFrame(RootFrame& f, const Body& b, const SceneObject& root) {
    const SceneObject* chain[RootFrame::kLinks];
    const SceneObject* o = b.object;
    const std::uint8_t depth = b.moverDepth;
    for (std::uint8_t i = 0; i < depth && i < RootFrame::kLinks && o; ++i, o = o->parent()) chain[i] = o;
    f.known = false;
    if (depth > RootFrame::kLinks || o != &root) {  // deep, or its parents changed since the sync
        const WorldPose pose = worldPose(*b.object);
        WorldShape shape;
        refreshWorldShape(*b.collider, b.kind, pose, shape);
        const Quat back = root.rotation().inverse();
        f.offset = back.rotate(shape.center - root.position());
        f.turn = back * pose.rotation;
        f.extent = shape.kind == ColliderShape::Box ? shape.half : Vec3{shape.radius, 0, 0};
        f.measure(shape.bound);
        return;
    }
    Vec3 position{};
    Quat rotation{};
    Vec3 scale = root.lossyScale();
    f.rootScale = scale;
    for (std::uint8_t i = depth; i-- > 0;) {
        const SceneObject& link = *chain[i];
        f.links[i] = {&link, link.ownTransformStamp()};
        position = position + rotation.rotate(scale.scaled(link.localPosition()));
        rotation = rotation * link.localRotation();
        scale = scale.scaled(link.localScale());
    }
    f.depth = depth;
    f.values = ShapeValues::of(*b.collider, b.kind);
    f.turn = rotation;
    const Vec3 center = f.values.center;
    f.offset = center == Vec3{} ? position : position + rotation.rotate(scale.scaled(center));
    if (b.kind == ColliderShape::Box) {
        const Vec3 half = f.values.extent.scaled(scale) * 0.5f;
        f.extent = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
        f.measure(f.extent.length());
    } else {
        const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        f.extent = {std::fabs(f.values.extent.x * largest), 0, 0};
        f.measure(f.extent.x);
    }
    f.known = true;
}

// A sphere placed from its frame by the root's turn.
void PhysicsWorld::Impl::placeSphere(const RootFrame& f, const TurnLanes& placing, WorldShape& shape) {
    float offset[4];
    offsetLanes(f, offset);
    shape.kind = ColliderShape::Sphere;
    placing.place(offset, shape.center);
    shape.radius = f.radius;
    shape.bound = f.radius;
}

void PhysicsWorld::Impl::shapeMover(Mover& m) {
    if (m.shaped) return;
    m.shaped = true;
    m.pinned = false;
    m.pinNormal = {};
    m.delta = {};
    m.movedAt = 0;
    m.stillClearAt = 0;
    // Every collider is posed from one read of the root. Colliders that
    // share an object share the answer to whether its frame still holds.
    const SceneObject& root = *m.root.get();  // a live body's, as the solve found it
    const Quat turn = root.rotation();
    const Vec3 rootScale = root.lossyScale();
    // The root's position is finite (the solve took only such bodies), and
    // each frame knows whether its own numbers are.
    const bool turnFinite =
        std::isfinite(turn.x) && std::isfinite(turn.y) && std::isfinite(turn.z) && std::isfinite(turn.w);
    const TurnLanes placing(turn, m.at);
    if (m.plain && solveUntouched && m.plainSeen == groupingSeen && turnFinite && sameBits(m.plainScale, rootScale) &&
        rootFrameHolds(moverFrames[m.first], *groupedSolids[m.first].object, root) && posePlain(m, placing))
        return;
    // While no collider has left since the grouping, its list names each
    // slot's collider, object and depth in a row, and a frame that holds
    // knows its collider's kind: a body's own record, lines apart, is read
    // only to work a frame out.
    const bool grouped = !moversRegrouped && groupedSolids.size() == moverSlots.size();
    const SceneObject* checked = nullptr;
    bool holds = false;
    bool plain = grouped && m.count > 0;
    for (std::uint32_t i = 0; i < m.count; ++i) {
        const std::uint32_t at = m.first + i;
        WorldShape& shape = moverShapes[at];
        const Collider* collider;
        const SceneObject* object;
        std::uint8_t depth;
        if (grouped) {
            const GroupedSolid& g = groupedSolids[at];
            collider = g.collider, object = g.object, depth = g.depth;
        } else {
            const Body& b = bodies[moverSlots[at]];
            collider = b.collider, object = b.object, depth = b.moverDepth;
        }
        if (!collider || collider->destroyQueued() || !collider->isActiveAndEnabled()) {
            shape.bound = kAbsent;
            plain = false;
            continue;
        }
        RootFrame& f = moverFrames[at];
        if (object != checked) holds = rootFrameHolds(f, *object, root), checked = object;
        ColliderShape kind = f.values.kind;
        if (!holds || !f.known || f.depth != depth || !sameBits(f.rootScale, rootScale) || !f.heldBy(*collider)) {
            const Body& b = bodies[moverSlots[at]];
            workOutRootFrame(f, b, root);
            kind = b.kind;
        }
        plain =
            plain && object == groupedSolids[m.first].object && kind == ColliderShape::Sphere && f.known && f.finite;
        if (kind == ColliderShape::Box) {
            float offset[4];
            offsetLanes(f, offset);
            Vec3 center;
            placing.place(offset, center);
            shape = WorldShape::box(center, (turn * f.turn).normalized(), f.extent);
        } else {
            placeSphere(f, placing, shape);
        }
        if (!turnFinite || !f.finite) {
            shape.bound = kAbsent;
            continue;
        }
        m.reach = std::max(m.reach, f.reach);
    }
    // The reach now takes in every frame's, and only a frame worked out
    // afresh could widen it.
    m.plain = plain && turnFinite;
    m.plainScale = rootScale;
    m.plainSeen = groupingSeen;
}

// While nothing the grouping was read from has changed since the body was
// found plain, every collider is still there and enabled on the object it
// was then, under the same parents: the links of the first frame, which
// all share, and each collider's values are all there is left to ask.
bool PhysicsWorld::Impl::posePlain(const Mover& m, const TurnLanes& placing) {
    for (std::uint32_t at = m.first, end = m.first + m.count; at < end; ++at) {
        const RootFrame& f = moverFrames[at];
        if (!f.heldBy(*groupedSolids[at].collider)) return false;
        placeSphere(f, placing, moverShapes[at]);
    }
    return true;
}

void PhysicsWorld::Impl::moveMover(Mover& m, Vec3 by) {
    if (m.keepHeight) by.y = 0;
    m.movedAt = solveClock;
    m.delta += by;
    for (std::uint32_t i = 0; i < m.count; ++i) moverShapes[m.first + i].center += by;
}

// Whether the two circles meet as the sweep along x tests them: the one
// whose left edge comes first (the lower index on a tie) reaches past the
// other's left edge, its layers block the other's, and the circles overlap.
bool PhysicsWorld::Impl::circlesMeet(std::uint32_t a, std::uint32_t b) const {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    const SweptCircle& ca = moverSteps[a].circle;
    const SweptCircle& cb = moverSteps[b].circle;
    if (ca.left == kNone || cb.left == kNone) return false;
    const bool aFirst = ca.left <= cb.left;
    const SweptCircle& m = aFirst ? ca : cb;
    const SweptCircle& n = aFirst ? cb : ca;
    if (!(n.left <= m.x + m.reach)) return false;
    if (!(blocksOf(m.layers) & n.layers)) return false;
    const float reach = m.reach + n.reach, dz = m.z - n.z;
    if (dz > reach || -dz > reach) return false;
    const float dx = m.x - n.x;
    return dx * dx + dz * dz <= reach * reach;
}

// Every pair of bodies whose circles overlap and whose layers block, once,
// in order, out of the pairs kept; kept afresh when they no longer hold.
void PhysicsWorld::Impl::findMoverPairs(bool pairsHold) {
    moverPairs.clear();
    if (!pairsHold) keepPairs();
    for (const MoverPair& p : keptPairs)
        if (circlesMeet(p.a, p.b)) moverPairs.push_back({p.a, p.b});
}

// Every pair of blocking bodies whose circles, widened by their leeways,
// overlap, whatever their layers (those may change while the pairs are
// kept), by a sweep along x: the bodies are kept in the order of their
// widened circles' left edges, which barely changes between one keeping and
// the next, so sorting the last order again costs about one pass; each body
// then meets only those whose circles start before its own ends.
// The leeway is held short of the widening by more than the rounding of
// the tests can reach at the sea's size, so that a pair the sweep would find
// now is always among those kept, however the bodies moved within it.
void PhysicsWorld::Impl::keepPairs() {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    const auto count = static_cast<std::uint32_t>(movers.size());
    float widest = 0, farthest = 0;
    for (const MoverStep& step : moverSteps) {
        const SweptCircle& c = step.circle;
        if (c.left == kNone) continue;
        widest = std::max(widest, c.reach);
        farthest = std::max(farthest, std::fabs(c.x) + std::fabs(c.z));
    }
    const float rounding = (farthest + 2 * widest * (1 + kPairLeeway)) * kPairRounding;
    auto widening = [&](float reach) { return std::max(reach * kPairLeeway, 4 * rounding); };
    keptCircles.resize(count);
    moverLeft.resize(count);
    std::uint32_t blocking = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const SweptCircle& c = moverSteps[i].circle;
        KeptCircle& k = keptCircles[i];
        k = {c.x, c.z, c.reach, -1};
        moverLeft[i] = kNone;
        if (c.left == kNone) continue;
        const float wide = widening(c.reach);
        const float leeway = wide - rounding;
        k.leewaySquared = leeway * leeway;
        moverLeft[i] = c.x - (c.reach + wide);
        ++blocking;
    }
    auto before = [&](std::uint32_t i, std::uint32_t j) {
        return moverLeft[i] < moverLeft[j] || (moverLeft[i] == moverLeft[j] && i < j);
    };
    if (moverOrder.size() != count) {  // regrouped: indexes name other bodies now
        moverOrder.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) moverOrder[i] = i;
        std::sort(moverOrder.begin(), moverOrder.end(), before);
    } else {
        for (std::size_t k = 1; k < count; ++k)
            for (std::size_t q = k; q > 0 && before(moverOrder[q], moverOrder[q - 1]); --q)
                std::swap(moverOrder[q], moverOrder[q - 1]);
    }
    // The blocking circles sort first (the others' edges are +infinity),
    // side by side in that order, so the search reads them in a row.
    sweptCircles.resize(blocking);
    for (std::uint32_t k = 0; k < blocking; ++k) {
        const std::uint32_t i = moverOrder[k];
        const SweptCircle& c = moverSteps[i].circle;
        sweptCircles[k] = {moverLeft[i], c.x, c.z, c.reach + widening(c.reach), c.layers};
    }
    moverPairs.clear();
    if (blocking < kBandedFrom || !sortIntoBands(blocking)) sweepCircles(blocking);
    else sweepBands();
    std::sort(moverPairs.begin(), moverPairs.end());
    keptPairs.swap(moverPairs);
    moverPairs.clear();
    pairsKept = true;
}

// Bands across z twice the widest reach high, and a hair more: two circles
// that meet lie in one band or in two side by side. Each band lists, in the
// sweep's order, the circles in it and, as guests, those of the band below,
// so every pair is met once: in the band of the higher of the two. Not cut
// (false) when the crowd is spread over too many bands.
bool PhysicsWorld::Impl::sortIntoBands(std::uint32_t blocking) {
    float widest = 0, low = std::numeric_limits<float>::infinity(), high = -low;
    for (std::uint32_t k = 0; k < blocking; ++k) {
        const SweptCircle& c = sweptCircles[k];
        widest = std::max(widest, c.reach);
        low = std::min(low, c.z);
        high = std::max(high, c.z);
    }
    const float height = 2 * widest * kBandSlack;
    const float span = (high - low) / height;
    if (!(height > 0) || !(span < kMostBands)) return false;
    const auto bands = static_cast<std::uint32_t>(span) + 2;  // the top one's guests need a band above it
    bandOf.resize(blocking);
    bandStart.assign(bands + 1, 0);
    for (std::uint32_t k = 0; k < blocking; ++k) {
        const auto band = std::min(static_cast<std::uint32_t>((sweptCircles[k].z - low) / height), bands - 2);
        bandOf[k] = band;
        ++bandStart[band + 1];
        ++bandStart[band + 2];
    }
    for (std::uint32_t b = 1; b <= bands; ++b) bandStart[b] += bandStart[b - 1];
    bandEntries.resize(bandStart[bands]);
    bandFill.assign(bandStart.begin(), bandStart.end() - 1);
    for (std::uint32_t k = 0; k < blocking; ++k) {
        bandEntries[bandFill[bandOf[k]]++] = k << 1;
        bandEntries[bandFill[bandOf[k] + 1]++] = (k << 1) | 1;  // a guest in the band above
    }
    return true;
}

void PhysicsWorld::Impl::sweepBands() {
    const auto bands = static_cast<std::uint32_t>(bandStart.size() - 1);
    for (std::uint32_t b = 0; b < bands; ++b) {
        const std::uint32_t end = bandStart[b + 1];
        for (std::uint32_t e = bandStart[b]; e < end; ++e) {
            const std::uint32_t k = bandEntries[e] >> 1;
            const bool guest = bandEntries[e] & 1;
            const SweptCircle& m = sweptCircles[k];
            const float right = m.x + m.reach;
            for (std::uint32_t f = e + 1; f < end; ++f) {
                const SweptCircle& n = sweptCircles[bandEntries[f] >> 1];
                if (!(n.left <= right)) break;
                if (guest && (bandEntries[f] & 1)) continue;  // both from the band below: met there
                const float reach = m.reach + n.reach, dz = m.z - n.z;
                if (dz > reach || -dz > reach) continue;
                const float dx = m.x - n.x;
                if (!(dx * dx + dz * dz <= reach * reach)) continue;
                const std::uint32_t i = moverOrder[k], j = moverOrder[bandEntries[f] >> 1];
                moverPairs.push_back({std::min(i, j), std::max(i, j)});
            }
        }
    }
}

void PhysicsWorld::Impl::sweepCircles(std::uint32_t blocking) {
    for (std::uint32_t k = 0; k < blocking; ++k) {
        const SweptCircle& m = sweptCircles[k];
        const float right = m.x + m.reach;
        for (std::uint32_t q = k + 1; q < blocking; ++q) {
            const SweptCircle& n = sweptCircles[q];
            if (!(n.left <= right)) break;
            const float reach = m.reach + n.reach, dz = m.z - n.z;
            if (dz > reach || -dz > reach) continue;
            const float dx = m.x - n.x;
            if (!(dx * dx + dz * dz <= reach * reach)) continue;
            const std::uint32_t i = moverOrder[k], j = moverOrder[q];
            moverPairs.push_back({std::min(i, j), std::max(i, j)});
        }
    }
}

// Whether the still solid in the slot comes within reach of the point: its
// bounding circle, and a block itself, measured at its own height (a long
// block's bounding circle reaches far past its sides).
bool PhysicsWorld::Impl::stillWithin(std::uint32_t slot, Vec3 at, float reach) const {
    const Bound& k = bounds[slot];
    if (!withinPlanar(k.center, at, k.reach + reach)) return false;
    if (k.sphere) return true;
    const WorldShape& box = bodies[slot].shape;
    return gapTo(box, {at.x, box.center.y, at.z}) <= reach;
}

// The still solids within the body's reach and a margin as wide again, in
// registration order: what it may meet until it has moved that margin.
void PhysicsWorld::Impl::lookForStill(StillLook& look, Vec3 at, float bodyReach, std::uint32_t blocks) {
    look.around.clear();
    look.from = at;
    look.reach = bodyReach * (1 + kLookMargin);
    look.revision = solidRevision;
    look.blocks = blocks;
    const float reach = look.reach;
    auto take = [&](std::uint32_t slot) {
        if ((bounds[slot].layerBit & blocks) && stillWithin(slot, at, reach)) look.around.push_back(slot);
    };
    CellGrid::Span span;
    if (solids.size() <= kFewSolids || !solidGrid.span(at, reach, span)) {
        for (std::uint32_t slot : solids.slot) take(slot);
    } else {
        placeSolids();
        for (std::int32_t x = span.lo.x; x <= span.hi.x; ++x)
            for (std::int32_t z = span.lo.z; z <= span.hi.z; ++z)
                solidGrid.forEachInCell({x, z}, [&](std::uint32_t slot) {
                    const CellGrid::Cell first = bodies[slot].span.lo;
                    if (x == std::max(span.lo.x, first.x) && z == std::max(span.lo.z, first.z)) take(slot);
                });
        for (std::uint32_t slot : solidOversized) take(slot);
    }
    // Pushed clear of them in registration order, as the bodies are grouped.
    sortBySeq(look.around);
}

// The still solids whose bounds come within the body's circle, in
// registration order, out of those it found round it when it last looked.
void PhysicsWorld::Impl::findStillNear(std::uint32_t index, const StillLook& look, Vec3 at, float reach) {
    const auto first = static_cast<std::uint32_t>(stillNearSlots.size());
    for (std::uint32_t slot : look.around)
        if (stillWithin(slot, at, reach)) stillNearSlots.push_back(slot);
    const auto near = static_cast<std::uint32_t>(stillNearSlots.size()) - first;
    if (near == 0) return;
    stillNearFirst[index] = first;
    stillNearCount[index] = near;
    nearStill.push_back(index);
}

// Out of every still solid near it, one after another; a body that met one
// is held by it for the rest of the solve.
bool PhysicsWorld::Impl::pushClearOfStill(std::uint32_t index) {
    Mover& m = movers[index];
    if (clearOfStill(m)) return false;
    const std::uint32_t testedAt = ++solveClock;
    ++solveClock;  // its own pushes come after the test
    bool pushed = false;
    for (std::uint32_t k = 0; k < stillNearCount[index]; ++k) {
        const Body& still = bodies[stillNearSlots[stillNearFirst[index] + k]];
        for (std::uint32_t i = 0; i < m.count; ++i) {
            const WorldShape& own = moverShapes[m.first + i];
            if (own.bound == kAbsent) continue;
            if (!(blocksOf(moverLayerBits[m.first + i]) & still.layerBit)) continue;
            if (!mayPush(own, still.shape, m.keepHeight)) continue;
            const std::optional<SolidPush> p = contactOf(own, still.shape, m.keepHeight);
            if (!p) continue;
            moveMover(m, p->normal * (p->depth + kSkin));
            m.pinNormal = p->normal;
            pushed = true;
        }
    }
    m.pinned = m.pinned || pushed;
    if (!pushed) m.stillClearAt = testedAt;
    return pushed;
}

// Each gives way by the other's share of their mass; one held by a still
// solid gives none, unless both are held.
Vec3 PhysicsWorld::Impl::alongHoldingFaces(const Mover& m, Vec3 by) { return alongFacesOf(m.pinned, m.pinNormal, by); }

bool PhysicsWorld::Impl::reachesBody(const WorldShape& shape, const Mover& body) {
    return withinPlanar(shape.center, body.at + body.delta, shape.bound + body.reach + kCircleSlack);
}

// A pair found clear and not moved since stays clear; one whose circles
// have parted can touch nowhere.
bool PhysicsWorld::Impl::pushApartMovers(MoverPair& pair, bool wedgedShare) {
    if (!unsettled(pair, pair.clearAt)) return false;
    Mover& a = movers[pair.a];
    Mover& b = movers[pair.b];
    const std::uint32_t testedAt = ++solveClock;
    ++solveClock;  // its own pushes come after the test
    if (!withinPlanar(a.at + a.delta, b.at + b.delta, a.reach + b.reach)) {
        pair.clearAt = testedAt;
        return false;
    }
    const bool pushed = a.keepHeight || b.keepHeight ? pushShapesApart<true>(a, b, wedgedShare)
                                                     : pushShapesApart<false>(a, b, wedgedShare);
    if (!pushed) pair.clearAt = testedAt;
    return pushed;
}

// Every shape of a that reaches b's circle against every shape of b, in
// order; b's circle, which reachesBody would work out for each, is worked
// out again only when a push has moved it.
template <bool kPlanar>
bool PhysicsWorld::Impl::pushShapesApart(Mover& a, Mover& b, bool wedgedShare) {
    WorldShape* const shapes = moverShapes.data();
    const std::uint32_t* const layerBits = moverLayerBits.data();
    Vec3 bAt = b.at + b.delta;
    bool pushed = false;
    for (std::uint32_t i = a.first, aEnd = a.first + a.count; i < aEnd; ++i) {
        const WorldShape& sa = shapes[i];
        if (sa.bound == kAbsent || !withinPlanar(sa.center, bAt, sa.bound + b.reach + kCircleSlack)) continue;
        const std::uint32_t blocks = blocksOf(layerBits[i]);
        for (std::uint32_t j = b.first, bEnd = b.first + b.count; j < bEnd; ++j) {
            const WorldShape& sb = shapes[j];
            if (sb.bound == kAbsent || !(blocks & layerBits[j])) continue;
            if (!mayPush(sa, sb, kPlanar)) continue;
            const std::optional<SolidPush> p = contactOf(sa, sb, kPlanar);
            if (!p) continue;
            float shareA = b.mass / (a.mass + b.mass);
            if (a.pinned != b.pinned && !wedgedShare) shareA = a.pinned ? 0.0f : 1.0f;
            const float depth = p->depth + kSkin;
            moveMover(a, alongHoldingFaces(a, p->normal * (depth * shareA)));
            moveMover(b, alongHoldingFaces(b, p->normal * (-depth * (1 - shareA))));
            bAt = b.at + b.delta;
            pushed = true;
        }
    }
    return pushed;
}

// Whether the pair overlaps by more than a wedged share, unless it was found
// clear or within it and has not moved since.
bool PhysicsWorld::Impl::wedged(MoverPair& pair) {
    if (!unsettled(pair, std::max(pair.clearAt, pair.settledAt))) return false;
    const std::uint32_t testedAt = ++solveClock;
    ++solveClock;
    if (overlapLeft(pair) > kWedged) return true;
    pair.settledAt = testedAt;
    return false;
}

float PhysicsWorld::Impl::overlapLeft(const MoverPair& pair) const {
    const Mover& a = movers[pair.a];
    const Mover& b = movers[pair.b];
    const bool planar = a.keepHeight || b.keepHeight;
    float worst = 0;
    for (std::uint32_t i = 0; i < a.count; ++i) {
        const WorldShape& sa = moverShapes[a.first + i];
        if (sa.bound == kAbsent || !reachesBody(sa, b)) continue;
        const std::uint32_t blocks = blocksOf(moverLayerBits[a.first + i]);
        for (std::uint32_t j = 0; j < b.count; ++j) {
            const WorldShape& sb = moverShapes[b.first + j];
            if (sb.bound == kAbsent || !(blocks & moverLayerBits[b.first + j])) continue;
            if (!mayPush(sa, sb, planar)) continue;
            if (const auto p = contactOf(sa, sb, planar)) worst = std::max(worst, shareOf(p->depth, sa, sb, planar));
        }
    }
    return worst;
}

// What overlap is left between the bodies and what was near them.
float PhysicsWorld::Impl::deepestLeft() {
    float worst = 0;
    for (const MoverPair& pair : moverPairs) worst = std::max(worst, overlapLeft(pair));
    for (std::uint32_t index = 0; index < movers.size(); ++index) {
        const Mover& m = movers[index];
        if (!m.shaped) continue;
        for (std::uint32_t k = 0; k < stillNearCount[index]; ++k) {
            const Body& still = bodies[stillNearSlots[stillNearFirst[index] + k]];
            for (std::uint32_t i = 0; i < m.count; ++i) {
                const WorldShape& own = moverShapes[m.first + i];
                if (own.bound == kAbsent) continue;
                if (!(blocksOf(moverLayerBits[m.first + i]) & still.layerBit)) continue;
                if (!mayPush(own, still.shape, m.keepHeight)) continue;
                if (const auto p = contactOf(own, still.shape, m.keepHeight))
                    worst = std::max(worst, shareOf(p->depth, own, still.shape, m.keepHeight));
            }
        }
    }
    return worst;
}

void PhysicsWorld::Impl::solveSolidContacts() {
    if (movers.empty()) return;
    std::uint32_t blockingAny = 0;
    // What the pairs need is worked out in the same pass: each body's circle
    // (its left edge +infinity when it blocks nothing), and whether the
    // pairs kept still hold for it. While the grouping stands untouched
    // since every root and body was last found live, they all still are.
    const auto count = static_cast<std::uint32_t>(movers.size());
    solveUntouched = groupingUntouched();
    const bool readHandles = !moverStepsLive || !solveUntouched;
    bool allLive = true;
    bool pairsHold = pairsKept && keptCircles.size() == count;
    // Each live body also finds the still solids near it, in the same pass.
    stillNearFirst.assign(count, 0);
    stillNearCount.assign(count, 0);
    stillNearSlots.clear();
    nearStill.clear();  // the bodies with still solids near, in order
    for (std::uint32_t i = 0; i < count; ++i) {
        MoverStep& step = moverSteps[i];
        step.live = false;
        step.circle.left = std::numeric_limits<float>::infinity();
        if (readHandles) {
            step.root = movers[i].root.get();
            step.body = movers[i].body.get();
            const PhysicsBody* body = step.body;
            if (!step.root || !body || !body->isActiveAndEnabled() || body->destroyQueued() ||
                step.root->destroyQueued()) {
                allLive = false;
                continue;
            }
        }
        const Vec3 at = step.root->position();
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) continue;
        step.circle.x = at.x, step.y = at.y, step.circle.z = at.z;
        step.live = true;
        const std::uint32_t blocks = blocksOf(step.circle.layers);
        blockingAny |= blocks;
        if (blocks & solidLayers) {
            // The still solids it found round it when it last looked hold
            // all it can meet until it moves past that look's margin.
            StillLook& look = moverLooks[i];
            const float reach = step.circle.reach;
            const float dx = at.x - look.from.x, dz = at.z - look.from.z;
            if (look.revision != solidRevision || look.blocks != blocks ||
                !(std::sqrt(dx * dx + dz * dz) + reach < look.reach))
                lookForStill(look, at, reach, blocks);
            if (!look.around.empty()) findStillNear(i, look, at, reach);
        }
        if (!(blocks & moverLayers)) continue;
        const float left = at.x - step.circle.reach;
        if (left == std::numeric_limits<float>::infinity()) continue;
        step.circle.left = left;
        if (pairsHold) {
            const KeptCircle& k = keptCircles[i];
            const float dx = at.x - k.x, dz = at.z - k.z;
            pairsHold = dx * dx + dz * dz <= k.leewaySquared;
        }
    }
    if (readHandles) moverStepsLive = allLive;
    if (!blockingAny) return;
    solveClock = 0;
    findMoverPairs(pairsHold);
    if (moverPairs.empty() && nearStill.empty()) return;
    if (moverShapes.size() < moverSlots.size()) moverShapes.resize(moverSlots.size());
    if (moverFrames.size() < moverSlots.size()) moverFrames.resize(moverSlots.size());
    auto ready = [&](std::uint32_t i) {
        if (!movers[i].shaped) readyMover(i);
    };
    for (const MoverPair& p : moverPairs) ready(p.a), ready(p.b);
    for (std::uint32_t i : nearStill) ready(i);

    for (int round = 0; round < kRounds; ++round) {
        bool pushed = false;
        // Most pairs and bodies found clear stay so from round to round:
        // asked here, before any call.
        for (std::uint32_t i : nearStill)
            if (!clearOfStill(movers[i])) pushed = pushClearOfStill(i) || pushed;
        for (MoverPair& p : moverPairs)
            if (unsettled(p, p.clearAt)) pushed = pushApartMovers(p) || pushed;
        if (!pushed) break;  // all clear: later rounds would find nothing
    }
    for (int round = 0; round < kStillRoundsAfter; ++round)
        for (std::uint32_t i : nearStill)
            if (!clearOfStill(movers[i])) pushClearOfStill(i);
    // Two bodies wedged between still solids settle slowly, each sliding
    // along the face that holds it: only they go on, until they have room.
    for (int round = 0; round < kWedgedRounds; ++round) {
        bool anyWedged = false;
        for (MoverPair& p : moverPairs) {
            if (!this->wedged(p)) continue;
            anyWedged = true;
            pushApartMovers(p, true);
            pushClearOfStill(p.a);
            pushClearOfStill(p.b);
        }
        if (!anyWedged) break;
    }
    std::sort(shapedMovers.begin(), shapedMovers.end());
    for (std::uint32_t i : shapedMovers) {
        const Mover& m = movers[i];
        if (m.delta.x != 0 || m.delta.y != 0 || m.delta.z != 0) {
            SceneObject* root = moverSteps[i].root;  // live: it was shaped
            root->setPosition(root->position() + m.delta);
        }
    }
    if (measuring) deepest = std::max(deepest, deepestLeft());
    // Unshaped again for the next solve, which then touches only the bodies it shapes.
    for (std::uint32_t i : shapedMovers) movers[i].shaped = false;
    shapedMovers.clear();
}

// A body is read whole only when it has something near: its place, its
// mass and way of moving from its body, then its shapes.
void PhysicsWorld::Impl::readyMover(std::uint32_t index) {
    Mover& m = movers[index];
    MoverStep& step = moverSteps[index];
    m.at = step.at();
    m.mass = step.body->mass > 0 && std::isfinite(step.body->mass) ? step.body->mass : 1.0f;
    m.keepHeight = step.body->keepHeight;
    shapeMover(m);
    step.circle.reach = m.reach;
    // Grown past the reach its pairs were kept for, it may meet others the
    // pairs kept do not hold.
    if (pairsKept && !(m.reach <= keptCircles[index].reach)) pairsKept = false;
    shapedMovers.push_back(index);
}

}  // namespace platform
