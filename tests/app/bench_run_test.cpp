/*
 * Checks the benchmark at three levels: the arena scaling that makes room for more ships, the run
 * itself, and the command that prints its figures. The scaling tests load a shipped scene from the
 * assets folder and compare the layout before and after. The run tests call the bench in process
 * and read its result struct. The last test starts the real game binary and parses what it prints.
 */
#include "app/bench_run.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "support/game_binary.h"

#include <gtest/gtest.h>

#include "content/arena_loader.h"

namespace {

using platform::Vec3;

// A failed load is recorded with the loader's message and an empty layout is returned. EXPECT is
// used because gtest's ASSERT macros only work in functions that return void.
game::ArenaLayout shipped(const char* scene) {
    auto load = game::loadArenaFile(game::arenaFilePath(BROADSIDE_ASSETS_DIR, scene));
    EXPECT_TRUE(load.layout) << load.error;
    return load.layout.value_or(game::ArenaLayout{});
}

// Forty ships get twice the room of ten: everything on the water is twice
// as far out and twice as wide, the zone twice the size and twice as fast,
// and there is one open-water spawn point per ship, well apart.
TEST(ScaledArena, GivesEachShipTheRoomOfATenShipMatch) {
    // Forty ships are four times ten, so they need four times the area, which is twice the length:
    // hence the factor 2 in the checks below.
    const game::ArenaLayout base = shipped("1");
    const game::ArenaLayout a = game::scaledArena(base, 40);
    EXPECT_FLOAT_EQ(a.startRadial, 2 * base.startRadial);
    EXPECT_FLOAT_EQ(a.minRadial, 2 * base.minRadial);
    EXPECT_FLOAT_EQ(a.speedZone, 2 * base.speedZone);
    ASSERT_EQ(a.islands.size(), base.islands.size());
    for (std::size_t i = 0; i < a.islands.size(); ++i) {
        EXPECT_EQ(a.islands[i].position, base.islands[i].position * 2);
        EXPECT_FLOAT_EQ(a.islands[i].size.x, 2 * base.islands[i].size.x);
        EXPECT_FLOAT_EQ(a.islands[i].size.y, base.islands[i].size.y);  // no taller
    }
    ASSERT_EQ(a.waypoints.size(), base.waypoints.size());
    EXPECT_EQ(a.waypoints.back(), base.waypoints.back() * 2);
    ASSERT_EQ(a.barrels.size(), base.barrels.size());
    EXPECT_EQ(a.barrels.front().position, base.barrels.front().position * 2);

    ASSERT_EQ(a.spawnPoints.size(), 40u);
    // Starts above any distance in the arena, so the first pair measured replaces it.
    float closest = 1e9f;
    for (std::size_t i = 0; i < a.spawnPoints.size(); ++i) {
        const Vec3 p = a.spawnPoints[i];
        EXPECT_LT(p.length(), a.startRadial);
        for (const auto& island : a.islands) EXPECT_GE(game::shoreDistance(p, island), game::kSpawnClearance);
        // Starting at i + 1 measures each pair once and never a point against itself.
        for (std::size_t j = i + 1; j < a.spawnPoints.size(); ++j)
            closest = std::min(closest, platform::distance(p, a.spawnPoints[j]));
    }
    EXPECT_GT(closest, 10);
}

// Ten is the count the shipped arenas are sized for, so the factor is 1, yet the spawn points must
// still number one per ship.
TEST(ScaledArena, TenShipsKeepTheArenaAsItIs) {
    const game::ArenaLayout base = shipped("2");
    const game::ArenaLayout a = game::scaledArena(base, 10);
    EXPECT_FLOAT_EQ(a.startRadial, base.startRadial);
    EXPECT_EQ(a.islands.front().position, base.islands.front().position);
    EXPECT_EQ(a.spawnPoints.size(), 10u);
}

TEST(BenchRun, RunsTheMatchForTheTimeGivenAndCountsIt) {
    game::BenchConfig config;
    config.ships = 12;
    config.seconds = 3;
    const game::BenchResult r = game::runBench(config);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.ships, 12);
    // Time advances in whole frames, so one frame of slack is allowed; 3 s at 60 frames a second
    // gives the 180 below.
    EXPECT_NEAR(r.simSeconds, 3, 1.0 / 60);
    EXPECT_EQ(r.frames, 180u);
    EXPECT_EQ(r.endedBy, "seconds");
    EXPECT_GT(r.wallSeconds, 0);
    // The tolerance is relative because the ratio's size depends on how fast the machine is.
    EXPECT_NEAR(r.simPerWall, r.simSeconds / r.wallSeconds, 1e-6 * r.simPerWall);
    EXPECT_GT(r.peakRssMb, 1);
    EXPECT_GE(r.shellsFired, r.hits);
}

TEST(BenchRun, AnArenaThatCannotBeReadRunsNothing) {
    game::BenchConfig config;
    config.arena = "no-such-arena";
    const game::BenchResult r = game::runBench(config);
    EXPECT_NE(r.error.find("no-such-arena.json: cannot be read"), std::string::npos) << r.error;
    EXPECT_EQ(r.frames, 0u);
}

TEST(BenchCommand, PrintsEveryFigureAsJson) {
    // Standard error is not redirected into the output here, since a stray message would spoil the
    // JSON.
    const testing_game::GameRun run =
        testing_game::runShell(testing_game::gameCommand("bench --ships 12 --seconds 1 --seed 4 --json"));
    const std::string& out = run.out;
    ASSERT_EQ(run.exitCode, 0) << out;
    // With exceptions off, bad JSON gives a discarded value, so the next check fails and shows the
    // output.
    const auto j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << out;
    for (const char* key :
         {"ships", "sim_seconds", "wall_seconds", "sim_per_wall", "frames", "shells_fired", "hits", "peak_rss_mb"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["ships"], 12);
    EXPECT_EQ(j["frames"], 60);
}

}  // namespace
