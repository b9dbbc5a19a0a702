#pragma once
// Inside the physics world: the table of registered colliders, the indexes
// built from it at each sync (the triggers' sweep, the solids' grid), and the
// contact bookkeeping kept between passes.
// Shared by the contact pass (physics_world.cpp) and the queries
// (physics_queries.cpp); nothing outside the physics directory includes it.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/physics/cell_grid.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/touching_pairs.h"
#include "platform/physics/trigger_sweep.h"
#include "platform/physics/world_shape.h"

namespace platform {

class TurnLanes;

// Destruction requested for the object or one of its parents: it is leaving.
inline bool leaving(const SceneObject& object) { return !object.alive() || object.destroyQueuedInHierarchy(); }

// What the searches read first, kept apart from the rest of a body so that
// most candidates are turned away without touching it. A freed slot has no layer bit.
struct BodyBound {
    Vec3 center;
    float reach = 0;  // bounding-sphere radius
    std::uint32_t layerBit = 0;
    std::uint32_t meets = ~std::uint32_t{0};  // the layers its own layer touches
    bool trigger = false;
    bool sphere = false;  // the bounding sphere is the shape itself
};

// The solid bodies' bounding spheres, one array per coordinate so that a ray
// can measure itself against all of them in a few wide instructions.
struct SolidBounds {
    std::vector<float> x, y, z, reach;
    std::vector<std::uint32_t> slot;

