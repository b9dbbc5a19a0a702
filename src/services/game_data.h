#pragma once
// The shared ad state: the current interstitial and rewarded ad objects and
// two flags about what is on screen. One per engine, made on first use and
// destroyed with it, so it outlives every scene. Only the ads manager
// creates, replaces and destroys the ad objects; replacing one releases the
// one before.
#include <memory>

#include "platform/sdk/ads_sdk.h"

namespace platform {
class Engine;
}

namespace game {

class GameData {
public:
    static GameData& Instance(platform::Engine& engine);

    std::unique_ptr<platform::InterstitialAd> InterstitialAd;
    std::unique_ptr<platform::RewardedAd> RewardedAd;
    bool IsAdShowing = false;  // a full-screen ad is on screen
    bool IsLoading = false;    // the game is busy loading; holds interstitials back like IsAdShowing

    // A rewarded ad exists and has loaded.
    bool IsRewardedAdReady() const { return RewardedAd && RewardedAd->isLoaded(); }
};

}  // namespace game
