// Cost of checking a large arena file: N small round islands on a grid and
// N waypoints between them, every waypoint checked against the islands for
// open water. The check must grow about linearly with N, not with N x N.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "content/arena_loader.h"

namespace {

std::string largeArena(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double spacing = 10, half = side * spacing / 2;
    std::string islands, waypoints;
    for (int i = 0; i < count; ++i) {
        const double x = (i % side) * spacing - half, z = (i / side) * spacing - half;
        if (i) islands += ",", waypoints += ",";
        islands +=
            "{\"shape\":\"round\",\"position\":[" + std::to_string(x) + "," + std::to_string(z) + "],\"size\":[4,2,4]}";
        waypoints += "[" + std::to_string(x + 5) + "," + std::to_string(z + 5) + "]";
    }
    return "{\"theme\":\"ice\",\"zone\":{\"startRadial\":" + std::to_string(half * 2) +
           ",\"minRadial\":10,\"speedZone\":0.5},\"islands\":[" + islands + "],\"spawnPoints\":[[" +
           std::to_string(5 - half) + "," + std::to_string(5 - half) + "]],\"waypoints\":[" + waypoints +
           "],\"barrels\":[]}";
}

void BM_CheckLargeArena(benchmark::State& state) {
    const std::string text = largeArena(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const game::ArenaLoad load = game::parseArena(text, "large.json");
        if (!load.layout) state.SkipWithError(load.error.c_str());
        benchmark::DoNotOptimize(load.layout);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckLargeArena)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
