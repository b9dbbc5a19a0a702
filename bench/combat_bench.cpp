// Per-frame cost of the cannon batteries and of shells in flight, apart from
// the rest of a match: N ships built from the real ship template, fitted
// with four main cannons, a chain-shot cannon and a mine dropper (the rest
// of the battery leaves on the first frame), either idle or each aiming at
// its neighbour; and N shells flying, each replaced as it splashes. "Time"
// is one frame at 1/60 s; at 1,000 ships or shells it should stay a small
// share of the 0.28 ms a frame may cost for 60 simulated seconds a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/bullet.h"
#include "battle/cannons.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "content/battle_templates.h"
#include "content/scene_catalog.h"
#include "content/shell_catalog.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

void label(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
#ifndef NDEBUG
    state.SetLabel("debug build: figures are not meaningful");
#endif
}

// Ships on a grid, their controllers switched off so that only the
// batteries run; with aim, each battery targets the next ship.
void buildFleet(Engine& engine, int count, bool aim) {
    game::registerContent(engine);
    engine.scenes().add("fleet", [count, aim](Engine& e) {
        // Status bars look for the main camera until they find one.
        SceneObject& camera = e.createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.add<Camera>();
        auto& dm = e.createObject("GameManager").add<game::GameManager>();
        for (const char* name : game::kEffectTemplates) dm.Effects.push_back(e.templates().get(name));
        std::vector<game::Controll*> ships;
        for (int i = 0; i < count; ++i) {
            const Vec3 at{static_cast<float>(i % 40) * 12, 0, static_cast<float>(i / 40) * 12};
            SceneObject& o = e.instantiate(e.templates().get(game::kShipTemplate), at);
            auto& c = *o.get<game::Controll>();
            c.setEnabled(false);
            c.cannons = 4;
            c.cnippel = c.backMine = true;
            c.cnippelCount = c.backMineCount = 1;
            ships.push_back(&c);
        }
        if (!aim) return;
        for (int i = 0; i < count; ++i)
            ships[i]->Cannons->get<game::Cannons>()->SetTargetCannons(&ships[(i + 1) % count]->object());
    });
    engine.loadSceneNow("fleet");
    for (int i = 0; i < 3; ++i) engine.step(kFrame);
}

void BM_BatteriesIdle(benchmark::State& state) {
    Engine engine(3);
    buildFleet(engine, static_cast<int>(state.range(0)), false);
    for (auto _ : state) engine.step(kFrame);
    label(state);
}
BENCHMARK(BM_BatteriesIdle)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BatteriesAiming(benchmark::State& state) {
    Engine engine(3);
    buildFleet(engine, static_cast<int>(state.range(0)), true);
    for (auto _ : state) engine.step(kFrame);
    label(state);
}
BENCHMARK(BM_BatteriesAiming)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Shells at the fresh player's speed and range, fanned out from the origin;
// a splashed shell is replaced at once, so the count stays put.
void BM_ShellsInFlight(benchmark::State& state) {
    Engine engine(3);
    game::registerContent(engine);
    const int count = static_cast<int>(state.range(0));
    engine.scenes().add("sea", [](Engine&) {});
    engine.loadSceneNow("sea");
    const Template ball = engine.templates().get(game::kCannonballTemplate);
    std::vector<ObjectRef> shells(static_cast<std::size_t>(count));
    auto fire = [&](std::size_t i) {
        SceneObject& s = engine.instantiate(ball, Vec3{0, 1.7f, 0}, Quat::yaw(static_cast<float>(i) * 0.36f));
        auto* b = s.get<game::Bullet>();
        b->speed = 2.65f;
        b->bulletGravity = 12.0f / 20;
        shells[i] = &s;
    };
    for (std::size_t i = 0; i < shells.size(); ++i) fire(i);
    for (auto _ : state) {
        engine.step(kFrame);
        for (std::size_t i = 0; i < shells.size(); ++i)
            if (!shells[i]) fire(i);
    }
    label(state);
}
BENCHMARK(BM_ShellsInFlight)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
