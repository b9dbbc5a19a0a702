#pragma once
// What a bot's probes keep between frames: the islands round the ship where
// it last looked. Every bot probes every frame from a point that moves a
// little each time, and islands stay put, so one look serves many frames;
// in open water the look finds none and the probes cost next to nothing.
#include <cstdint>
#include <limits>
#include <span>

#include "platform/physics/physics_world.h"

namespace game {

// Every island within `reach` of `from` is listed, while the islands were at
// `revision`, each with how far from `from` it was at least.
struct NearSolids {
    using World = platform::PhysicsWorld;
    static constexpr std::uint32_t kSlots = 8;
    static constexpr float kMargin = 3;    // how far past what it needs a look reaches
    static constexpr float kStale = 1.0f;  // moved this far (measured best), a cautious answer is looked at afresh
    // What the memo's every answer reads comes first, the list last: a bot
    // in open water asks every frame and never reads it.
    platform::Vec3 from{};
    // The ray length reachRoom2 and clearRoom2 were worked out for; no length equals it while they are not.
    float roomsFor = std::numeric_limits<float>::quiet_NaN();
    std::uint64_t revision = 0;  // 0: nothing kept
    // Rays up to roomsFor long from a point nearer `from` than the root of
    // clearRoom2 stay within the reach and meet no listed island; nearer
    // than the root of reachRoom2, they stay within the reach.
    float clearRoom2 = 0, reachRoom2 = 0;
    float reach = 0;
    std::uint32_t count = 0;
    World::SolidGap near[kSlots] = {};

    // Whether listed island i may lie within `length` of a point `moved`
    // away from `from`.
    bool mayReach(std::uint32_t i, float moved, float length) const { return !(moved + length < near[i].gap); }

    // True when, by the memo (brought up to date first), no solid on the
    // mask's layers lies within length of the point: every ray up to that
    // long from it, skipping triggers, hits nothing. False when one may; also
    // whenever the mask selects a layer moving solids (hulls) stand on, which
    // no memo keeps. A bot in open water asks before it works out its rays
    // at all. Every bot asks every frame, and mostly the memo answers at
    // once. Near an island the memo's answer grows cautious as the point
    // moves off from where it looked; a fresh look from here then settles
    // it, which costs far less than the rays a "maybe" would send.
    bool clearOfSolids(const World& world, platform::Vec3 origin, float length, std::uint32_t layerMask) {
        if (layerMask & world.movingSolidLayers()) return false;
        const std::uint64_t now = world.solidRevision();
        // The memo's answer for the length last asked takes a comparison or two.
        if (revision != 0 && revision == now && length == roomsFor) {
            const float moved2 = (origin - from).lengthSquared();
            if (moved2 < clearRoom2) return true;
            if (moved2 < reachRoom2 && moved2 < kStale * kStale) return false;
        }
        return clearOfSolidsAfresh(world, origin, length);
    }
    // A fan of rays from one point, triggers skipped: distances[i] is the
    // distance of what world.raycast(origin, rays[i].direction,
    // rays[i].length, layerMask) would hit, or +infinity when it hits
    // nothing. Near islands only those listed are tested, and in open water
    // none, until the point has moved too far or an island has changed. A
    // mask that selects the moving solids' layers gets plain casts.
    void raycastFanDistances(const World& world, platform::Vec3 origin, std::span<const World::Probe> rays,
                             std::uint32_t layerMask, std::span<float> distances);

private:
    enum class Says { Clear, Blocked, Unsure };
    // What the memo alone can tell of rays up to length from the point, the
    // solids being at `now`. Squares are compared, not distances: every bot
    // asks every frame and would wait on the square root. The gaps are
    // rounded down far more than the squares round, so an answer of clear
    // stays sound. A ray of length from a point moved by the root of moved2
    // stays short of a gap when gap - length > 0 and moved2 < (gap - length)^2;
    // kept for the length last asked, these bounds take one comparison each.
    Says memoSays(platform::Vec3 origin, float length, std::uint64_t now) {
        if (revision == 0 || revision != now) return Says::Unsure;
        if (!(length == roomsFor)) keepRooms(length);
        const float moved2 = (origin - from).lengthSquared();
        if (!(moved2 < reachRoom2)) return Says::Unsure;
        if (moved2 < clearRoom2) return Says::Clear;  // within the reach, clear of every island
        return moved2 < kStale * kStale ? Says::Blocked : Says::Unsure;
    }
    // The square of the room a ray of length leaves before a gap, 0 when it
    // leaves none: no square distance is below 0.
    static float roomSquared(float gap, float length) {
        const float room = gap - length;
        return room > 0 ? room * room : 0.0f;
    }
    void keepRooms(float length);
    bool clearOfSolidsAfresh(const World& world, platform::Vec3 origin, float length);
    // Brings the memo up to date for rays up to length from the point; false
    // when it cannot be kept (crowded, or solid colliders pending). `moved`
    // is how far the point lies from where the memo was made.
    bool lookAround(const World& world, platform::Vec3 origin, float length, float& moved);
    // Lists the islands within reach of the point; the reach then grows to
    // the nearest of the others, so that in open water the list is empty and
    // good until the point has all but reached an island.
    void gather(const World& world, platform::Vec3 point, float reachNeeded, std::uint64_t now);
};

}  // namespace game
