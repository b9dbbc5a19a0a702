/*
 * Loads arena scenes by name through the engine and checks what was built from the JSON file
 * behind each. Every test runs against a temporary assets folder, and the fixture hands the engine
 * its store, input, match reporter and error channel before it registers the content. A playable
 * file has to show up as a GameManager and tagged objects, while a broken or missing one has to
 * leave exactly one message in the error channel.
 */
#include "content/arena_scenes.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "content/arena_loader.h"
#include "content/content_errors.h"
#include "content/scene_catalog.h"
#include "platform/files/asset_files.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/store/memory_store.h"
#include "platform/store/profile_fixtures.h"
#include "services/match_report.h"

namespace {

// Points the game at a scratch assets folder for the length of a test.
class ScratchAssets {
public:
    ScratchAssets() {
        std::filesystem::create_directories(folder_ / "arenas");
        // The final 1 replaces a value already in the environment, so the scratch folder wins over
        // one set outside the test.
        setenv(game::kAssetsVariable, folder_.path().c_str(), 1);
    }
    ~ScratchAssets() { unsetenv(game::kAssetsVariable); }
    void write(const std::string& scene, const std::string& text) {
        testing_files::writeBytes(game::arenaFilePath(folder_.path(), scene), text);
    }
    std::string path(const std::string& scene) const { return game::arenaFilePath(folder_.path(), scene).string(); }

private:
    testing_files::TempFolder folder_;
};

class ArenaSceneTest : public ::testing::Test {
protected:
    ArenaSceneTest() : engine(3), physics(engine) {
        engine.provide<platform::KeyValueStore>(&store);
        engine.provide<platform::Input>(&input);
        engine.provide<game::MatchReporter>(&reporter);
        engine.provide<game::ContentErrors>(&errors);
        game::registerContent(engine);
    }
    // Null when the scene has no GameManager object or that object lacks the component, which is
    // how a test sees that no match is held.
    game::GameManager* director() const {
        platform::SceneObject* o = engine.find("GameManager");
        return o ? o->get<game::GameManager>() : nullptr;
    }

    // Declared ahead of the engine so that the variable is set before the engine is built and
    // stays set until it is gone. The engine in turn comes before physics, which takes it by
    // reference.
    ScratchAssets assets;
    platform::Engine engine;
    platform::PhysicsWorld physics;
    platform::MemoryStore store;
    platform::Input input;
    game::MatchReporter reporter;
    game::ContentErrors errors;
};

TEST_F(ArenaSceneTest, EachArenaSceneIsBuiltFromItsOwnFile) {
    const auto shipped = game::loadArenaFile(game::arenaFilePath(BROADSIDE_ASSETS_DIR, "2"));
    ASSERT_TRUE(shipped.layout) << shipped.error;
    nlohmann::json j = nlohmann::json::parse(
        platform::readTextFile(game::arenaFilePath(BROADSIDE_ASSETS_DIR, "2"), game::kMaxArenaFileBytes).text);
    // Only the start radius and the spawn points change. The waypoints stay as shipped, so the
    // Pivot count must still equal the shipped layout's.
    j["zone"]["startRadial"] = 77;
    j["spawnPoints"] = {{-10, 0}, {10, 0}, {0, -5}};
    assets.write("2", j.dump());

    ASSERT_TRUE(engine.loadSceneNow("2"));
    // The streamed message is evaluated only when the check fails, so messages()[0] is not read
    // from an empty list.
    EXPECT_TRUE(errors.messages().empty()) << errors.messages()[0];
    ASSERT_TRUE(director());
    EXPECT_FLOAT_EQ(director()->startRadial, 77);
    EXPECT_EQ(engine.findAllWithTag("Respawn").size(), 3u);
    EXPECT_EQ(engine.findAllWithTag("Pivot").size(), shipped.layout->waypoints.size());
}

// A broken file at run time: the scene still loads, holds no match, says
// why through the game's error channel and the debug log, and goes back to
// the hangar.
TEST_F(ArenaSceneTest, ABrokenFileLoadsAStandInThatSaysWhyAndLeaves) {
    assets.write("3", R"({"theme": "storm", "zone": {"minRadial": 10, "speedZone": 1}})");
    ASSERT_TRUE(engine.loadSceneNow("3"));
    ASSERT_EQ(errors.messages().size(), 1u);
    const std::string expected = "arena 3 cannot be played: " + assets.path("3") + ": zone.startRadial: is missing";
    EXPECT_EQ(errors.messages()[0], expected);
    EXPECT_TRUE(engine.log().contains(expected));
    EXPECT_FALSE(director());
    EXPECT_TRUE(engine.findAllWithTag("Player").empty());

    // At most 185 steps of 1/60 s, a little over three seconds; the loop ends early once the scene
    // has changed.
    for (int i = 0; i < 60 * 3 + 5 && engine.sceneName() == "3"; ++i) engine.step(1.0f / 60);
    EXPECT_EQ(engine.sceneName(), "Menu");
}

TEST_F(ArenaSceneTest, AMissingFileIsReportedTheSameWay) {
    // Nothing was written for scene 1, so the scratch arenas folder is still empty here.
    ASSERT_TRUE(engine.loadSceneNow("1"));
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(errors.messages()[0],
              "arena 1 cannot be played: " + assets.path("1") + ": cannot be read: there is no such file");
}

}  // namespace
