#pragma once
// Trigger contacts and ray casts over indexes of the water plane (x, z): the
// triggers sorted along x, the solids in a uniform grid. Nothing is tested
// against every collider, so the cost stays about linear in their number. All new overlaps of a
// pass are found first and delivered afterwards, so a handler that destroys
// objects cannot corrupt the pass.
//
// Contacts: after every fixed step, each pair of colliders on different
// objects, at least one a trigger, that overlaps now but did not at the last
// pass is told once to both objects (lower registration first). A pair is
// skipped if, by its turn, either collider has left the world or either
// object is destroyed or has a destruction pending: a trigger used up by one
// object cannot touch a second one in the same pass. A collider that leaves and
// rejoins counts as new.
//
// Solid contacts: before that pass, after the movement of the step, solid
// colliders on layers set to block each other are pushed apart along the
// contact normal (sphere against sphere, sphere against oriented box). A
// solid under a PhysicsBody moves with that body's whole tree; one under
// none stands still and never gives way. Two bodies share the push by mass;
// still solids get the last word, so nothing is pushed into one. Moving
// solids are kept in a list and a sweep of their own, redone every step, so
// the still solids' grid, revision and every memo of them stand however the
// bodies move. Bodies are taken in the order their first collider joined.
//
// Queries see colliders where they stood at the last sync (every fixed-step
// pass, or syncTransforms()), plus colliders added since, where they stand now.
// Moving solids are tested one by one by the queries whose mask selects
// their layers.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace platform {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// A layer outside 0..31 has no bit: no mask selects it.
constexpr std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

struct RayHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{};
    float distance = 0;
};

class PhysicsWorld final : public EngineSystem {
public:
    // Registers itself as the engine's physics service and fixed-step system.
    // Colliders already enabled in the engine join at once. Create it after the
    // engine and destroy it before.
    explicit PhysicsWorld(Engine& engine, float cellSize = 8.0f);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void afterFixedStep(Engine& engine) override;

    // Takes every collider's current pose for the queries without running a pass.
    void syncTransforms();

    // Whether bodies on the two layers touch: when not, a pair of them is
    // never tested for overlap nor told of one. Queries still see both, by
    // their own masks. Every pair of layers meets until told otherwise; the
    // change holds from the next pass. A layer outside 0 to 31 always meets.
    void setLayersMeet(int a, int b, bool meet);
    bool layersMeet(int a, int b) const;

    // Nearest collider hit within length along direction whose object layer is in
    // mask; triggers are included only when asked. A collider the ray starts
    // inside is not hit. Equal distances go to the earlier registered.
    // Whether solids on the two layers are pushed clear of each other. No
    // layers block until told; triggers never do. A layer outside 0 to 31
    // never blocks.
    void setLayersBlock(int a, int b, bool block);
    bool layersBlock(int a, int b) const;

    // While measuring, each solve ends with a look at what overlaps are
    // left between solids that block, moving ones among them; the deepest,
    // as a share of the smaller shape's size (a sphere's radius, a box's
    // smallest half extent), is kept until taken. It costs a second search.
    void setMeasureOverlaps(bool on);
    float takeDeepestOverlap();

    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask = kAllLayers,
                                  bool includeTriggers = false) const;
    // Several rays from one point, triggers skipped: hits[i] is what
    // raycast(origin, rays[i].direction, rays[i].length, layerMask) gives. One
    // look round the point serves them all, and when nothing solid is in reach
    // of the longest, that is the whole cost.
    struct Probe {
        Vec3 direction;
        float length = 0;
    };
    void raycastFan(Vec3 origin, std::span<const Probe> rays, std::uint32_t layerMask,
                    std::span<std::optional<RayHit>> hits) const;
    // A still solid's id: good while solidRevision() stays as it was.
    using SolidId = std::uint32_t;
    struct SolidGap {
        SolidId id = 0;
        float gap = 0;  // how far the point is from its shape at least
    };
    // Lists in out the still solids within reach of the point, each with its
    // gap rounded down (so that rounding in the exact tests never reaches
    // past it), and sets beyond to the smallest gap of the others (+infinity
    // when none). Gives how many were listed, or nothing when no list can
    // stand for the solids: more lie within reach than out holds, the point
    // is not finite, the solids are too many to list this way or solid
    // colliders are pending (solidRevision() is 0). Moving solids are never
    // listed.
    std::optional<std::size_t> stillSolidsNear(Vec3 point, float reach, std::span<SolidGap> out, float& beyond) const;
    // How far the ray runs before it enters one of the still solids named
    // whose layer is in the mask, or +infinity when it enters none within
    // length: what raycast would give when those are all the solids in its
    // way and none is pending. Ids from another revision name nothing sure.
    float distanceToSolids(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask,
                           std::span<const SolidId> ids) const;
    // The layers moving solids stood on at the last sync: no list of still
    // solids speaks for them.
    std::uint32_t movingSolidLayers() const { return movingLayers_; }
    // Counts changes to the solids between syncs; 0 while solid colliders
    // added since the last sync are pending, which no memo may outlast.
    // Triggers joining meanwhile, which rays that skip triggers never meet,
    // leave it as it is. A collider's trigger flag is read
    // the first time this is asked after it joins, and again at the sync.
    std::uint64_t solidRevision() const {
        if (revisionNow_ == kUnsettled) settleRevision();
        return revisionNow_;
    }
    // Replaces out with the colliders (triggers too) whose shape overlaps the
    // sphere, in registration order.
    void overlapSphere(Vec3 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out) const;

    std::size_t colliderCount() const;

    // Called by colliders as they are enabled and disabled.
    void add(Collider& collider);
    void remove(Collider& collider);

private:
    static constexpr std::uint64_t kUnsettled = ~std::uint64_t{0};
    void settleRevision() const;
    void noteRevision();
    struct Impl;
    Engine& engine_;
    Impl* impl_;
    // What solidRevision() says, kept as it changes; kUnsettled while
    // colliders joined since the sync have not been looked at.
    mutable std::uint64_t revisionNow_ = 0;
    std::uint32_t movingLayers_ = 0;  // the layers moving solids stood on at the last sync
};

}  // namespace platform