    std::size_t size() const { return slot.size(); }
    void clear() { x.clear(), y.clear(), z.clear(), reach.clear(), slot.clear(); }
    void add(Vec3 center, float radius, std::uint32_t s) {
        x.push_back(center.x), y.push_back(center.y), z.push_back(center.z), reach.push_back(radius);
        slot.push_back(s);
    }
    // Marks (1 or 0, by index) the solids whose bounding sphere comes within
    // length of the origin, and counts them; a little generous, never short.
    std::int32_t markWithinReach(Vec3 origin, float length, std::int32_t* near) const;
};

struct PhysicsWorld::Impl {
    using SolidGap = PhysicsWorld::SolidGap;
    // The still solids near a point where a trigger last looked: every one
    // within `reach` of `from` is listed, while the solids were at
    // `revision`, each with how far from `from` it was at least.
    struct NearSolids {
        static constexpr std::uint32_t kSlots = 8;
        static constexpr float kMargin = 3;  // how far past what it needs a look reaches
        Vec3 from{};
        float reach = 0;
        std::uint64_t revision = 0;  // 0: nothing kept
        std::uint32_t count = 0;
        SolidGap listed[kSlots] = {};  // id: the solid's slot
        // Whether listed solid i may lie within `length` of a point `moved`
        // away from `from`.
        bool mayReach(std::uint32_t i, float moved, float length) const { return !(moved + length < listed[i].gap); }
    };
    // Where a body sat at the last sync.
    enum class Place : std::uint8_t {
        Pending,    // registered since; queries read its pose live
        Grid,       // listed: a trigger in the sweep, a solid in the cells of the solid grid
        Oversized,  // a solid too big or too far for the solid grid: tested directly
        Moving,     // a solid under a body: among the movers, apart from the still solids
        Nowhere,    // its pose is not finite, or it is leaving: it touches nothing
    };
    // One registered collider. Slots are stable while registered; a freed slot
    // is reused only after the next sync, so no index ever names a stranger.
    // What placing reads and writes at every sync comes first, in two cache
    // lines (a sphere's shape ends inside the second): in a crowd each line
    // of each body is a wait on memory at every step.
    struct alignas(64) Body {
        Collider* collider = nullptr;  // null: free slot
        SceneObject* object = nullptr;
        // What shape and span were worked out from.
        std::uint64_t transformVersion = 0;
        ShapeValues values;
        std::uint32_t layerBit = 0;
        ColliderShape kind = ColliderShape::Sphere;  // the collider's, which never changes
        bool shapeKnown = false;
        bool finite = false;  // the shape's numbers are all finite
        bool trigger = false;
        bool spanKnown = false;  // span and spans are worked out for the present shape
        // A sphere's shape at its object's scale, worked out from values.
        ScaledSphere scaled;
        Place place = Place::Pending;
        bool spans = false;  // span is within the grids' reach
        bool moverKnown = false;
        bool moverFound = false;
        WorldShape shape;
        // ---- read when asked, or by solids only ----
        CellGrid::Span span;    // its cells at the last sync, when it has a place in a grid
        std::uint64_t seq = 0;  // registration order, never reused
        // A trigger's still solids: those near it at its last look.
        NearSolids nearSolids;
        // A solid's body, found by walking up its parents: the object that
        // carries it, how many steps up, and the body itself. Kept while the
        // same walk still reaches that object and the body stays enabled.
        SceneObject* moverObject = nullptr;
        Handle<PhysicsBody> mover;
        std::uint8_t moverDepth = 0;
    };
    // A moving body and the solid colliders it carries, grouped at a sync.
    struct Mover {
        Handle<SceneObject> root;
        Handle<PhysicsBody> body;
        std::uint32_t first = 0, count = 0;  // its slots in moverSlots
        // In the plane, from the root's position to the farthest edge of its
        // colliders; the solve copies it to the body's step when it changes.
        float reach = 0;
        std::uint32_t layers = 0;  // its colliders' layer bits
        // Worked out afresh in each solve that shapes it, as nothing reads
        // them of a body that is not: at, mass, keepHeight, delta, pinned,
        // pinNormal and the clock's times.
        Vec3 at{};
        Vec3 delta{};
        float mass = 1;
        bool keepHeight = false;
        bool pinned = false;  // held by a still solid in this solve: gives no way to other bodies
        Vec3 pinNormal{};     // the way the last still solid pushed it
        bool shaped = false;  // its colliders' shapes are worked out in moverShapes
        // Within a solve, on the solve's clock: when it last moved, and when
        // it was last found clear of every still solid near it. A test of
        // shapes that have not moved since they were found clear is skipped.
        std::uint32_t movedAt = 0, stillClearAt = 0;
        // Its colliders all spheres on one object, each frame known and
        // finite, worked out at this scale of the root, when StructureWatch
        // counted plainSeen at the sync before: while the count stays, such
        // a body is posed from its frames and its colliders' values alone.
        bool plain = false;
        Vec3 plainScale{};
        std::uint64_t plainSeen = 0;
    };
    // The still solids that came within reach of from when a body last
    // looked, in registration order. They stand still, so they are looked up
    // again only once the body has moved past that margin or a still solid
    // has changed; until then each solve only measures these.
    struct StillLook {
        std::vector<std::uint32_t> around;
        Vec3 from{};
        float reach = -1;
        std::uint64_t revision = 0;
        std::uint32_t blocks = 0;
    };
    struct Pair {
        std::uint64_t seqA = 0, seqB = 0;  // seqA < seqB
        std::uint32_t slotA = 0, slotB = 0;
    };
    using Bound = BodyBound;
    // A solid body's cells, in slot order: the solid grid is a function of these alone.
    struct SolidPlace {
        std::uint32_t slot = 0;
        CellGrid::Span span;
        bool operator==(const SolidPlace&) const = default;
    };

    // A trigger wider than this many cells (or than there are bodies, if
    // more) meets the solids one by one rather than cell by cell.
    static constexpr std::int64_t kMaxCellsPerBody = 256;
    // The solid grid is not rebuilt while solids stay put, so a wide solid
    // may take many cells there.
    static constexpr std::int64_t kMaxCellsPerSolid = 4096;
    // Up to this many solids, a ray that skips triggers tests them all in turn:
    // cheaper than finding its cells.
    static constexpr std::size_t kFewSolids = 32;

    explicit Impl(float cellSize) : solidGrid(cellSize), shadowMargin(solidGrid.cellSize() * 1e-4f) {
        for (std::uint32_t& m : layerMeets) m = ~std::uint32_t{0};
    }

