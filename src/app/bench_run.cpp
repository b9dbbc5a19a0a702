/*
 * Runs one timed match in an arena resized for the requested number of ships. runBench loads the
 * base layout, scaledArena enlarges or shrinks it and has spreadSpawns place the ships, and the
 * result is registered as a scene that an autopilot plays in fixed frames. The loop ends at the
 * first finished match or at the simulated time limit, and the counts are then read from the
 * session's reporter.
 */
#include "app/bench_run.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/state_hash.h"
#include "content/arena_loader.h"
#include "content/arena_scene.h"
#include "platform/device/process_stats.h"
#include "platform/store/memory_store.h"

namespace game {
namespace {

using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGoldenAngle = 137.50776f;  // degrees: spreads a spiral of points evenly
constexpr int kPlaceTries = 60;

bool onOpenWater(const ArenaLayout& a, Vec3 p) {
    return std::all_of(a.islands.begin(), a.islands.end(),
                       [p](const IslandPlacement& i) { return shoreDistance(p, i) >= kSpawnClearance; });
}

// `count` points evenly over a disc (a sunflower spiral). A point that
// falls on or by an island, or too near one placed before, is turned a
// little either way along its circle until it is clear.
std::vector<Vec3> spreadSpawns(const ArenaLayout& a, int count, float radius) {
    // Half the side of a square holding one point's share of the disc: radius 100 and 10 points
    // give about 28.
    const float spacing = 0.5f * radius * std::sqrt(platform::kPi / static_cast<float>(count));
    auto clear = [&](Vec3 p, const std::vector<Vec3>& placed) {
        return onOpenWater(a, p) &&
               std::all_of(placed.begin(), placed.end(), [&](Vec3 q) { return platform::distance(p, q) >= spacing; });
    };
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The square root gives each point an equal share of area; without it points would crowd
        // the centre. For 10 points and radius 100, the first lies at about 22 and the last at
        // about 97.
        const float r = radius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const float angle = static_cast<float>(i) * kGoldenAngle;
        Vec3 chosen{}, fallback{};
        bool found = false, wet = false;
        for (int t = 0; t < kPlaceTries && !found; ++t) {
            // Turns run 0, +6, -6, +12, -12 and so on up to +180 degrees, so the 60 tries cover
            // the whole circle in 6-degree steps, nearest first.
            const float turn = static_cast<float>((t + 1) / 2) * (t % 2 == 1 ? 6.0f : -6.0f);
            const float rad = (angle + turn) / platform::kDegPerRad;
            const Vec3 p{r * std::sin(rad), 0, r * std::cos(rad)};
            // The first try on open water is kept in case none also meets the spacing; such a
            // point may lie closer to its neighbours.
            if (!wet && onOpenWater(a, p)) wet = true, fallback = p;
            if (clear(p, out)) found = true, chosen = p;
        }
        out.push_back(found ? chosen : fallback);
    }
    return out;
}

}  // namespace

ArenaLayout scaledArena(const ArenaLayout& base, int ships) {
    // Area grows with the square of length, so 40 ships give s = 2 and four times the water.
    const float s = std::sqrt(static_cast<float>(ships) / 10.0f);
    ArenaLayout a = base;
    a.startRadial *= s;
    a.minRadial *= s;
    a.speedZone *= s;
    for (IslandPlacement& i : a.islands) {
        i.position = i.position * s;
        // Only the footprint is scaled; size.y stays as it was.
        i.size.x *= s;
        i.size.z *= s;
    }
    for (Vec3& w : a.waypoints) w = w * s;
    for (BarrelPlacement& b : a.barrels) b.position = b.position * s;
    float spawnRadius = 0;
    for (Vec3 p : base.spawnPoints) spawnRadius = std::max(spawnRadius, p.length());
    // Needs the islands of `a` already scaled, since the points are tested against them. The
    // radius comes from the unscaled base, so it is multiplied by s here.
    a.spawnPoints = spreadSpawns(a, ships, spawnRadius * s);
    a.tutorialEnemy.reset();
    return a;
}

BenchResult runBench(const BenchConfig& config) {
    BenchResult result;
    const ArenaLoad load = loadArenaFile(arenaFilePath(gameAssetsFolder(), config.arena));
    if (!load.layout) {
        result.error = load.error;
        return result;
    }
    const ArenaLayout layout = scaledArena(*load.layout, config.ships);

    platform::MemoryStore store;
    GameSession session(config.seed, store);
    // The scene builder holds `layout` by reference, so `layout` must outlive the session. The
    // scene has to be added before start, which refuses an unknown name.
    session.engine().scenes().add("bench", [&layout](platform::Engine& e) { buildArenaScene(e, layout); });
    // A practised player, so the match runs its course rather than ending
    // with a beginner's early sinking.
    Autopilot::Style style;
    style.skill = 1;
    Autopilot pilot(session.engine(), session.input(), config.seed, style);

    // Taken before start, so building the scene counts towards the wall time.
    const double wallStart = platform::wallSeconds();
    session.start("bench");
    const auto& finished = session.reporter().finished();
    // The small margin keeps rounding in the summed frame times from adding one more frame at the
    // limit.
    while (finished.empty() && session.engine().preciseTime() < config.seconds - 1e-9) {
        session.step(kFrame);
        ++result.frames;
    }
    result.wallSeconds = platform::wallSeconds() - wallStart;

    // When time runs out first, the counts are those of the match still in progress.
    const MatchResult& counts = finished.empty() ? session.reporter().current() : finished.front();
    result.ships = config.ships;
    result.simSeconds = session.engine().preciseTime();
    result.simPerWall = result.wallSeconds > 0 ? result.simSeconds / result.wallSeconds : 0;
    result.shellsFired = counts.shellsFired;
    result.hits = counts.hits;
    result.peakRssMb = platform::peakResidentMegabytes();
    result.endedBy = finished.empty() ? "seconds" : "match";
    if (config.stateHash) result.stateHash = simulationStateHash(session.engine());
    return result;
}

}  // namespace game
