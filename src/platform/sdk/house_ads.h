#pragma once
// A local advertising back-end: house ads drawn as in-game cards, with no
// network and nothing from outside. Supports:
// - start-up, ad loads that take a configurable moment, and a fill rate, a
//   load failure rate, a show failure rate and an offline switch as settings;
//   a load also fails while the engine's Device says the network is down;
// - a banner: a strip at the top-left of the screen once loaded;
// - an interstitial: a full-screen card whose close button appears after a
//   short delay;
// - a rewarded video: a full-screen card with a countdown that earns its
//   reward only when watched to the end; closing early pays nothing.
// While a full-screen card is up the engine is paused and presses go to the
// card. Notifications are queued and delivered from this system's pass on
// the frame thread. Its chances come from a random stream of its own, so the
// engine's stream is the same whether or not an ad loaded.
// Does not: rotate creatives, count impressions, or reach any network.
//
// What a card shows comes from the decorator set by whoever knows the
// product; the back-end adds the close button, countdown and progress bar.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/sdk/ads_sdk.h"

namespace platform {

struct HouseAdsSettings {
    float initSeconds = 0;      // from initialize to its callback
    float loadSeconds = 0;      // from loadAd to loaded or failed
    float fillRate = 1;         // share of loads that find an ad to show
    float failureRate = 0;      // share of loads that fail with an error
    float showFailureRate = 0;  // share of shows of a loaded full-screen ad that fail
    bool offline = false;       // every load fails as if the network were down
    float closeDelay = 0;       // interstitial: seconds before its close button appears
    float videoSeconds = 0;     // rewarded: the video's length
    float skipDelay = 0;        // rewarded: seconds before it can be closed early
    std::string rewardType = "coins";
    int rewardAmount = 1;
};

enum class HouseAdKind { Banner, Interstitial, Rewarded };

// The card on screen, for whoever plays through it (a player reads it off
// the screen): what it is, whether it may be closed and whether the video
// has run to its end. Found on the object named "HouseAdCard".
class HouseAdCard : public Behaviour {
public:
    HouseAdKind kind = HouseAdKind::Interstitial;
    bool closable = false;
    bool finished = false;  // a rewarded video watched to the end
    float remaining = 0;    // seconds of video left
};

inline constexpr const char* kHouseAdCardName = "HouseAdCard";
inline constexpr const char* kHouseAdCloseName = "b_adClose";

// Fills a card (or the banner strip) with the product's own content.
using HouseAdDecorator = std::function<void(Engine& engine, SceneObject& card, HouseAdKind kind, Random& random)>;

class HouseAds final : public AdsSdk, public EngineSystem {
public:
    HouseAds(Engine& engine, std::uint64_t seed, HouseAdsSettings settings = {});
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void setDecorator(HouseAdDecorator decorator);
    HouseAdsSettings& settings();

    void initialize(std::function<void(const AdsInitStatus&)> done) override;
    std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<RewardedAd> createRewarded(const std::string& adUnitId) override;

    void afterFrame(Engine& engine) override;
    void whilePaused(Engine& engine) override;

    // Ad objects made and not yet destroyed; ad objects ever made.
    int liveAds() const;
    int adsMade() const;
    bool fullScreenShowing() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
