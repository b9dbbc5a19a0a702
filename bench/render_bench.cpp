// Cost of a rendered frame through the offscreen driver (1280 x 720, with
// the game's 4x multisampling or none), and of its CPU-only parts: gathering the scene and
// the visibility pass. The frame is waited for (glFinish), so with a
// software GL driver the time is all of it.
#if PLATFORM_HAS_WINDOW
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/app/sdl/desktop_runner.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/visibility_system.h"

namespace {

using namespace platform;

// A sea, a camera where the game puts it, `ships` hulls with sails and a
// status bar each, and `shells` cannonballs sharing one mesh, spread over
// the visible sea.
void buildScene(Engine& e, int ships, int shells) {
    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 78, -51.5f});
    cam.setEulerAngles({56.6f, 0, 0});
    cam.add<Camera>().fieldOfView = 40;
    e.createObject("Sun").add<DirectionalLight>();
    SceneObject& sea = e.createObject("Sea");
    auto& water = sea.add<MeshRenderer>();
    water.mesh = share(gridMesh({700, 700}, 140, 140, {0.12f, 0.46f, 0.68f, 1}));
    water.material.water = true;
    for (int i = 0; i < ships; ++i) {
        Mesh m = boxMesh({2, 1.2f, 6}, {0.45f, 0.28f, 0.16f, 1});
        appendMesh(m, clothMesh(3, 3, 0.5f, 4, {1, 1, 1, 1}), Mat4::trs({0, 1, 0}, Quat::identity(), {1, 1, 1}));
        SceneObject& ship = e.createObject("ship");
        ship.setPosition({static_cast<float>(i % 5) * 12 - 24, 0, static_cast<float>(i / 5) * 12 - 6});
        ship.add<MeshRenderer>().mesh = share(std::move(m));  // every hull its own mesh, as fitted ships are
        SceneObject& bar = e.createObject("bar", &ship);
        bar.setLocalPosition({0, 6, 0});
        bar.add<SpriteRenderer>().size = {4, 0.5f};
        auto& name = e.createObject("name", &bar).add<TextMesh>();
        name.text = "Ship " + std::to_string(i);
    }
    const MeshPtr ball = share(icosphereMesh(0.35f, 1, {0.1f, 0.1f, 0.1f, 1}));
    for (int i = 0; i < shells; ++i) {
        SceneObject& s = e.createObject("shell");
        s.setPosition({static_cast<float>(i % 20) * 2.5f - 25, 1.5f, static_cast<float>(i / 20) * 2.5f - 10});
        s.add<MeshRenderer>().mesh = ball;
    }
}

void renderedFrame(benchmark::State& state) {
    Engine engine;
    DesktopRunner runner;
    DesktopConfig config;
    config.offscreen = true;
    config.audio = false;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.samples = static_cast<int>(state.range(2));
    std::string error;
    if (!runner.open(config, error)) {
        state.SkipWithError(("no OpenGL driver: " + error).c_str());
        return;
    }
    runner.attach(engine);
    buildScene(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    runner.run(3);  // uploads and text out of the way
    for (auto _ : state) {
        runner.frame();
        glFinish();
    }
    state.counters["drawCalls"] = runner.timings().world.drawCalls;
    state.counters["triangles"] = static_cast<double>(runner.timings().world.triangles);
    state.counters["gatherMs"] = runner.timings().gatherMs;
}
BENCHMARK(renderedFrame)
    ->ArgNames({"ships", "shells", "samples"})
    ->Args({0, 0, 4})
    ->Args({10, 0, 4})
    ->Args({10, 200, 4})
    ->Args({10, 1000, 4})
    ->Args({10, 200, 0})
    ->Unit(benchmark::kMillisecond);

void gatherOnly(benchmark::State& state) {
    Engine engine;
    buildScene(engine, 10, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(gatherDrawList(engine, 1280, 720));
}
BENCHMARK(gatherOnly)->ArgName("shells")->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void visibilityPass(benchmark::State& state) {
    Engine engine;
    buildScene(engine, 10, static_cast<int>(state.range(0)));
    VisibilitySystem pass(1280, 720);
    for (auto _ : state) pass.update(engine);
}
BENCHMARK(visibilityPass)->ArgName("shells")->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
