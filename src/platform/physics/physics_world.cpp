#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstddef>

#include "platform/physics/physics_world_state.h"

namespace platform {
namespace {

// Asks the cache for the first two lines of the object ahead of its use. A
// sync reads each body's collider and object, which lie wherever they were
// allocated: waiting on each in turn is most of what placing a body costs.
// What it reads of them lies in their first two lines (an object's
// transform for a root, a collider's shape values); the rest seldom.
void prefetchTwoLines(const void* p) {
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
}

}  // namespace

// ---- the world -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine, float cellSize) : engine_(engine), impl_(new Impl(cellSize)) {
    engine_.provide<PhysicsWorld>(this);
    engine_.addSystem(this);
    engine_.forEachBehaviour([this](Behaviour& b) {
        if (auto* c = dynamic_cast<Collider*>(&b); c && c->isActiveAndEnabled()) add(*c);
    });
    noteRevision();
}

PhysicsWorld::~PhysicsWorld() {
    for (Impl::Body& b : impl_->bodies)
        if (b.collider) {
            b.collider->world_ = nullptr;
            b.collider->slot_ = -1;
        }
    engine_.removeSystem(this);
    if (engine_.service<PhysicsWorld>() == this) engine_.provide<PhysicsWorld>(nullptr);
    delete impl_;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->liveCount; }

void PhysicsWorld::add(Collider& collider) {
    if (collider.world_ == this) return;
    if (collider.world_) collider.world_->remove(collider);
    collider.slot_ = static_cast<int>(impl_->add(collider));
    collider.world_ = this;
    noteRevision();
}

void PhysicsWorld::remove(Collider& collider) {
    if (collider.world_ != this) return;
    impl_->remove(static_cast<std::uint32_t>(collider.slot_));
    collider.slot_ = -1;
    collider.world_ = nullptr;
}

void PhysicsWorld::setLayersMeet(int a, int b, bool meet) {
    const std::uint32_t bitA = layerBit(a), bitB = layerBit(b);
    if (!bitA || !bitB) return;
    std::uint32_t& ofA = impl_->layerMeets[a];
    std::uint32_t& ofB = impl_->layerMeets[b];
    ofA = meet ? ofA | bitB : ofA & ~bitB;
    ofB = meet ? ofB | bitA : ofB & ~bitA;
    impl_->moversRegrouped = true;  // the moving solids' bounds say whom they meet
}

bool PhysicsWorld::layersMeet(int a, int b) const {
    const std::uint32_t bitA = layerBit(a), bitB = layerBit(b);
    return !bitA || !bitB || (impl_->layerMeets[a] & bitB) != 0;
}

void PhysicsWorld::setLayersBlock(int a, int b, bool block) {
    const std::uint32_t bitA = layerBit(a), bitB = layerBit(b);
    if (!bitA || !bitB) return;
    std::uint32_t& ofA = impl_->layerBlocks[a];
    std::uint32_t& ofB = impl_->layerBlocks[b];
    ofA = block ? ofA | bitB : ofA & ~bitB;
    ofB = block ? ofB | bitA : ofB & ~bitA;
}

bool PhysicsWorld::layersBlock(int a, int b) const {
    const std::uint32_t bitA = layerBit(a), bitB = layerBit(b);
    return bitA && bitB && (impl_->layerBlocks[a] & bitB) != 0;
}

void PhysicsWorld::setMeasureOverlaps(bool on) { impl_->measuring = on; }

float PhysicsWorld::takeDeepestOverlap() {
    const float d = impl_->deepest;
    impl_->deepest = 0;
    return d;
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
    movingLayers_ = impl_->moverLayers;
    noteRevision();
}

void PhysicsWorld::afterFixedStep(Engine&) {
    // The movers are pushed from where the step's movement left them; the
    // pass then sees them where they end up. Solids joined since the last
    // step are placed first, so that they block from their first step.
    if (impl_->solidPending()) impl_->sync();
    impl_->solveSolidContacts();
    impl_->sync();
    movingLayers_ = impl_->moverLayers;
    noteRevision();
    impl_->findOverlaps();
    impl_->deliver();
}

// ---- the collider table --------------------------------------------------------

std::uint32_t PhysicsWorld::Impl::add(Collider& collider) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(bodies.size());
        bodies.emplace_back();
    }
    Body& b = bodies[slot];
    b = Body{};
    b.collider = &collider;
    b.object = &collider.object();
    b.kind = collider.shape();
    b.seq = nextSeq++;
    pending.push_back(slot);
    ++liveCount;
    return slot;
}

