// Whole arena matches with their real behaviours and the player's ship on
// the autopilot, in arenas scaled to the crowd (see app/bench_run.h): how
// many simulated seconds one wall-clock second buys at 10, 100 and 1,000
// ships. "sim_per_wall" is the figure; the run starts from the spawn, so
// the set-up of every ship is part of the cost.
#include <benchmark/benchmark.h>

#include "app/bench_run.h"

namespace {

void BM_ArenaMatch(benchmark::State& state) {
    game::BenchConfig config;
    config.ships = static_cast<int>(state.range(0));
    config.seconds = static_cast<double>(state.range(1));
    game::BenchResult r;
    for (auto _ : state) {
        r = game::runBench(config);
        if (!r.error.empty()) state.SkipWithError(r.error.c_str());
    }
    state.counters["ships"] = r.ships;
    state.counters["sim_per_wall"] = r.simPerWall;
    state.counters["sim_seconds"] = r.simSeconds;
    state.counters["peak_rss_mb"] = r.peakRssMb;
#ifndef NDEBUG
    state.SetLabel("debug build: figures are not meaningful");
#endif
}
BENCHMARK(BM_ArenaMatch)->Args({10, 120})->Args({100, 60})->Args({1000, 20})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
