// Cost of one frame of the core loop with many objects each carrying a behaviour.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

class Drifter : public platform::Behaviour {
public:
    void onFixedStep() override { object().translateSelf({0, 0, 0.01f}); }
    void onFrame() override { timer_ += engine().deltaTime(); }

private:
    float timer_ = 0;
};

void BM_CoreFrame(benchmark::State& state) {
    platform::Engine engine(7);
    engine.scenes().add("bench", [&](platform::Engine& e) {
        for (int i = 0; i < state.range(0); ++i) e.createObject("obj").add<Drifter>();
    });
    engine.loadSceneNow("bench");
    engine.step(1.0f / 60.0f);
    for (auto _ : state) engine.step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CoreFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
