// Cost of the physics pass and of ray casts as colliders grow. The sea grows
// with the count so the crowding stays the same: with a linear broad phase
// the time per collider ("per_collider") stays flat from 100 to 10,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace platform;

constexpr float kAreaPerCollider = 100;  // square metres of sea per collider

// A mix like a crowded match: ships with trigger volumes and solid hulls,
// shells in flight, a few islands.
struct Sea {
    Engine engine{3};
    PhysicsWorld world{engine};
    std::vector<SceneObject*> movers;
    std::vector<SceneObject*> ships;
    std::vector<Vec3> velocity;
    float half = 0;

    // solidIslands: the mix of a match, where islands are the only solid
    // bodies and a ship is a single trigger volume.
    explicit Sea(int count, bool solidIslands = false) {
        half = std::sqrt(count * kAreaPerCollider) * 0.5f;
        Random& rng = engine.random();
        for (int i = 0; i < count; ++i) {
            SceneObject& o = engine.createObject("o");
            o.setPosition({rng.range(-half, half), 0, rng.range(-half, half)});
            const float kind = rng.value();
            if (kind < 0.05f) {  // island
                auto& c = o.add<BoxCollider>();
                c.size = {rng.range(4, 14), 3, rng.range(4, 14)};
                c.isTrigger = !solidIslands;
                o.setEulerAngles({0, rng.range(0, 360), 0});
                continue;
            }
            if (kind < 0.30f) {  // ship: trigger volume on the root, solid hull on a child
                o.add<SphereCollider>().isTrigger = true;
                o.get<SphereCollider>()->radius = 3;
                if (!solidIslands) engine.createObject("hull", &o).add<SphereCollider>().radius = 2;
                ships.push_back(&o);
                velocity.push_back({rng.range(-1, 1) * 0.1f, 0, rng.range(-1, 1) * 0.1f});
            } else {  // shell
                auto& c = o.add<SphereCollider>();
                c.radius = 0.3f;
                c.isTrigger = true;
                velocity.push_back({rng.range(-1, 1) * 0.4f, 0, rng.range(-1, 1) * 0.4f});
            }
            movers.push_back(&o);
        }
    }

    // Moves everything a step, bouncing off the edge of the sea.
    void drift() {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->position() + velocity[i];
            if (std::fabs(p.x) > half) velocity[i].x = -velocity[i].x;
            if (std::fabs(p.z) > half) velocity[i].z = -velocity[i].z;
            movers[i]->setPosition(p);
        }
    }
};

// The second argument 1 gives the match's mix of solid islands and trigger ships.
void BM_PhysicsPass(benchmark::State& state) {
    Sea sea(static_cast<int>(state.range(0)), state.range(1) != 0);
    sea.world.afterFixedStep(sea.engine);
    for (auto _ : state) {
        sea.drift();
        sea.world.afterFixedStep(sea.engine);
    }
    state.counters["colliders"] = static_cast<double>(sea.world.colliderCount());
    state.counters["per_collider"] =
        benchmark::Counter(static_cast<double>(sea.world.colliderCount()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsPass)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"colliders", "match"})
    ->Unit(benchmark::kMicrosecond);

// Every ship's three-ray obstacle probe (9, 5 and 5 units, all layers but 8);
// the second argument 1 gives the match's mix of solids and triggers.
void BM_ObstacleProbe(benchmark::State& state) {
    Sea sea(static_cast<int>(state.range(0)), state.range(1) != 0);
    sea.world.afterFixedStep(sea.engine);
    const std::uint32_t mask = kAllLayers & ~layerBit(8);
    std::size_t rays = 0, hits = 0;
    for (auto _ : state) {
        for (SceneObject* ship : sea.ships) {
            const Vec3 at = ship->position();
            const Vec3 f = ship->forward(), r = ship->right();
            hits += sea.world.raycast(at, f, 9, mask).has_value();
            hits += sea.world.raycast(at, f - r * 0.7f, 5, mask).has_value();
            hits += sea.world.raycast(at, f + r * 0.7f, 5, mask).has_value();
            rays += 3;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObstacleProbe)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"colliders", "match"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
