#pragma once
// Trigger contacts and ray casts over a uniform grid on the water plane (x, z),
// so the cost stays linear in the number of colliders. All new overlaps of a
// pass are found first and delivered afterwards, so a handler that destroys
// objects cannot corrupt the pass.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace platform {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t layerBit(int layer) { return 1u << layer; }

struct RayHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{};
    float distance = 0;
};

class PhysicsWorld final : public EngineSystem {
public:
    // Registers itself as the engine's physics service and fixed-step system.
    explicit PhysicsWorld(Engine& engine, float cellSize = 8.0f);
    ~PhysicsWorld() override;

    void afterFixedStep(Engine& engine) override;

    // Nearest collider hit within length along direction whose object layer is in
    // mask; triggers are included only when asked.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask = kAllLayers,
                                  bool includeTriggers = false) const;
    // Colliders whose shape overlaps the sphere, in registration order.
    void overlapSphere(Vec3 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out) const;

    std::size_t colliderCount() const;

    // Called by colliders as they are enabled and disabled.
    void add(Collider& collider);
    void remove(Collider& collider);

private:
    struct Impl;
    Engine& engine_;
    Impl* impl_;
};

}  // namespace platform
