#pragma once
// An engine with the house ads as its advertising SDK, an in-memory profile,
// a device whose network can be switched off, and helpers to play through
// the full-screen cards as a player would.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/sdk/house_ads.h"
#include "platform/store/memory_store.h"
#include "platform/ui/widgets.h"
#include "services/ads_manager.h"
#include "services/event_system.h"
#include "services/game_data.h"
#include "services/match_report.h"

namespace ads_test {

using namespace platform;

inline constexpr float kFrame = 1.0f / 60.0f;

inline HouseAdsSettings quickAds() {
    HouseAdsSettings s;
    s.loadSeconds = 1;
    s.closeDelay = 1;
    s.videoSeconds = 3;
    s.skipDelay = 1;
    return s;
}

struct AdsWorld {
    explicit AdsWorld(HouseAdsSettings settings = quickAds()) : ads(engine, 11, settings) {
        engine.provide<KeyValueStore>(&store);
        engine.provide<Device>(&device);
        engine.provide<AdsSdk>(&ads);
        engine.provide<game::MatchReporter>(&reporter);
    }
    game::AdsManager& manager(const char* name = "Ads") { return engine.createObject(name).add<game::AdsManager>(); }
    game::GameData& data() { return game::GameData::Instance(engine); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    HouseAdCard* card() const {
        SceneObject* o = engine.find(kHouseAdCardName);
        return o ? o->get<HouseAdCard>() : nullptr;
    }
    // Presses the card's close button; false when it is not there to press.
    bool closeCard() {
        SceneObject* o = engine.find(kHouseAdCloseName);
        auto* b = o ? o->get<Button>() : nullptr;
        const bool pressed = b && b->click();
        frames(1);  // the close notification arrives
        return pressed;
    }
    // Lets the video on screen run to its end, then closes it.
    void watchToTheEnd() {
        for (int i = 0; i < 60 * 30 && card() && !card()->finished; ++i) frames(1);
        ASSERT_NE(card(), nullptr);
        ASSERT_TRUE(closeCard());
    }
    void raiseRewarded(const char* placement) {
        game::EventSystem::Instance(engine).AdsEvents().ShowRewarded.raise(placement);
        frames(1);
    }

    Engine engine{7};
    MemoryStore store;
    FixedDevice device;
    game::MatchReporter reporter;
    HouseAds ads;
};

}  // namespace ads_test
