/*
 * Loads, shows and replaces the banner, interstitial and rewarded ads, and pays for watched
 * videos. Requests arrive as events: onEnable subscribes the handlers, onStart raises InitAds, and
 * the SDK's answer raises AdsInitialized, which requests the first ads or starts polling for a
 * network. GameData holds the current interstitial and rewarded ad and the IsAdShowing flag, which
 * keeps the timed interstitial back while an ad is up. A placement text, kept from show to close,
 * decides what a finished ad leads to.
 */
#include "services/ads_manager.h"

#include <utility>

#include "content/balance.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/sdk/progression_analytics.h"
#include "platform/ui/widgets.h"
#include "profile/gold.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "services/event_system.h"
#include "services/game_data.h"
#include "services/match_report.h"

namespace game {
namespace {

using platform::Handle;

struct AdsManagerSlot {
    Handle<AdsManager> manager;
};

// Each handler is subscribed and unsubscribed under the same entry, so the indexes in onEnable and
// onDisable must match; otherwise a subscription would be left behind.
constexpr const char* kHandlers[] = {"InitAds",      "AdsInitialized", "ShowInterstitial",
                                     "ShowRewarded", "HideBanner",     "ShowBanner"};

}  // namespace

// ---- start-up -------------------------------------------------------------------------

void AdsManager::onCreate() {
    // onStart's delayed invoke finds the method by this text.
    registerMethod("InitAnalytics", [this] { InitAnalytics(); });
    Handle<AdsManager>& one = engine().perEngine<AdsManagerSlot>().manager;
    if (one && one.get() != this) {
        // A second manager would subscribe a second set of handlers and pay every reward twice.
        log("A second AdsManager does nothing; the first one serves the ads");
        engine().destroy(*this);
        return;
    }
    one = this;
    // Marks the manager that serves the ads. Without the flag the other lifecycle methods return
    // at once, so a duplicate neither subscribes nor runs the timer.
    acting_ = true;
}

void AdsManager::onEnable() {
    if (!acting_) return;
    AdsEventBus& ads = EventSystem::Instance(engine()).AdsEvents();
    ads.InitAds.subscribe(*this, kHandlers[0], [this] { InitAds(); });
    ads.AdsInitialized.subscribe(*this, kHandlers[1], [this] { AdsInitialized(); });
    ads.ShowInterstitial.subscribe(*this, kHandlers[2], [this](const std::string& p) { ShowInterstitial(p); });
    ads.ShowRewarded.subscribe(*this, kHandlers[3], [this](const std::string& p) { ShowRewarded(p); });
    ads.HideBanner.subscribe(*this, kHandlers[4], [this] { HideBanner(); });
    ads.ShowBanner.subscribe(*this, kHandlers[5], [this] { ShowBanner(); });
}

void AdsManager::onDisable() {
    if (!acting_) return;
    AdsEventBus& ads = EventSystem::Instance(engine()).AdsEvents();
    ads.InitAds.unsubscribe(*this, kHandlers[0]);
    ads.AdsInitialized.unsubscribe(*this, kHandlers[1]);
    ads.ShowInterstitial.unsubscribe(*this, kHandlers[2]);
    ads.ShowRewarded.unsubscribe(*this, kHandlers[3]);
    ads.HideBanner.unsubscribe(*this, kHandlers[4]);
    ads.ShowBanner.unsubscribe(*this, kHandlers[5]);
}

void AdsManager::onStart() {
    if (!acting_) return;
    // A video started on the results screen may end after the player has left it, so the manager
    // has to outlive scene loads to pay for it.
    engine().keepAcrossLoads(object());
    // This comes back through the bus to the manager's own InitAds, so onEnable must have
    // subscribed before it.
    EventSystem::Instance(engine()).AdsEvents().InitAds.raise();
    invoke("InitAnalytics", balance::initAnalyticsDelay);
}

void AdsManager::InitAds() {
    platform::AdsSdk* ads = sdk();
    if (!ads) {
        log("No advertising SDK: ads are off");
        return;
    }
    // The SDK may answer after the manager is gone. The callback therefore holds a handle, which
    // then gives null, and not a bare this. The ad callbacks below do the same.
    const Handle<AdsManager> self(this);
    ads->initialize([self](const platform::AdsInitStatus&) {
        AdsManager* manager = self.get();
        if (!manager) return;
        manager->log("<color=green>ADS INITIALIZED</color>");
        EventSystem::Instance(manager->engine()).AdsEvents().AdsInitialized.raise();
    });
}

void AdsManager::AdsInitialized() {
    if (online()) {
        requestBanner();
        requestInterstitial();
        requestRewarded();
    } else {
        // Offline, no ad is requested yet; StopCheckForInternet makes the requests once the
        // network is reachable.
        startInternetPoll();
    }
}

void AdsManager::InitAnalytics() {
    if (analyticsStarted_) return;
    // Set before the service is looked up, so a missing service is logged once and not tried
    // again.
    analyticsStarted_ = true;
    auto* progression = engine().service<platform::ProgressionAnalytics>();
    if (!progression) {
        log("InitAnalytics: no progression analytics service; progression \"1\" not started");
        return;
    }
    progression->initialize();
    progression->reportProgression(platform::ProgressionStatus::Start, "1");
}

// ---- the internet poll -------------------------------------------------------------------

void AdsManager::startInternetPoll() {
    // Several ads may fail to load in the same outage; one poll serves them all.
    if (checkingForInternet_) return;
    startRoutine(CheckForInternet());
}

platform::Routine AdsManager::CheckForInternet() {
    checkingForInternet_ = true;
    while (checkingForInternet_) {
        // The test comes before the wait, so a network already back is noticed without a delay.
        if (online()) StopCheckForInternet();
        co_await platform::WaitSeconds{balance::internetPollSeconds};
    }
}

void AdsManager::StopCheckForInternet() {
    // Cleared before the new requests: if one of them fails offline, onLoadFailed starts another
    // poll only when this flag is down.
    checkingForInternet_ = false;
    stopRoutines();
    // A banner that has loaded is kept, while the interstitial and the rewarded ad below are
    // dropped and made anew.
    if (!bannerReady_) requestBanner();
    GameData& data = GameData::Instance(engine());
    data.RewardedAd.reset();
    data.InterstitialAd.reset();
    requestInterstitial();
    requestRewarded();
}

// ---- banner ----------------------------------------------------------------------------------

void AdsManager::requestBanner() {
    platform::AdsSdk* ads = sdk();
    if (!ads) return;
    // The view made before is released with its strip, not left on the screen.
    bannerView_ = ads->createBanner(bannerAdUnitId, platform::AdSize::StandardBanner, platform::AdPosition::TopLeft);
    const Handle<AdsManager> self(this);
    auto& n = bannerView_->notify;
    n.loaded = [self] {
        if (!self) return;
        self->log("HandleAdLoaded event received");
        self->bannerReady_ = true;
    };
    n.failedToLoad = [self](const platform::AdError& e) {
        if (self) self->onLoadFailed("HandleFailedToReceiveAd event received with message: ", e);
    };
    n.opening = [self] {
        if (self) self->log("HandleAdOpened event received");
    };
    n.closed = [self] {
        if (self) self->log("HandleAdClosed event received");
    };
    // Loading comes last, after the callbacks are set, so that even an immediate answer finds
    // them. The other two requests keep the same order.
    bannerView_->loadAd();
}

void AdsManager::HideBanner() {
    log("HIDE BANNER!");
    if (bannerView_) bannerView_->hide();
}

void AdsManager::ShowBanner() {
    // A call made before a banner has loaded does nothing and is not remembered.
    if (bannerReady_ && bannerView_) bannerView_->show();
}

// ---- interstitial ----------------------------------------------------------------------------

void AdsManager::requestInterstitial() {
    platform::AdsSdk* ads = sdk();
    if (!ads) return;
    log("<color=green>INIT INTER</color>");
    GameData& data = GameData::Instance(engine());
    data.InterstitialAd = ads->createInterstitial(interstitialAdUnitId);  // the one before is released
    const Handle<AdsManager> self(this);
    auto& n = data.InterstitialAd->notify;
    n.loaded = [self] {
        if (self) self->log("HandleAdLoaded event received");
    };
    n.failedToLoad = [self](const platform::AdError& e) {
        if (self) self->onLoadFailed("HandleFailedToReceiveAd event received with message: ", e);
    };
    n.opening = [self] {
        if (self) self->log("HandleAdOpened event received");
    };
    n.closed = [self] {
        if (self) self->onInterstitialClosed();
    };
    data.InterstitialAd->loadAd();
}

void AdsManager::ShowInterstitial(const std::string& placement) {
    GameData& data = GameData::Instance(engine());
    // Returning before anything is changed leaves the placement, the timer and the showing flag as
    // they were.
    if (!data.InterstitialAd || !data.InterstitialAd->isLoaded()) return;
    // The closed callback does not say what the ad was shown for, so the placement is kept here
    // until then.
    interstitialPlacement_ = placement;
    interstitialTimer_ = 0;
    // Raised before show(): if the ad closed during that call, raising it afterwards would leave
    // it set with no ad on screen.
    data.IsAdShowing = true;
    data.InterstitialAd->show();
}

void AdsManager::onInterstitialClosed() {
    log("HandleAdClosed event received");
    MainEventBus& main = EventSystem::Instance(engine()).MainEvents();
    // "GameExitWithDone" raises true and "ExitWithBackButton" false; other placements, such as the
    // timer's "null", raise nothing.
    if (interstitialPlacement_ == "GameExitWithDone") main.ExitEditing.raise(true);
    else if (interstitialPlacement_ == "ExitWithBackButton") main.ExitEditing.raise(false);
    interstitialPlacement_.clear();
    GameData& data = GameData::Instance(engine());
    data.InterstitialAd.reset();
    data.IsAdShowing = false;
    // The next ad is requested now so that it has the whole interval to load.
    requestInterstitial();
}

void AdsManager::onFrame() {
    if (!acting_) return;
    interstitialTimer_ += engine().deltaTime();
    if (interstitialTimer_ <= balance::interstitialInterval) return;
    // Something is on screen or loading: wait for it to end. The ad kept
    // loaded is the one to show then; making a new one every frame would
    // only throw it away.
    const GameData& data = GameData::Instance(engine());
    // The timer is left past the interval, so the attempt comes on the first frame with both flags
    // down.
    if (data.IsAdShowing || data.IsLoading) return;
    // Reset before the attempt: with no ad loaded ShowInterstitial returns early, and the next try
    // then comes a full interval later instead of on the next frame.
    interstitialTimer_ = 0;
    ShowInterstitial("null");
}

// ---- rewarded video --------------------------------------------------------------------------

void AdsManager::requestRewarded() {
    platform::AdsSdk* ads = sdk();
    if (!ads) return;
    GameData& data = GameData::Instance(engine());
    data.RewardedAd = ads->createRewarded(rewardedAdUnitId);  // the one before is released
    const Handle<AdsManager> self(this);
    platform::RewardedAd& ad = *data.RewardedAd;
    ad.notify.loaded = [self] {
        if (self) self->log("HandleRewardedAdLoaded event received");
    };
    ad.notify.failedToLoad = [self](const platform::AdError& e) {
        if (self) self->onLoadFailed("HandleRewardedAdFailedToLoad event received with message: ", e);
    };
    ad.notify.opening = [self] {
        if (self) self->log("HandleRewardedAdOpening event received");
    };
    ad.failedToShow = [self](const platform::AdError& e) {
        if (self) self->onRewardedFailedToShow(e);
    };
    // The SDK's reward value is ignored; what is paid depends on the placement.
    ad.userEarnedReward = [self](const platform::AdReward&) {
        if (self) self->onRewardEarned();
    };
    ad.notify.closed = [self] {
        if (self) self->onRewardedClosed();
    };
    ad.loadAd();
}

void AdsManager::ShowRewarded(const std::string& placement) {
    GameData& data = GameData::Instance(engine());
    // A request with no video ready is dropped before it can replace the placement or claim of an
    // earlier one.
    if (!data.IsRewardedAdReady()) return;
    rewardedPlacement_ = placement;
    // What a doubling is worth is settled now, while the screen it doubles is up.
    doubling_ = placement == "x2" ? RewardScene::claimDoubling(engine()) : RewardScene::DoublingClaim{};
    // A rewarded video restarts the interstitial interval too, so a timed ad does not follow right
    // behind it.
    interstitialTimer_ = 0;
    data.IsAdShowing = true;
    data.RewardedAd->show();
}

void AdsManager::onRewardEarned() {
    log("REWARDED VIDEO WATCH SUCCESS!!!");
    // Taking the placement out leaves it empty, so a second reward callback for the same video
    // pays nothing.
    const std::string placement = std::exchange(rewardedPlacement_, {});
    if (placement == "gold") payGoldVideo();
    else if (placement == "x2") RewardScene::payDoubling(engine(), doubling_);
    // The new video is asked for once, when this one closes.
}

void AdsManager::payGoldVideo() {
    auto* store = engine().service<platform::KeyValueStore>();
    // Without a store nothing is paid, so nothing is reported or shown either.
    if (!store) return;
    const int total = addGold(*store, balance::goldVideoReward);
    if (auto* reporter = engine().service<MatchReporter>()) reporter->goldVideoPaid();
    // On the results screen "t_gold" is this match's gold: the total has its own label there.
    if (RewardScene* screen = RewardScene::self(engine()).get()) {
        screen->showTotalGold(total);
        return;
    }
    // With no results screen up, "t_gold" shows the player's total; a scene without that label is
    // skipped.
    platform::SceneObject* label = engine().find("t_gold");
    if (auto* t = label ? label->get<platform::Text>() : nullptr) t->text = std::to_string(total);
}

// Runs after a watched video as well as an abandoned one. The reward callback has to come first:
// once the placement and the claim are cleared here, it would find nothing to pay.
void AdsManager::onRewardedClosed() {
    log("HandleRewardedAdClosed event received");
    rewardedPlacement_.clear();
    doubling_ = {};  // closed before its end: nothing is owed
    GameData::Instance(engine()).IsAdShowing = false;
    requestRewarded();
}

// A video that could not go on screen never closes: without this the flag
// would stay set and hold every interstitial back for good.
void AdsManager::onRewardedFailedToShow(const platform::AdError& error) {
    log("HandleRewardedAdFailedToShow event received with message: " + error.message);
    rewardedPlacement_.clear();
    // The video was never watched, so its claim is dropped; a later "x2" request makes a new one.
    doubling_ = {};
    GameData::Instance(engine()).IsAdShowing = false;
    requestRewarded();
}

// ---- shared ------------------------------------------------------------------------------------

void AdsManager::onLoadFailed(const std::string& prefix, const platform::AdError& error) {
    log(prefix + error.message);
    // A failure while offline hands over to the poll, which requests ads again when the network
    // returns. With the network up the failure is just logged.
    if (!online() && !checkingForInternet_) startInternetPoll();
}

// Null when no advertising SDK is registered; InitAds and the request methods test for that and do
// nothing more.
platform::AdsSdk* AdsManager::sdk() const { return engine().service<platform::AdsSdk>(); }

bool AdsManager::online() const {
    const auto* device = engine().service<platform::Device>();
    // Without a Device service the network counts as reachable, so ads are requested directly and
    // no poll starts.
    return !device || device->networkReachable();
}

void AdsManager::log(const std::string& line) const { engine().log().debug(line); }

}  // namespace game