    std::uint32_t add(Collider& collider);
    void remove(std::uint32_t slot);
    void sync();
    void placeBody(std::uint32_t slot);
    void ensureSpan(Body& b);
    float shadowReachX(const Body& b) const;
    float shadowReachZ(const Body& b) const;
    // Brings the solid grid up to the last sync, if a ray needs it.
    void placeSolids() const;
    void findOverlaps();
    void meetSolidsInCells(std::uint32_t trigger, const CellGrid::Span& span);
    void meetFewSolids(std::uint32_t trigger);
    void deliver();
    bool stillInContact(const Pair& p) const;
    bool live(std::uint32_t slot, std::uint64_t seq) const;
    void consider(std::uint32_t a, std::uint32_t b);

    // markWithinReach over the solids, then each box marked is measured
    // exactly: the ones farther than length from the origin are unmarked.
    std::int32_t keepWithinReach(Vec3 origin, float length, std::int32_t* near) const;
    // For the queries: a fresh stamp to visit each body once per query.
    std::uint32_t nextStamp() const;
    // A ray cast. With candidates, only those bodies are tested (they must
    // hold every one the ray could hit); without, the grids are walked.
    std::optional<RayHit> castRay(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                                  bool includeTriggers, const std::uint32_t* candidates,
                                  std::size_t candidateCount) const;
    // The slots of the solids marked (by index in solids), in order; their count.
    std::size_t listMarked(const std::int32_t* marked, std::uint32_t* out) const;
    // How far the ray runs before it enters one of the candidate solids, or
    // +infinity when it enters none within length: what castRay would say of
    // them with no bodies pending.
    float solidDistanceAlong(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                             const std::uint32_t* candidates, std::size_t count) const;
    // What stillSolidsNear says, the solids being at revision.
    std::optional<std::size_t> listNear(Vec3 point, float reach, std::uint64_t revision, SolidGap* out,
                                        std::size_t room, float& beyond) const;
    void gatherNear(Vec3 point, float reach, std::uint64_t revision, NearSolids& memo) const;

    std::vector<Body> bodies;
    std::vector<Bound> bounds;                 // per slot, as of the last sync
    std::vector<std::uint32_t> freeSlots;      // reusable now
    std::vector<std::uint32_t> releasedSlots;  // freed since the last sync
    std::vector<std::uint32_t> pending;        // registered since the last sync
    std::size_t liveCount = 0;
    std::uint64_t nextSeq = 1;
    TriggerSweep sweep;                       // the triggers
    std::int64_t cellCap = kMaxCellsPerBody;  // at the last sync
    // The solid (non-trigger) bodies, in their own grid. It is rebuilt only
    // when a solid's cells have changed: most never move.
    SolidBounds solids;                   // every placed solid, in slot order
    std::vector<SolidPlace> solidPlaces;  // gathered at this sync
    mutable CellGrid solidGrid;
    // A hair added to every shadow (see shadowReachX), worked out once.
    const float shadowMargin;
    mutable std::vector<SolidPlace> solidGridPlaces;  // what solidGrid was built from
    mutable bool solidGridStale = false;
    std::vector<std::uint32_t> solidOversized;  // solids outside solidGrid: tested by every such ray
    // Counts changes to the solids, their shapes or which bodies they are,
    // between syncs (most passes: none).
    std::uint64_t solidRevision = 1;
    bool solidReshaped = false;                        // at this sync, so far
    std::vector<std::uint32_t> solidSlotsNow;          // the solids placed at this sync
    std::uint32_t solidsPlaced = 0, moversPlaced = 0;  // while a sync fills solidFill and moverFill
    std::vector<std::uint32_t> solidSlotsSeen;         // the solids at the last change
    std::int64_t solidCapSeen = -1;
    void refreshSolids(std::int64_t solidCap);

    // Per layer, the layers it touches; and the layers the solids of this
    // sync stand on, so that a trigger touching none of them skips them all.
    std::uint32_t layerMeets[32];
    std::uint32_t solidLayers = 0;
    std::uint32_t meetsOf(std::uint32_t layerBit) const {
        return layerBit ? layerMeets[std::countr_zero(layerBit)] : ~std::uint32_t{0};
    }
    // Bodies on a layer outside 0 to 31 have no layer bit and touch everything.
    static bool touch(const Bound& p, const Bound& q) {
        return (p.meets & q.layerBit) != 0 || !q.layerBit || !p.layerBit;
    }

