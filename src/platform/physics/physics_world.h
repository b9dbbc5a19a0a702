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
// object is destroyed or has a destruction pending: a shell consumed by one
// ship cannot hit a second one in the same pass. A collider that leaves and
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
    // The solids near a point where one last looked: every solid within
    // `reach` of `from` is listed, while the solids were at `revision`, each
    // with how far from `from` it was at least.
    struct NearSolids {
        static constexpr std::uint32_t kSlots = 8;
        static constexpr float kMargin = 3;  // how far past what it needs a look reaches
        static constexpr float kStale = 1.0f;  // moved this far (measured best), a cautious answer is looked at afresh
        Vec3 from{};
        float reach = 0;
        std::uint64_t revision = 0;  // 0: nothing kept
        std::uint32_t count = 0;
        std::uint32_t slots[kSlots] = {};
        float gaps[kSlots] = {};
        // Whether listed solid i may lie within `length` of a point `moved`
        // away from `from`.
        bool mayReach(std::uint32_t i, float moved, float length) const { return !(moved + length < gaps[i]); }
    };
    // The same fan, for a caller that casts one from a slowly moving point
    // every frame, keeps memo between casts and needs only how far each ray
    // runs: distances[i] is the distance of what raycast would hit, or
    // +infinity when it hits nothing. Near islands only the solids listed
    // are tested, and in open water none, until the point has moved too far
    // or a solid has changed. A mask that selects the moving solids' layers
    // gets plain casts.
    void raycastFanDistances(Vec3 origin, std::span<const Probe> rays, std::uint32_t layerMask,
                             std::span<float> distances, NearSolids& memo) const;
    // True when, by the memo (brought up to date first), no solid on the
    // mask's layers lies within length of the point: every ray up to that
    // long from it, skipping triggers, hits nothing. False when one may; also
    // whenever the mask selects a layer moving solids stand on, which no memo
    // keeps. A bot in open water asks before it works out its rays at all.
    // Every bot asks every frame, and mostly the memo answers at once.
    // Near an island the memo's answer grows cautious as the point moves
    // off from where it looked; a fresh look from here then settles it,
    // which costs far less than the rays a "maybe" would send.
    bool clearOfSolids(Vec3 origin, float length, std::uint32_t layerMask, NearSolids& memo) const {
        if (layerMask & movingLayers_) return false;
        const MemoSays says = memoSays(origin, length, memo, revisionNow_);
        if (says != MemoSays::Unsure) return says == MemoSays::Clear;
        return clearOfSolidsAfresh(origin, length, memo);
    }
    // Counts changes to the solids between syncs; 0 while solid colliders
    // added since the last sync are pending, which no memo may outlast.
    // Shells fired meanwhile are triggers, which rays that skip triggers
    // never meet: they leave it as it is. A collider's trigger flag is read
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
    // Brings the memo up to date for rays up to length from the point; false
    // when it cannot be kept (crowded, or solid colliders pending).
    // `moved` is how far the point lies from where the memo was made.
    bool lookAround(Vec3 origin, float length, NearSolids& memo, float& moved) const;
    enum class MemoSays { Clear, Blocked, Unsure };
    // What the memo alone can tell of rays up to length from the point, the
    // solids being at `revision`.
    // Squares are compared, not distances: every bot asks every frame and
    // would wait on the square root. The gaps are rounded down far more
    // than the squares round, so an answer of clear stays sound.
    static MemoSays memoSays(Vec3 origin, float length, const NearSolids& memo, std::uint64_t revision) {
        if (memo.revision == 0 || memo.revision != revision) return MemoSays::Unsure;
        const float moved2 = (origin - memo.from).lengthSquared();
        auto within = [moved2, length](float gap) {  // moved + length < gap
            const float room = gap - length;
            return room > 0 && moved2 < room * room;
        };
        if (!within(memo.reach)) return MemoSays::Unsure;
        bool maybe = false;
        for (std::uint32_t i = 0; i < memo.count; ++i) maybe = maybe || !within(memo.gaps[i]);
        if (!maybe) return MemoSays::Clear;
        return moved2 < NearSolids::kStale * NearSolids::kStale ? MemoSays::Blocked : MemoSays::Unsure;
    }
    static constexpr std::uint64_t kUnsettled = ~std::uint64_t{0};
    void settleRevision() const;
    bool clearOfSolidsAfresh(Vec3 origin, float length, NearSolids& memo) const;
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
