#pragma once
// One running game: the engine with every platform service the game expects,
// headless by default. Window mode adds its renderer and devices on top.
#include <cstdint>
#include <memory>
#include <string>

#include "content/content_errors.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/store/key_value_store.h"
#include "services/match_report.h"

namespace game {

class GameSession {
public:
    // `presenting`: a window will show the frames. Without one the game
    // builds nothing that is only there to be seen.
    GameSession(std::uint64_t seed, platform::KeyValueStore& store, bool presenting = false);
    ~GameSession();

    platform::Engine& engine() { return engine_; }
    platform::Input& input() { return input_; }
    platform::SilentAudio& silentAudio() { return audio_; }
    MatchReporter& reporter() { return reporter_; }
    platform::KeyValueStore& store() { return store_; }
    platform::FixedDevice& device() { return device_; }
    // Faults in data files met while building scenes (a broken arena file).
    ContentErrors& contentErrors() { return contentErrors_; }

    // Replaces the silent audio (window mode).
    void useAudio(platform::AudioOutput& output) { engine_.provide<platform::AudioOutput>(&output); }

    // Loads the first scene; false when no scene has that name.
    bool start(const std::string& scene);
    void step(float dt) { engine_.step(dt); }

private:
    platform::Engine engine_;
    platform::PhysicsWorld physics_;
    platform::Input input_;
    platform::SilentAudio audio_;
    platform::FixedDevice device_;
    MatchReporter reporter_;
    ContentErrors contentErrors_;
    platform::KeyValueStore& store_;
};

}  // namespace game
