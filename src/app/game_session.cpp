#include "app/game_session.h"

#include "content/balance.h"
#include "content/house_ad_cards.h"
#include "content/scene_catalog.h"
#include "profile/hangar_setup.h"
#include "profile/profile_keys.h"
#include "results/match_reward.h"

namespace game {

namespace {

platform::HouseAdsSettings houseAdSettings() {
    platform::HouseAdsSettings s;
    s.initSeconds = balance::houseAdInitSeconds;
    s.loadSeconds = balance::houseAdLoadSeconds;
    s.fillRate = balance::houseAdFillRate;
    s.failureRate = balance::houseAdFailureRate;
    s.closeDelay = balance::houseAdCloseDelay;
    s.videoSeconds = balance::houseAdVideoSeconds;
    s.skipDelay = balance::houseAdSkipDelay;
    return s;
}

// The house ads' chances come from a stream of their own, seeded from the
// run's seed, so a seed plays the same match whether or not an ad loaded.
constexpr std::uint64_t kHouseAdsStream = 0x486F757365416473ull;

}  // namespace

GameSession::GameSession(std::uint64_t seed, platform::KeyValueStore& store, bool presenting)
    : engine_(seed), physics_(engine_), houseAds_(engine_, seed ^ kHouseAdsStream, houseAdSettings()), store_(store) {
    engine_.setPresenting(presenting);
    houseAds_.setDecorator(decorateHouseAdCard);
    engine_.provide<platform::AdsSdk>(&houseAds_);
    engine_.provide<platform::KeyValueStore>(&store_);
    engine_.provide<platform::Input>(&input_);
    engine_.provide<platform::AudioOutput>(&audio_);
    engine_.provide<platform::Device>(&device_);
    engine_.provide<MatchReporter>(&reporter_);
    engine_.provide<ContentErrors>(&contentErrors_);
    engine_.provide<platform::ReviewService>(&review_);
    useAnalytics(app::analyticsInMemory());
    registerContent(engine_);
    // Completions of service calls reach the game in the frame pass.
    engine_.addSystem(&completions_);
    // Input edges are cleared last, after every other system has seen them.
    engine_.addSystem(&input_);
}

GameSession::~GameSession() {
    engine_.removeSystem(&input_);
    engine_.removeSystem(&completions_);
}

void GameSession::useAnalytics(app::AnalyticsStorage storage) {
    // The new services are in place before the old storage goes.
    auto events = std::make_unique<platform::LocalEventAnalytics>(*storage.outbox, *storage.sent, &engine_.log());
    auto progression = std::make_unique<platform::LocalProgressionAnalytics>(*storage.outbox, &engine_.log());
    engine_.provide<platform::EventAnalytics>(events.get());
    engine_.provide<platform::ProgressionAnalytics>(progression.get());
    eventAnalytics_ = std::move(events);
    progressionAnalytics_ = std::move(progression);
    analytics_ = std::move(storage);
}

bool GameSession::start(const std::string& scene) {
    if (!engine_.scenes().find(scene)) return false;
    // A run that starts straight in a match (tests, --scene 1) skips the hangar,
    // which is where a new profile gets its first-start values; give it them here.
    if (store_.getInt(keys::firstStart12) == 0) hangarSetup(store_, engine_.random());
    // Every kind of run comes through here, whichever scene it opens (the
    // hangar is skipped by runs that start in a match or go from results to
    // the next arena), so a match whose results screen never opened is paid here.
    payRewardDue(store_);
    return engine_.loadSceneNow(scene);
}

}  // namespace game
