#include "battle/near_solids.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace game {

using platform::Vec3;

void NearSolids::raycastFanDistances(const World& world, Vec3 origin, std::span<const World::Probe> rays,
                                     std::uint32_t layerMask, std::span<float> distances) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    const std::size_t n = std::min(rays.size(), distances.size());
    float longest = 0;
    for (std::size_t i = 0; i < n; ++i) longest = std::max(longest, rays[i].length);
    float moved = 0;
    // No memo keeps the moving solids.
    if ((layerMask & world.movingSolidLayers()) || !lookAround(world, origin, longest, moved)) {  // the plain way
        for (std::size_t i = 0; i < n; ++i) {
            const std::optional<platform::RayHit> hit =
                world.raycast(origin, rays[i].direction, rays[i].length, layerMask);
            distances[i] = hit ? hit->distance : kNone;
        }
        return;
    }
    // A memo is kept only while no solid is pending, so the listed islands are all there is.
    for (std::size_t i = 0; i < n; ++i) {
        distances[i] = kNone;
        if (!(rays[i].length > 0)) continue;
        // An island farther off than the ray is long cannot be hit by it.
        World::SolidId reachable[kSlots];
        std::size_t reachableCount = 0;
        for (std::uint32_t j = 0; j < count; ++j)
            if (mayReach(j, moved, rays[i].length)) reachable[reachableCount++] = near[j].id;
        if (reachableCount > 0)
            distances[i] = world.distanceToSolids(origin, rays[i].direction, rays[i].length, layerMask,
                                                  std::span<const World::SolidId>(reachable, reachableCount));
    }
}

void NearSolids::keepRooms(float length) {
    roomsFor = length;
    reachRoom2 = roomSquared(reach, length);
    // Below the least bound exactly when below each of them.
    clearRoom2 = reachRoom2;
    for (std::uint32_t i = 0; i < count; ++i) clearRoom2 = std::min(clearRoom2, roomSquared(near[i].gap, length));
}

bool NearSolids::clearOfSolidsAfresh(const World& world, Vec3 origin, float length) {
    const std::uint64_t now = world.solidRevision();
    const Says says = memoSays(origin, length, now);
    if (says != Says::Unsure) return says == Says::Clear;
    gather(world, origin, length + kMargin, now);
    return memoSays(origin, length, now) == Says::Clear;  // a fresh look is never unsure
}

bool NearSolids::lookAround(const World& world, Vec3 origin, float length, float& moved) {
    const std::uint64_t now = world.solidRevision();
    if (revision != 0 && revision == now) {
        moved = distance(origin, from);
        if (moved + length < reach) return true;
    }
    gather(world, origin, length + kMargin, now);
    moved = 0;
    return revision != 0;
}

void NearSolids::gather(const World& world, Vec3 point, float reachNeeded, std::uint64_t now) {
    revision = 0;
    count = 0;
    float beyond = 0;
    const std::optional<std::size_t> listed = world.stillSolidsNear(point, reachNeeded, near, beyond);
    if (!listed || now == 0) return;
    count = static_cast<std::uint32_t>(*listed);
    from = point;
    reach = beyond;
    revision = now;
    roomsFor = std::numeric_limits<float>::quiet_NaN();  // the bounds were for the list that was
}

}  // namespace game
