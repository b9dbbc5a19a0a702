#include "app/game_session.h"

#include "content/scene_catalog.h"
#include "profile/hangar_setup.h"
#include "profile/profile_keys.h"

namespace game {

GameSession::GameSession(std::uint64_t seed, platform::KeyValueStore& store, bool presenting)
    : engine_(seed), physics_(engine_), store_(store) {
    engine_.setPresenting(presenting);
    engine_.provide<platform::KeyValueStore>(&store_);
    engine_.provide<platform::Input>(&input_);
    engine_.provide<platform::AudioOutput>(&audio_);
    engine_.provide<platform::Device>(&device_);
    engine_.provide<MatchReporter>(&reporter_);
    engine_.provide<ContentErrors>(&contentErrors_);
    registerContent(engine_);
    // Input edges are cleared last, after every other system has seen them.
    engine_.addSystem(&input_);
}

GameSession::~GameSession() { engine_.removeSystem(&input_); }

bool GameSession::start(const std::string& scene) {
    if (!engine_.scenes().find(scene)) return false;
    // A run that starts straight in a match (tests, --scene 1) skips the hangar,
    // which is where a new profile gets its first-start values; give it them here.
    if (store_.getInt(keys::firstStart12) == 0) hangarSetup(store_, engine_.random());
    return engine_.loadSceneNow(scene);
}

}  // namespace game