void PhysicsWorld::Impl::remove(std::uint32_t slot) {
    if (slot < bounds.size()) bounds[slot].layerBit = 0;
    if (bodies[slot].place == Place::Moving) moversRegrouped = true;  // its body is grouped without it
    bodies[slot].collider = nullptr;
    bodies[slot].object = nullptr;
    releasedSlots.push_back(slot);
    --liveCount;
}

bool PhysicsWorld::Impl::live(std::uint32_t slot, std::uint64_t seq) const {
    return slot < bodies.size() && bodies[slot].collider && bodies[slot].seq == seq;
}

// Captures every body's pose and refills the indexes.
void PhysicsWorld::Impl::sync() {
    freeSlots.insert(freeSlots.end(), releasedSlots.begin(), releasedSlots.end());
    releasedSlots.clear();
    solidLayers = 0;
    sweep.begin(bodies.size());
    bounds.resize(bodies.size());
    // Most passes find every body's solids as they were grouped: the walk
    // then goes over the other bodies and those that joined, in slot order.
    moversSteady = groupingUntouched() || moversAsGrouped();
    listWalk();
    pending.clear();
    moverLayers = moversSteady ? moverLayersSeen : 0;
    moverSlotsJoined.clear();
    // The walk fills both lists by index, in room for every body kept from
    // sync to sync (a few hundred appends a pass each cost a call), and they
    // take what was placed after it. Room made afresh at every sync was
    // cleared for every slot, thousands in a crowd, to keep a few dozen.
    if (solidFill.size() < bodies.size()) solidFill.resize(bodies.size());
    if (!moversSteady && moverFill.size() < bodies.size()) moverFill.resize(bodies.size());
    solidsPlaced = moversPlaced = 0;
    // Looking a wide body up cell by cell costs about what testing it against
    // every body does once it covers as many cells as there are bodies.
    cellCap = std::max<std::int64_t>(kMaxCellsPerBody, static_cast<std::int64_t>(liveCount));
    constexpr std::uint32_t kAhead = 8;  // bodies ahead: far enough for the lines to arrive in time
    const auto count = static_cast<std::uint32_t>(walk.size());
    walkNext.clear();
    for (std::uint32_t k = 0; k < count; ++k) {
        if (k + kAhead < count && bodies[walk[k + kAhead]].collider) {
            const Body& next = bodies[walk[k + kAhead]];
            prefetchTwoLines(next.object);
            prefetchTwoLines(next.collider);
        }
        const std::uint32_t slot = walk[k];
        if (!bodies[slot].collider) continue;
        placeBody(slot);
        if (bodies[slot].place != Place::Moving) walkNext.push_back(slot);
    }
    solidSlotsNow.assign(solidFill.begin(), solidFill.begin() + solidsPlaced);
    if (!moversSteady) {
        moverSlotsNow.assign(moverFill.begin(), moverFill.begin() + moversPlaced);
    } else if (!moverSlotsJoined.empty()) {
        std::vector<std::uint32_t> all(moverSlotsNow.size() + moverSlotsJoined.size());
        std::merge(moverSlotsNow.begin(), moverSlotsNow.end(), moverSlotsJoined.begin(), moverSlotsJoined.end(),
                   all.begin());
        moverSlotsNow.swap(all);
    }
    sweep.finish();
    refreshSolids(std::max(kMaxCellsPerSolid, cellCap));
    groupMovers();
    if (!moversSteady || !moverSlotsJoined.empty()) watchGrouping();
    groupingWatched = true;
    groupingSeen = StructureWatch::changes();
}

// Marks all that the grouping check reads as watched, so that any change to
// it is counted: the bodies and their roots, the colliders, and every object
// from a collider's up to its root.
void PhysicsWorld::Impl::watchGrouping() {
    for (const Mover& m : movers) {
        if (SceneObject* root = m.root.get()) root->watchStructure();
        if (PhysicsBody* body = m.body.get()) body->watchStructure();
    }
    for (std::uint32_t slot : moverSlots) {
        Body& b = bodies[slot];
        if (!b.collider) continue;
        b.collider->watchStructure();
        b.collider->isTrigger.watch();
        SceneObject* o = b.object;
        for (std::uint32_t up = 0; o && up <= b.moverDepth; ++up, o = o->parent()) o->watchStructure();
    }
}

