#pragma once
// One running game: the engine with every platform service the game expects,
// headless by default: a fixed device (English, online), analytics kept in
// memory, a review service with no store. Window mode adds its renderer and
// devices on top; a run with a profile file keeps its analytics beside it.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/run_analytics.h"
#include "content/content_errors.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/completion_queue.h"
#include "platform/sdk/house_ads.h"
#include "platform/sdk/local_analytics.h"
#include "platform/sdk/review_service.h"
#include "platform/store/key_value_store.h"
#include "services/match_report.h"

namespace game {

// Told of every frame a session steps, before and after it (a recording).
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual void beforeStep(float dt) = 0;
    virtual void afterStep() = 0;
};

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
    // The fixed device, in use unless useDevice gave another.
    platform::FixedDevice& device() { return device_; }
    platform::HouseAds& houseAds() { return houseAds_; }
    // Faults in data files met while building scenes (a broken arena file).
    ContentErrors& contentErrors() { return contentErrors_; }

    // Replaces the silent audio (window mode).
    void useAudio(platform::AudioOutput& output) { engine_.provide<platform::AudioOutput>(&output); }
    // Replaces the fixed device (window mode: the real machine).
    void useDevice(platform::Device& device) { engine_.provide<platform::Device>(&device); }
    // Replaces the analytics kept in memory; call before start.
    void useAnalytics(app::AnalyticsStorage storage);
    // Keeps the analytics beside the profile file; what the player should
    // know (a damaged outbox set aside, or a file that cannot be used) goes
    // to `err` and the log.
    void useAnalyticsBeside(const std::filesystem::path& profilePath, std::ostream& err);
    const platform::AnalyticsOutbox& analyticsOutbox() const { return *analytics_.outbox; }

    // Loads the first scene; false when no scene has that name.
    bool start(const std::string& scene);
    void step(float dt) {
        if (stepObserver_) stepObserver_->beforeStep(dt);
        engine_.step(dt);
        if (stepObserver_) stepObserver_->afterStep();
    }
    void setStepObserver(StepObserver* observer) { stepObserver_ = observer; }

private:
    // Declared before the engine, so they outlive every behaviour that may call them.
    app::AnalyticsStorage analytics_;
    std::unique_ptr<platform::LocalEventAnalytics> eventAnalytics_;
    std::unique_ptr<platform::LocalProgressionAnalytics> progressionAnalytics_;
    platform::CompletionQueue completions_;
    platform::NoStoreReviewService review_{completions_};
    platform::Engine engine_;
    platform::PhysicsWorld physics_;
    platform::Input input_;
    platform::SilentAudio audio_;
    platform::FixedDevice device_;
    platform::HouseAds houseAds_;
    MatchReporter reporter_;
    ContentErrors contentErrors_;
    platform::KeyValueStore& store_;
    StepObserver* stepObserver_ = nullptr;
};

}  // namespace game
