#pragma once
// The game's only client of the advertising SDK (the engine's AdsSdk
// service). It starts the SDK, keeps one banner, one interstitial and one
// rewarded video loaded, shows an interstitial once 68 s of play have passed
// since the last full-screen ad, shows a rewarded video when a scene asks
// through the hub and pays its reward, hides and shows the banner on request,
// and while the device is offline looks for the network every 5 s, asking
// for the ads again once it is back.
//
// It lives on the start-up scene's object, which it keeps across scene
// loads, so a run that starts straight in another scene has no ads. Only one
// manager acts per engine: a second one does nothing and removes itself.
// Without an SDK service it does nothing.
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/sdk/ads_sdk.h"
#include "results/reward_scene.h"

namespace game {

// The advertising account's ad units; ids, not secrets, but still never logged.
inline constexpr const char* kDefaultBannerUnitId = "house-banner-top-left";
inline constexpr const char* kDefaultInterstitialUnitId = "house-interstitial";
inline constexpr const char* kDefaultRewardedUnitId = "house-rewarded-video";

class AdsManager : public platform::Behaviour {
public:
    std::string bannerAdUnitId = kDefaultBannerUnitId;
    std::string interstitialAdUnitId = kDefaultInterstitialUnitId;
    std::string rewardedAdUnitId = kDefaultRewardedUnitId;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;

    // Hub handlers.
    void InitAds();
    void AdsInitialized();
    void ShowInterstitial(const std::string& placement);
    void ShowRewarded(const std::string& placement);
    void HideBanner();
    void ShowBanner();
    // Starts the progression analytics, once, 4 s after the first frame.
    void InitAnalytics();

    void StopCheckForInternet();

    // For tests and tools.
    float interstitialTimer() const { return interstitialTimer_; }
    bool checkingForInternet() const { return checkingForInternet_; }
    bool bannerReady() const { return bannerReady_; }
    platform::BannerView* bannerView() const { return bannerView_.get(); }
    const std::string& rewardedPlacement() const { return rewardedPlacement_; }
    bool acting() const { return acting_; }

private:
    platform::AdsSdk* sdk() const;
    bool online() const;
    void log(const std::string& line) const;
    void requestBanner();
    void requestInterstitial();
    void requestRewarded();
    void startInternetPoll();
    platform::Routine CheckForInternet();
    void onLoadFailed(const std::string& prefix, const platform::AdError& error);
    void onInterstitialClosed();
    void onRewardEarned();
    void onRewardedClosed();
    void onRewardedFailedToShow(const platform::AdError& error);
    void payGoldVideo();

    bool acting_ = false;  // this is the engine's one manager
    std::unique_ptr<platform::BannerView> bannerView_;
    bool bannerReady_ = false;
    bool checkingForInternet_ = false;
    std::string rewardedPlacement_;
    std::string interstitialPlacement_;
    float interstitialTimer_ = 0;
    RewardScene::DoublingClaim doubling_;
    bool analyticsStarted_ = false;
};

}  // namespace game