// Every slot, or, when the moving solids stand as grouped, the slots placed
// elsewhere at the last sync and those registered since.
void PhysicsWorld::Impl::listWalk() {
    walk.clear();
    if (!moversSteady) {
        walk.resize(bodies.size());
        for (std::uint32_t slot = 0; slot < walk.size(); ++slot) walk[slot] = slot;
        return;
    }
    if (pending.empty()) {
        walk.swap(walkNext);
        return;
    }
    std::sort(pending.begin(), pending.end());
    walk.resize(walkNext.size() + pending.size());
    std::merge(walkNext.begin(), walkNext.end(), pending.begin(), pending.end(), walk.begin());
}

// Still solids stand still: most passes reshape none and keep the same ones,
// and then their lists and their grid stand as they are.
void PhysicsWorld::Impl::refreshSolids(std::int64_t solidCap) {
    if (!solidReshaped && solidSlotsNow == solidSlotsSeen && solidCap == solidCapSeen) return;
    solidReshaped = false;
    solidSlotsSeen = solidSlotsNow;
    solidCapSeen = solidCap;
    ++solidRevision;
    solidGridStale = true;
    solids.clear();
    solidPlaces.clear();
    solidOversized.clear();
    for (std::uint32_t slot : solidSlotsNow) {
        Body& b = bodies[slot];
        solids.add(b.shape.center, b.shape.bound, slot);
        // The solid grid is neither searched for pairs nor rebuilt while
        // solids stay put, so a wide solid may take many cells there.
        if (b.spans && b.span.cellCount() <= solidCap) {
            b.place = Place::Grid;
            solidPlaces.push_back({slot, b.span});
        } else {
            b.place = Place::Oversized;
            solidOversized.push_back(slot);
        }
    }
}

// Takes the body's pose and lists it where the queries and the contact pass look.
void PhysicsWorld::Impl::placeBody(std::uint32_t slot) {
    // What this reads and writes of a sphere lies in a body's first two lines.
    static_assert(offsetof(Body, shape) + offsetof(WorldShape, radius) + sizeof(float) <= 128);
    Body& b = bodies[slot];
    // A solid under a body moves with it: kept apart from the still ones,
    // whose grid and revision it never touches, and its shape is worked out
    // only when something needs it. One leaving touches nothing.
    if (!b.collider->isTrigger) {
        if (b.collider->destroyQueued() || leaving(*b.object)) {
            b.place = Place::Nowhere;
            b.trigger = false;
            bounds[slot].layerBit = 0;
            return;
        }
        resolveMover(b);
        if (b.moverFound) {
            placeMoving(slot);
            return;
        }
    }
    // Most bodies stand still and keep the shape they had; most of the
    // others, a moving sphere, keep its size and are only placed again.
    const bool held = b.values.heldBy(*b.collider, b.kind);
    const std::uint64_t version = b.object->transformVersion();
    const bool reshaped = !b.shapeKnown || b.transformVersion != version || !held;
    if (reshaped) {
        const WorldPose pose = worldPose(*b.object);
        if (b.kind == ColliderShape::Sphere) {
            if (!held || !b.scaled.heldAt(pose.scale))
                b.scaled.workOut(static_cast<const SphereCollider&>(*b.collider), pose.scale);
            b.scaled.place(pose, b.shape);
        } else {
            refreshWorldShape(*b.collider, b.kind, pose, b.shape);
        }
        if (!held) b.values = ShapeValues::of(*b.collider, b.kind);
        b.transformVersion = version;
    }
    b.layerBit = layerBit(b.object->layer());
    b.trigger = b.collider->isTrigger;
    // Field by field: a whole record assembled first and copied waited on its own parts.
    Bound& bound = bounds[slot];
    bound.center = b.shape.center;
    bound.reach = b.shape.bound;
    bound.layerBit = b.layerBit;
    bound.meets = meetsOf(b.layerBit);
    bound.trigger = b.trigger;
    bound.sphere = b.shape.kind == ColliderShape::Sphere;
    if (reshaped) {
        b.finite = b.shape.finite();
        b.shapeKnown = b.finite;
        b.spanKnown = false;
    }
    if (!b.finite) {
        b.place = Place::Nowhere;
        bound.layerBit = 0;  // no query may compare against NaN
        return;
    }
    if (b.trigger) {
        // Worked out afresh rather than kept: the same bits from the same
        // shape, and a line of the body less to write.
        const float rx = shadowReachX(b), rz = shadowReachZ(b);
        const Vec3 c = b.shape.center;
        b.place = Place::Grid;
        sweep.place(slot, {c.x - rx, c.x + rx, c.z - rz, c.z + rz}, bound.meets);
        return;
    }
    // Solids keep to their own grid, which is rebuilt only when one of them
    // has changed: they stay put, and listing their many cells again at
    // every pass was most of the grid's work.
    ensureSpan(b);
    solidReshaped = solidReshaped || reshaped;
    solidFill[solidsPlaced++] = slot;
    solidLayers |= b.layerBit ? b.layerBit : ~std::uint32_t{0};
}

