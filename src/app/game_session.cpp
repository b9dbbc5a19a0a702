#include "app/game_session.h"

#include "content/scene_catalog.h"

namespace game {

GameSession::GameSession(std::uint64_t seed, platform::KeyValueStore& store)
    : engine_(seed), physics_(engine_), store_(store) {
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

bool GameSession::start(const std::string& scene) { return engine_.loadSceneNow(scene); }

}  // namespace game
