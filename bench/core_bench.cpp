// Cost of one frame of the core loop with many objects each carrying a
// behaviour, at the headless frame time of 1/60 s (a fixed step in five
// frames out of six, as in a real run). "Time" is the cost of one frame;
// 1,000 objects should stay well under 0.2 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

class Drifter : public Behaviour {
public:
    void onFixedStep() override { object().translateSelf({0, 0, 0.01f}); }
    void onFrame() override { timer_ += engine().deltaTime(); }
    float timer() const { return timer_; }

private:
    float timer_ = 0;
};

// Builds a scene of count drifting objects and runs it past its first frame,
// so every behaviour has started and the loop is in its steady state.
void buildScene(Engine& engine, int count) {
    engine.scenes().add("bench", [count](Engine& e) {
        for (int i = 0; i < count; ++i) e.createObject("obj").add<Drifter>();
    });
    engine.loadSceneNow("bench");
    for (int i = 0; i < 6; ++i) engine.step(kFrame);
}

void reportFrames(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["objects"] = static_cast<double>(state.range(0));
#ifndef NDEBUG
    state.SetLabel("debug build: figures are not meaningful");
#endif
}

void BM_CoreFrame(benchmark::State& state) {
    Engine engine(7);
    buildScene(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) engine.step(kFrame);
    benchmark::DoNotOptimize(engine.find("obj")->get<Drifter>()->timer());
    reportFrames(state);
}
BENCHMARK(BM_CoreFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame while shells come and go: one object in a hundred is
// destroyed and one created every frame, so the end-of-frame sweep has work.
void BM_CoreFrameWithChurn(benchmark::State& state) {
    Engine engine(7);
    const int count = static_cast<int>(state.range(0));
    buildScene(engine, count);
    std::vector<ObjectRef> pool;
    for (const auto& o : engine.activeScene().objects()) pool.emplace_back(o.get());
    const std::size_t perFrame = std::max<std::size_t>(1, pool.size() / 100);
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < perFrame; ++i, next = (next + 1) % pool.size()) {
            if (SceneObject* o = pool[next].get()) engine.destroy(*o);
            SceneObject& fresh = engine.createObject("obj");
            fresh.add<Drifter>();
            pool[next] = &fresh;
        }
        engine.step(kFrame);
    }
    reportFrames(state);
}
BENCHMARK(BM_CoreFrameWithChurn)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