// Listed among the movers; its shape and bound wait until something asks.
void PhysicsWorld::Impl::placeMoving(std::uint32_t slot) {
    Body& b = bodies[slot];
    b.place = Place::Moving;
    b.trigger = false;
    b.shapeKnown = false;  // stale from here: placed again in full if it ever stands still
    b.layerBit = layerBit(b.object->layer());
    Bound& bound = bounds[slot];
    bound.layerBit = b.layerBit;
    bound.meets = meetsOf(b.layerBit);
    bound.trigger = false;
    bound.sphere = b.kind == ColliderShape::Sphere;
    if (moversSteady) moverSlotsJoined.push_back(slot);
    else moverFill[moversPlaced++] = slot;
    moverLayers |= b.layerBit;
}

void PhysicsWorld::Impl::shapeMovingSolids() {
    for (std::uint32_t slot : moverSlotsNow) {
        Body& b = bodies[slot];
        refreshWorldShape(*b.collider, b.kind, b.shape);
        bounds[slot].center = b.shape.center;
        bounds[slot].reach = b.shape.bound;
        if (!b.shape.finite()) bounds[slot].layerBit = 0;
    }
}

// A hair of margin so a ray grazing a cell corner still visits the cell,
// and shapes that just touch have shadows that overlap.
float PhysicsWorld::Impl::shadowReachX(const Body& b) const { return b.shape.reachX() + shadowMargin; }
float PhysicsWorld::Impl::shadowReachZ(const Body& b) const { return b.shape.reachZ() + shadowMargin; }

// Only solids live in the grid; a trigger's cells are worked out only when
// there are too many solids to meet them all.
void PhysicsWorld::Impl::ensureSpan(Body& b) {
    if (b.spanKnown) return;
    b.spans = b.finite && solidGrid.span(b.shape.center, shadowReachX(b), shadowReachZ(b), b.span);
    b.spanKnown = true;
}

// Still solids do not move: most passes leave every one in its cells, and then
// the solid grid already says what a rebuild would.
void PhysicsWorld::Impl::placeSolids() const {
    if (!solidGridStale) return;
    solidGridStale = false;
    if (solidPlaces == solidGridPlaces) return;
    solidGrid.clear();
    for (const SolidPlace& p : solidPlaces) solidGrid.insert(p.slot, p.span);
    solidGrid.build();
    solidGridPlaces = solidPlaces;
}

// ---- contacts ------------------------------------------------------------------

// A pair of placed bodies from the search: tested, and kept if its overlap is new.
void PhysicsWorld::Impl::consider(std::uint32_t a, std::uint32_t b) {
    const Bound& p = bounds[a];
    const Bound& q = bounds[b];
    if (!p.trigger && !q.trigger) return;
    if (!touch(p, q)) return;
    const float reach = p.reach + q.reach;
    if ((p.center - q.center).lengthSquared() > reach * reach) return;
    const Body& x = bodies[a];
    const Body& y = bodies[b];
    if (x.object == y.object) return;
    if (!overlaps(x.shape, y.shape)) return;
    const Pair pair = x.seq < y.seq ? Pair{x.seq, y.seq, a, b} : Pair{y.seq, x.seq, b, a};
    if (touching.touch(pair.seqA, pair.seqB)) fresh.push_back(pair);
}

