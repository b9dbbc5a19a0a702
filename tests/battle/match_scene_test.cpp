// Arena "1" played headless, with nobody at the controls: the zone and the
// ships' own rules decide the match.
#include <cstdint>
#include <functional>
#include <string>

#include "battle_fixture.h"
#include "content/arena_loader.h"

namespace battle_test {
namespace {

// Bounds the loop, so a match that never ends fails the test instead of hanging it.
constexpr int kFrameCap = 60 * 600;  // ten simulated minutes

struct ArenaRun {
    bool reachedResults = false;
    int frames = 0;
    game::MatchResult result;
    int storedPlace = 0, storedKills = 0, levelCount = 0;
    std::size_t shipsAfterSetUp = 0;
    std::size_t stateAtTenSeconds = 0;  // names and positions of every ship
};

// Folds each ship's name, x, z and heading into one number. The mixing depends on order, so the
// same ships listed in another order give another value, as does the smallest difference in a
// float. Height is left out.
std::size_t shipState(const Engine& engine) {
    std::size_t h = 0;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (const SceneObject* ship : engine.findAllWithTag("Player")) {
        mix(std::hash<std::string>{}(ship->name()));
        const Vec3 p = ship->position();
        for (float f : {p.x, p.z, ship->eulerAngles().y}) mix(std::hash<float>{}(f));
    }
    return h;
}

// Builds a fresh world for each call, so two runs share only the seed. If the scene fails to load,
// the defaults come back and reachedResults stays false.
ArenaRun playArena(std::uint64_t seed) {
    BattleWorld world(seed);
    ArenaRun run;
    if (!world.engine.loadSceneNow("1")) return run;
    for (; run.frames < kFrameCap && world.engine.sceneName() == "1"; ++run.frames) {
        world.engine.step(kFrame);
        // The counter rises after the body, so a value of 1 here means two steps have been run.
        if (run.frames == 1) run.shipsAfterSetUp = world.engine.findAllWithTag("Player").size();
        // Stays 0 if the match ends before this frame, as no snapshot is then taken.
        if (run.frames == 600) run.stateAtTenSeconds = shipState(world.engine);
    }
    // False when the loop stopped at the frame cap, since the scene is then still the arena.
    run.reachedResults = world.engine.sceneName() == "Reward";
    if (!world.reporter.finished().empty()) run.result = world.reporter.finished().front();
    run.storedPlace = world.store.getInt(game::keys::place);
    run.storedKills = world.store.getInt(game::keys::kills);
    run.levelCount = world.store.getInt(game::keys::level_count);
    return run;
}

TEST(ArenaMatch, EndsWithTheResultWrittenAndTheResultsScreenRequested) {
    const auto arena = game::loadArenaFile(game::arenaFilePath(BROADSIDE_ASSETS_DIR, "1"));
    ASSERT_TRUE(arena.layout) << arena.error;
    const std::size_t spawnPoints = arena.layout->spawnPoints.size();
    const ArenaRun run = playArena(7);
    ASSERT_TRUE(run.reachedResults) << "still in the match after " << run.frames << " frames";
    EXPECT_EQ(run.shipsAfterSetUp, spawnPoints) << "one ship per spawn point";
    EXPECT_EQ(run.result.scene, "1");
    EXPECT_EQ(run.result.arena, "ice");
    EXPECT_EQ(run.levelCount, 1);
    EXPECT_GE(run.result.place, 1);
    EXPECT_LE(run.result.place, static_cast<int>(spawnPoints));
    EXPECT_EQ(run.storedPlace, run.result.place);
    EXPECT_EQ(run.storedKills, run.result.kills);
    // First place alone counts as a win; any other place must be reported as a loss.
    EXPECT_EQ(run.result.result, run.result.place == 1 ? "win" : "lose");
    // The results follow about 2.5 s after the result is written.
    const double afterResult = run.frames * static_cast<double>(kFrame) - run.result.seconds;
    EXPECT_NEAR(afterResult, 2.5, 0.1);
    // 2.5 seconds at 60 frames a second is 150 frames. The seconds above may be off by 0.1, but
    // this count must match exactly.
    EXPECT_EQ(run.result.frames + 150u, static_cast<unsigned long long>(run.frames));
}

TEST(ArenaMatch, TheSameSeedPlaysTheSameMatch) {
    const ArenaRun a = playArena(11);
    const ArenaRun b = playArena(11);
    // Without this, two runs that both stalled at the cap would agree on everything and pass.
    ASSERT_TRUE(a.reachedResults);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.stateAtTenSeconds, b.stateAtTenSeconds);
    EXPECT_EQ(a.result.place, b.result.place);
    EXPECT_EQ(a.result.kills, b.result.kills);
    EXPECT_EQ(a.result.ships, b.result.ships);
    EXPECT_EQ(a.result.result, b.result.result);
    EXPECT_EQ(a.result.seconds, b.result.seconds);
    EXPECT_EQ(a.result.frames, b.result.frames);
    // Guards the comparison above: a hash that came out the same for every match, such as 0 with
    // no ships found, would make it pass for nothing.
    EXPECT_NE(a.stateAtTenSeconds, playArena(12).stateAtTenSeconds) << "the state seen does depend on the seed";
}

}  // namespace
}  // namespace battle_test
