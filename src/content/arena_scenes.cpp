#include "content/arena_scenes.h"

#include "content/arena_loader.h"
#include "content/arena_scene.h"
#include "content/content_errors.h"

namespace game {
namespace {

// Stands in for an arena whose file is broken: nothing to play, so it
// returns to the hangar.
class BrokenArena : public platform::Behaviour {
public:
    void onStart() override {
        invoke([this] { engine().loadScene("Menu"); }, kBrokenArenaExitDelay);
    }
};

void report(platform::Engine& engine, const std::string& message) {
    engine.log().debug(message);
    // The log gets the message either way; the ContentErrors service is optional and passed over
    // when absent.
    if (auto* errors = engine.service<ContentErrors>()) errors->report(message);
}

}  // namespace

bool buildArenaFromFile(platform::Engine& engine, const std::string& scene) {
    const ArenaLoad load = loadArenaFile(arenaFilePath(gameAssetsFolder(), scene));
    if (!load.layout) {
        report(engine, "arena " + scene + " cannot be played: " + load.error);
        engine.createObject("ArenaUnavailable").add<BrokenArena>();
        return false;
    }
    buildArenaScene(engine, *load.layout);
    return true;
}

void registerArenaScenes(platform::Engine& engine) {
    for (const char* scene : kArenaScenes)
        engine.scenes().add(scene, [name = std::string(scene)](platform::Engine& e) { buildArenaFromFile(e, name); });
}

}  // namespace game
