#pragma once
// The advertising SDK as the game sees it: start-up with a completion
// callback, and three kinds of ad object made from an ad-unit id. Each ad
// object tells its owner what happened through the notification callbacks
// it carries; every notification is delivered on the frame thread, never
// from inside the call that caused it. Destroying an ad object (or calling
// destroy) takes it off the screen and drops its pending notifications.
//
// Requests carry no targeting, keywords or extras.
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct AdError {
    std::string message;
};

struct AdReward {
    std::string type;
    int amount = 0;
};

struct AdsInitStatus {
    bool ready = true;
};

// Callbacks are set by the owner before it loads; any may stay empty.
struct AdNotifications {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
};

enum class AdPosition { TopLeft };
enum class AdSize { StandardBanner };

// A strip that shows itself where it was placed once it has loaded.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdNotifications notify;
    virtual void loadAd() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual bool visible() const = 0;
};

// A full-screen ad the player closes.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdNotifications notify;
    virtual void loadAd() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

// A full-screen video that earns a reward when watched to the end.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    AdNotifications notify;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdReward&)> userEarnedReward;
    virtual void loadAd() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    // `done` runs once, on the frame thread, when the SDK is ready.
    virtual void initialize(std::function<void(const AdsInitStatus&)> done) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> createRewarded(const std::string& adUnitId) = 0;
};

}  // namespace platform