    // ---- moving solids and the contacts that block (solid_contacts.cpp) ----
    // Per layer, the layers whose solids it is pushed clear of; none until told.
    std::uint32_t layerBlocks[32] = {};
    std::uint32_t blocksOf(std::uint32_t bit) const { return bit ? layerBlocks[std::countr_zero(bit)] : 0; }
    void resolveMover(Body& b);
    void placeMoving(std::uint32_t slot);
    void shapeMovingSolids();                   // brings the moving solids' shapes and bounds up to now
    std::vector<std::uint32_t> moverSlotsNow;   // the moving solids placed at this sync, in slot order
    std::vector<std::uint32_t> moverSlotsSeen;  // what movers was grouped from
    std::vector<std::uint32_t> moverSlots;      // grouped by mover
    std::vector<Mover> movers;                  // in the registration order of their first collider
    std::uint32_t moverLayers = 0;              // the layers the moving solids stand on
    std::uint32_t moverLayersSeen = 0;
    bool moversRegrouped = false;
    // At this sync: every moving solid is as it was grouped (its body, its
    // objects up to the root, its layer), so only bodies that join are placed.
    bool moversSteady = false;
    std::vector<std::uint32_t> moverSlotsJoined;  // placed among the movers at a steady sync
    std::vector<std::uint32_t> walk;              // the slots this sync places, in order
    std::vector<std::uint32_t> walkNext;          // those it placed other than among the movers
    // Room for every slot, filled by the walk.
    std::vector<std::uint32_t> solidFill, moverFill;
    void listWalk();
    // What the moving solids were grouped from (their objects up to the
    // root, bodies, colliders) is watched: while StructureWatch's count
    // stays as it was at the last sync, all of it stands as grouped, and no
    // collider, object or body need be read to learn so.
    bool groupingWatched = false;
    std::uint64_t groupingSeen = 0;  // StructureWatch's count at the last sync
    bool groupingUntouched() const {
        return groupingWatched && groupingSeen == StructureWatch::changes() && !moversRegrouped && !movers.empty();
    }
    void watchGrouping();
    bool moversAsGrouped() const;
    void groupMovers();
    void sortBySeq(std::vector<std::uint32_t>& slots) const;
    bool solidPending() const {
        for (std::uint32_t slot : pending)
            if (const Collider* c = bodies[slot].collider; c && !c->isTrigger) return true;
        return false;
    }
    // Pushes the movers clear of the still solids and of each other; when
    // measuring, keeps the deepest overlap left afterwards.
    void solveSolidContacts();
    struct MoverPair {
        std::uint32_t a = 0, b = 0;  // a < b, indexes in movers
        // On the solve's clock: when found with no contact, and with no more
        // than a wedged overlap; 0 until then.
        std::uint32_t clearAt = 0, settledAt = 0;
        bool operator<(const MoverPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    std::vector<MoverPair> moverPairs;
    std::vector<std::uint32_t> stillNearFirst, stillNearCount;
    std::vector<std::uint32_t> stillNearSlots;
    std::vector<std::uint32_t> nearStill;       // indexes in movers of those with still solids near, in a solve
    std::vector<WorldShape> moverShapes;        // by index in moverSlots, for shaped movers
    std::vector<std::uint32_t> moverLayerBits;  // by index in moverSlots, as the last sync read them
    // What a steady sync checks of each grouped collider, in one list.
    struct GroupedSolid {
        const Collider* collider = nullptr;
        const SceneObject* object = nullptr;
        std::uint8_t depth = 0;  // its object's steps up to the root
    };
    std::vector<GroupedSolid> groupedSolids;  // by index in moverSlots
    // Whether the shape's circle reaches the body's, round where the body
    // stands now: no collider of the body lies outside its circle.
    static bool reachesBody(const WorldShape& shape, const Mover& body);
    // A body's tree is rigid: each collider's shape is kept in its root's
    // frame, so a step poses it from the root alone. Kept while the objects
    // between the collider and the root are the same and none has had its
    // local transform set since (its own stamp stays), and the root's scale
    // and the collider's own values stay as they were, bit for bit.
    // A step reads only the frame's first line: where the shape sits, what
    // it was worked out from and whether it still holds; the links up to the
    // root (read once for the colliders one object carries) and a box's turn
    // and size lie in the second.
    struct alignas(64) RootFrame {
        struct Link {
            const SceneObject* object = nullptr;
            std::uint64_t stamp = 0;  // the object's own transform stamp then
        };
        static constexpr std::uint8_t kLinks = 2;  // deeper colliders are worked out afresh each time
        Vec3 offset{};                             // from the root's position, in its turned frame
        float reach = 0;                           // from the root's position to the shape's farthest edge
        float radius = 0;                          // a sphere's; extent.x
        ShapeValues values;
        Vec3 rootScale{};
        std::uint8_t depth = 0;
        bool known = false;
        bool finite = false;
        Link links[kLinks];
        Quat turn{};    // a box's rotation, under the root's
        Vec3 extent{};  // a box's half extents; a sphere's radius in x
        // Whether the collider, the one the known frame was worked out from,
        // still has its values: a sphere's centre and radius, bit for bit
        // (a sphere's values hold nothing else), a box's as ShapeValues has them.
        bool heldBy(const Collider& collider) const {
            if (values.kind != ColliderShape::Sphere) return values.heldBy(collider, values.kind);
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
            return ((bits(sphere.center.x) ^ bits(values.center.x)) | (bits(sphere.center.y) ^ bits(values.center.y)) |
                    (bits(sphere.center.z) ^ bits(values.center.z)) | (bits(sphere.radius) ^ bits(values.extent.x))) ==
                   0;
        }
        // How far the shape reaches from the root, which no turn of the
        // root changes, and whether its numbers are finite; a sphere's
        // radius copied beside them.
        void measure(float bound) {
            radius = extent.x;
            reach = offset.length() + bound;
            finite = std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z) &&
                     std::isfinite(reach) && std::isfinite(turn.x) && std::isfinite(turn.y) && std::isfinite(turn.z) &&
                     std::isfinite(turn.w);
        }
    };
    static_assert(offsetof(RootFrame, finite) < 64, "what a step reads fits one line");
    static_assert(offsetof(RootFrame, reach) == offsetof(RootFrame, offset) + sizeof(Vec3), "read as four floats");
    // The frame's offset and the reach after it, as posing reads them.
    static void offsetLanes(const RootFrame& f, float (&lanes)[4]) {
        std::memcpy(lanes, reinterpret_cast<const unsigned char*>(&f) + offsetof(RootFrame, offset), sizeof lanes);
    }
    std::vector<RootFrame> moverFrames;  // by index in moverSlots
    bool rootFrameHolds(const RootFrame& f, const SceneObject& object, const SceneObject& root) const;
    void workOutRootFrame(RootFrame& f, const Body& b, const SceneObject& root);
    std::vector<std::uint32_t> moverOrder;  // indexes in movers, by the left edges of their widened circles
    std::vector<float> moverLeft;           // by index in movers: that edge; +infinity for one that blocks nothing
    struct SweptCircle {
        float left, x, z, reach;  // left: +infinity for one that blocks nothing
        std::uint32_t layers;
    };
    // What each solve reads and writes of every body, apart from the rest of
    // it: a body with nothing near costs the solve this and its root's position.
    struct MoverStep {
        // Where it stands (x, z), with its reach and layers as in movers;
        // left +infinity when it blocks nothing.
        SweptCircle circle{};
        float y = 0;
        bool live = false;  // its root and body live, its position finite
        // Its root and body as last read through the handles: taken without
        // them while the grouping stands untouched, when neither can have
        // gone, been disabled or queued for destruction.
        SceneObject* root = nullptr;
        const PhysicsBody* body = nullptr;
        Vec3 at() const { return {circle.x, y, circle.z}; }
    };
    std::vector<MoverStep> moverSteps;  // by index in movers
    // Every root and body was live when the handles were last read, since
    // the bodies were grouped.
    bool moverStepsLive = false;
    std::vector<StillLook> moverLooks;        // by index in movers
    std::vector<std::uint32_t> shapedMovers;  // indexes in movers of those shaped in this solve
    // Shapes a body not yet shaped in this solve, its mass and way of moving
    // read for the pushes first.
    void readyMover(std::uint32_t index);
    std::vector<SweptCircle> sweptCircles;  // the blocking movers' widened circles, in moverOrder
    // The pairs are kept from step to step: found by a sweep over circles
    // widened by a leeway, they hold every pair that can meet until one body
    // has moved past its leeway, grown, or begun to block. Each step then
    // only tests the pairs kept, in their order.
    struct KeptCircle {
        float x = 0, z = 0, reach = 0;  // where the body stood, and its reach then
        // How far it may move, squared; below 0 for one that blocked nothing
        // then, which may not move at all. One that grows lets the pairs go
        // when it is shaped.
        float leewaySquared = -1;
    };
    std::vector<KeptCircle> keptCircles;  // by index in movers
    std::vector<MoverPair> keptPairs;     // in order
    bool pairsKept = false;               // keptPairs hold for the bodies as grouped
    // Whether two blocking bodies' circles meet and their layers block, as
    // the sweep along x finds it; a < b.
    bool circlesMeet(std::uint32_t a, std::uint32_t b) const;
    void keepPairs();
    // moverSteps set up; pairsHold: no body has moved past its leeway.
    void findMoverPairs(bool pairsHold);
    void sweepCircles(std::uint32_t blocking);
    // A big crowd's sweep, band by band across z (sweptCircles set up).
    bool sortIntoBands(std::uint32_t blocking);
    void sweepBands();
    std::vector<std::uint32_t> bandOf;       // by place in sweptCircles
    std::vector<std::uint32_t> bandStart;    // where each band's entries begin; one more for the end
    std::vector<std::uint32_t> bandFill;     // while the entries are sorted in
    std::vector<std::uint32_t> bandEntries;  // place in sweptCircles times two, plus one for a guest
    void findStillNear(std::uint32_t index, const StillLook& look, Vec3 at, float reach);
    void lookForStill(StillLook& look, Vec3 at, float reach, std::uint32_t blocks);
    bool stillWithin(std::uint32_t slot, Vec3 at, float reach) const;
    void shapeMover(Mover& m);
    // Poses a plain body whose frames' links hold; false, with its shapes
    // half written, when a collider's values have changed since its frame
    // was worked out.
    bool posePlain(const Mover& m, const TurnLanes& placing);
    static void placeSphere(const RootFrame& f, const TurnLanes& placing, WorldShape& shape);
    bool solveUntouched = false;  // groupingUntouched() as this solve began
    void moveMover(Mover& m, Vec3 by);
    static Vec3 alongHoldingFaces(const Mover& m, Vec3 by);
    // Wedged, a body held by a still solid gives way too, along the face
    // that holds it: one squeezed between two held bodies has no room else.
    bool pushApartMovers(MoverPair& p, bool wedgedShare = false);
    template <bool kPlanar>
    bool pushShapesApart(Mover& a, Mover& b, bool wedgedShare);
    // Whether a pair, or a body and the still solids, have moved since found clear.
    bool unsettled(const MoverPair& p, std::uint32_t since) const {
        return since == 0 || movers[p.a].movedAt > since || movers[p.b].movedAt > since;
    }
    std::uint32_t solveClock = 0;  // counts the tests of a solve
    bool pushClearOfStill(std::uint32_t m);
    // Found clear of the still solids near it, and not moved since.
    static bool clearOfStill(const Mover& m) { return m.stillClearAt != 0 && m.movedAt <= m.stillClearAt; }
    float deepestLeft();
    float overlapLeft(const MoverPair& p) const;
    bool wedged(MoverPair& p);
    bool measuring = false;
    float deepest = 0;  // since it was last taken: penetration over the smaller shape's size

    TouchingPairs touching;
    std::vector<Pair> fresh;  // overlaps new in this pass, to deliver in seq order

    mutable std::vector<std::uint32_t> visited;  // per slot: stamp of the last query that saw it
    mutable std::uint32_t stamp = 0;
    mutable std::vector<std::pair<std::uint64_t, Collider*>> found;
};

}  // namespace platform