void PhysicsWorld::Impl::findOverlaps() {
    fresh.clear();
    touching.beginPass();
    // Two triggers: those whose shadows on the water overlap.
    sweep.forEachOverlappingPair([this](std::uint32_t a, std::uint32_t b) { consider(a, b); });
    // A trigger and a solid.
    placeSolids();
    // The triggers placed in this pass are those in the sweep; the order they
    // are met in does not matter, as the new pairs are sorted below.
    // The sweep hands each trigger's layers met along with it: most meet no
    // solid, and are turned away without a look at their bounds.
    sweep.forEachItemWithMeets([this](std::uint32_t slot, std::uint32_t meets) {
        if (!(meets & solidLayers)) return;  // a trigger on a layer that meets no solid
        Body& t = bodies[slot];
        if (solids.size() <= kFewSolids) {
            meetFewSolids(slot);
            return;
        }
        ensureSpan(t);
        if (!t.spans || t.span.cellCount() > cellCap) {  // too wide to look up cell by cell
            for (std::uint32_t solid : solids.slot) consider(slot, solid);
        } else {
            meetSolidsInCells(slot, t.span);
            for (std::uint32_t solid : solidOversized) consider(slot, solid);
        }
    });
    // A trigger and a moving solid: one by one, for the triggers whose layer
    // meets one that moving solids stand on; their shapes are worked out
    // first, once, if any trigger does.
    if (moverLayers) {
        bool shaped = false;
        sweep.forEachItemWithMeets([&](std::uint32_t slot, std::uint32_t meets) {
            if (!(meets & moverLayers)) return;
            if (!shaped) shapeMovingSolids(), shaped = true;
            for (std::uint32_t solid : moverSlotsNow) consider(slot, solid);
        });
    }
    std::sort(fresh.begin(), fresh.end(),
              [](const Pair& p, const Pair& q) { return p.seqA != q.seqA ? p.seqA < q.seqA : p.seqB < q.seqB; });
}

// A few solids: a trigger keeps those near where it last looked, and meets
// only them until it has moved too far or a solid has changed. Far from
// every solid that is none at all.
void PhysicsWorld::Impl::meetFewSolids(std::uint32_t trigger) {
    Body& t = bodies[trigger];
    const Vec3 at = t.shape.center;
    NearSolids& near = t.nearSolids;
    float moved = near.revision != 0 && near.revision == solidRevision ? (at - near.from).length() : 0;
    if (near.revision == 0 || near.revision != solidRevision || !(moved + t.shape.bound < near.reach)) {
        gatherNear(at, t.shape.bound + NearSolids::kMargin, solidRevision, near);
        moved = 0;
        if (near.revision == 0) {  // crowded: every solid in reach
            std::int32_t marked[kFewSolids];
            if (solids.markWithinReach(at, t.shape.bound, marked) == 0) return;
            for (std::size_t i = 0; i < solids.size(); ++i)
                if (marked[i]) consider(trigger, solids.slot[i]);
            return;
        }
    }
    for (std::uint32_t i = 0; i < near.count; ++i)
        if (near.mayReach(i, moved, t.shape.bound)) consider(trigger, near.listed[i].id);
}

// Each solid sharing a cell with the span, once: in the lowest cell the two
// rectangles share.
void PhysicsWorld::Impl::meetSolidsInCells(std::uint32_t trigger, const CellGrid::Span& span) {
    for (std::int32_t x = span.lo.x; x <= span.hi.x; ++x)
        for (std::int32_t z = span.lo.z; z <= span.hi.z; ++z)
            solidGrid.forEachInCell({x, z}, [&](std::uint32_t solid) {
                const CellGrid::Cell first = bodies[solid].span.lo;
                if (x == std::max(span.lo.x, first.x) && z == std::max(span.lo.z, first.z)) consider(trigger, solid);
            });
}

bool PhysicsWorld::Impl::stillInContact(const Pair& p) const {
    return live(p.slotA, p.seqA) && live(p.slotB, p.seqB) && !leaving(*bodies[p.slotA].object) &&
           !leaving(*bodies[p.slotB].object);
}

// Handlers may add, remove and destroy anything: every side is re-checked by
// slot and registration number just before it is told.
void PhysicsWorld::Impl::deliver() {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const Pair p = fresh[i];
        if (!stillInContact(p)) continue;
        bodies[p.slotA].object->sendTriggerEnter(*bodies[p.slotB].object);
        if (!stillInContact(p)) continue;
        bodies[p.slotB].object->sendTriggerEnter(*bodies[p.slotA].object);
    }
    fresh.clear();
}

}  // namespace platform
