/*
 * Maps the command-line options onto a benchmark config, runs it and prints the measurements,
 * either as one line of JSON or as one "key: value" line per entry. Both forms come from the same
 * JSON object, so they share keys, order and rounding.
 */
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/bench_run.h"
#include "app/headless_command.h"
#include "platform/core/state_digest.h"

namespace game {
namespace {

// With places 3, 2.34567 becomes 2345.67, rounds to 2346 and returns as 2.346.
double rounded(double v, double places) {
    const double f = std::pow(10.0, places);
    return std::round(v * f) / f;
}

}  // namespace

int runBenchCommand(const Options& o, std::ostream& out, std::ostream& err) {
    BenchConfig config;
    config.ships = o.benchShips;
    // An option not given keeps the default already in BenchConfig.
    config.seconds = o.seconds.value_or(config.seconds);
    config.seed = o.seed.value_or(config.seed);
    config.stateHash = o.stateHash;
    const BenchResult r = runBench(config);
    if (!r.error.empty()) {
        err << "broadside: " << r.error << '\n';
        return 3;
    }
    // The ordered type keeps insertion order; plain nlohmann::json would sort the keys.
    nlohmann::ordered_json j;
    j["ships"] = r.ships;
    j["sim_seconds"] = rounded(r.simSeconds, 3);
    j["wall_seconds"] = rounded(r.wallSeconds, 3);
    j["sim_per_wall"] = rounded(r.simPerWall, 1);
    j["frames"] = r.frames;
    j["shells_fired"] = r.shellsFired;
    j["hits"] = r.hits;
    j["peak_rss_mb"] = rounded(r.peakRssMb, 1);
    j["ended_by"] = r.endedBy;
    if (o.stateHash) j["state_hash"] = platform::hexDigest(r.stateHash);
    if (o.json) {
        out << j.dump() << '\n';
        return 0;
    }
    // dump() keeps JSON quoting, so text shows as ended_by: "match".
    for (const auto& [key, value] : j.items()) out << key << ": " << value.dump() << '\n';
    return 0;
}

}  // namespace game
