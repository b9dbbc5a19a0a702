/*
 * Runs the ads manager frame by frame against the house-ads SDK and watches what a player or the
 * profile would notice. Tests raise events on the EventSystem or let time pass, then look at the
 * card on screen, the stored gold, the engine log and the SDK's counts of ads made and still
 * alive. The quick settings load an ad in one second, so a test that needs a loaded ad has to wait
 * for that first. Those waits are ordinary engine time and also count towards the 68-second
 * interstitial timer.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include "ads_world.h"
#include "profile/profile_keys.h"
#include "services/banner_ad.h"
#include "services/event_system.h"

namespace ads_test {
namespace {

namespace keys = game::keys;
using game::AdsManager;
using game::EventSystem;

class AdsManagerTest : public ::testing::Test, protected AdsWorld {
protected:
    // A manager whose SDK has started and whose three ads have loaded.
    AdsManager& readyManager() {
        AdsManager& m = manager();
        // Covers the one-second load plus the first frame, in which the SDK starts and the ads are
        // requested.
        seconds(1.5f);
        EXPECT_TRUE(data().IsRewardedAdReady());
        return m;
    }
    int gold() const { return store.getInt(keys::Gold); }
};

TEST_F(AdsManagerTest, TheRewardedVideoIsNotReadyBeforeAnyRequestNorWhileLoading) {
    EXPECT_FALSE(data().IsRewardedAdReady()) << "no rewarded ad object yet";
    manager();
    frames(1);  // the SDK starts and the ads are asked for
    ASSERT_NE(data().RewardedAd, nullptr);
    EXPECT_FALSE(data().IsRewardedAdReady()) << "still loading";
    seconds(1.1f);
    EXPECT_TRUE(data().IsRewardedAdReady());
}

TEST_F(AdsManagerTest, AnOfflineStartAsksForNothingAndPollsEveryFiveSecondsUntilOnline) {
    device.reachable = false;
    AdsManager& m = manager();
    frames(1);
    EXPECT_TRUE(engine.log().contains("ADS INITIALIZED"));
    EXPECT_EQ(ads.adsMade(), 0);
    EXPECT_TRUE(m.checkingForInternet());
    seconds(12);
    EXPECT_EQ(ads.adsMade(), 0);
    device.reachable = true;
    seconds(2.9f);  // the third look was at 10 s: the next comes at 15 s
    EXPECT_EQ(ads.adsMade(), 0);
    // One frame, 12 s and 2.9 s put the clock at about 14.92 s; these 0.2 s carry it to about
    // 15.12 s, just past the look due at 15 s.
    seconds(0.2f);
    EXPECT_FALSE(m.checkingForInternet());
    EXPECT_EQ(ads.adsMade(), 3) << "the banner (never loaded), the interstitial and the rewarded video";
    seconds(1.1f);
    EXPECT_TRUE(m.bannerReady());
    EXPECT_TRUE(data().IsRewardedAdReady());
}

TEST_F(AdsManagerTest, TheFirstInterstitialComesOnceTheTimerPasses68Seconds) {
    AdsManager& m = manager();
    // Stops just short of the limit: 67.9 s shows no card, and 0.2 s more makes 68.1 s, which
    // does.
    seconds(67.9f);
    EXPECT_EQ(card(), nullptr);
    seconds(0.2f);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->kind, HouseAdKind::Interstitial);
    EXPECT_TRUE(engine.paused()) << "the game waits under the card";
    EXPECT_LT(m.interstitialTimer(), 0.1f) << "the timer restarts";
    const float gameTime = engine.time();
    seconds(5);
    EXPECT_FLOAT_EQ(engine.time(), gameTime) << "no game time passes under the card";
    // The five seconds of frames also outlast the card's one-second close delay, although game
    // time stood still; pressed sooner, the close button could refuse the click.
    ASSERT_TRUE(closeCard());
    EXPECT_FALSE(engine.paused());
    EXPECT_FALSE(data().IsAdShowing);
}

TEST_F(AdsManagerTest, ARewardedVideoRestartsTheInterstitialTimer) {
    readyManager();
    // Brings the clock to 60 s, about 58.5 s more after readyManager. Without a restart the timer
    // would have some 8 s left, so an interstitial would turn up well inside the 67 s wait below.
    seconds(60 - engine.time());
    raiseRewarded("gold");
    ASSERT_NE(card(), nullptr);
    watchToTheEnd();
    seconds(67);
    EXPECT_EQ(card(), nullptr) << "no interstitial within 68 s of the video";
    seconds(1.5f);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->kind, HouseAdKind::Interstitial);
}

TEST_F(AdsManagerTest, AGoldVideoWatchedToTheEndPays150AndShowsTheTotal) {
    readyManager();
    engine.createObject("t_gold").add<Text>().text = "40";
    store.setInt(keys::Gold, 40);
    raiseRewarded("gold");
    watchToTheEnd();
    EXPECT_EQ(gold(), 190);
    EXPECT_EQ(engine.find("t_gold")->get<Text>()->text, "190");
    EXPECT_TRUE(engine.log().contains("REWARDED VIDEO WATCH SUCCESS!!!"));
    EXPECT_EQ(reporter.goldVideos(), 1);
}

TEST_F(AdsManagerTest, AVideoClosedEarlyPaysNothingAndOnlyAsksForANewOne) {
    readyManager();
    store.setInt(keys::Gold, 40);
    // The start has already asked for its ads, so the count is compared with this baseline and not
    // with zero.
    const int made = ads.adsMade();
    raiseRewarded("gold");
    seconds(1.2f);  // past the skip delay, before the end
    ASSERT_FALSE(card()->finished);
    ASSERT_TRUE(closeCard());
    EXPECT_EQ(gold(), 40);
    EXPECT_FALSE(engine.log().contains("REWARDED VIDEO WATCH SUCCESS"));
    EXPECT_EQ(ads.adsMade(), made + 1);
    EXPECT_FALSE(data().IsAdShowing);
}

TEST_F(AdsManagerTest, ACompletedVideoAsksForOneNewVideoNotTwo) {
    readyManager();
    const int made = ads.adsMade();
    raiseRewarded("gold");
    watchToTheEnd();
    EXPECT_EQ(ads.adsMade(), made + 1);
    // One more ad made with the live count still at three means the watched video was released
    // when its successor was requested.
    EXPECT_EQ(ads.liveAds(), 3) << "the banner, the interstitial and the one new video";
}

TEST_F(AdsManagerTest, ShowRewardedWhileStillLoadingShowsNothingAndLeavesTheTimerRunning) {
    AdsManager& m = manager();
    frames(2);
    // raiseRewarded steps one frame, so an undisturbed timer must read more than this afterwards,
    // while a restarted one would have dropped back.
    const float timer = m.interstitialTimer();
    raiseRewarded("gold");
    EXPECT_EQ(card(), nullptr);
    EXPECT_GT(m.interstitialTimer(), timer);
    EXPECT_FALSE(data().IsAdShowing);
}

TEST_F(AdsManagerTest, GoldPaidByAVideoSaturatesInsteadOfWrappingRound) {
    readyManager();
    // Leaves room for 10 more gold while the video pays 150, so a plain int addition would
    // overflow by 140.
    store.setInt(keys::Gold, INT_MAX - 10);
    raiseRewarded("gold");
    watchToTheEnd();
    EXPECT_EQ(gold(), INT_MAX);
}

TEST_F(AdsManagerTest, ASecondManagerDoesNothing) {
    readyManager();
    // Held through a Handle because the object is destroyed during the next frame; a plain
    // reference would dangle, whereas the handle tests false.
    const Handle<AdsManager> second(&manager("Ads again"));
    EXPECT_FALSE(second->acting());
    frames(1);
    EXPECT_FALSE(second) << "it removes itself";
    store.setInt(keys::Gold, 0);
    raiseRewarded("gold");
    watchToTheEnd();
    EXPECT_EQ(gold(), 150) << "paid once, not once per manager";
}

TEST_F(AdsManagerTest, AVideoThatFailsToShowClearsTheOnScreenFlag) {
    readyManager();
    // Makes every attempt to show an ad fail although the video is loaded. It is set back to zero
    // below so that the later interstitial can appear.
    ads.settings().showFailureRate = 1;
    raiseRewarded("x2");
    frames(1);
    EXPECT_EQ(card(), nullptr);
    EXPECT_FALSE(data().IsAdShowing) << "otherwise interstitials would stop for good";
    ads.settings().showFailureRate = 0;
    // Longer than a whole 68 s period, so the interstitial is due by now whether or not the failed
    // video restarted the timer.
    seconds(69);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->kind, HouseAdKind::Interstitial);
}

TEST_F(AdsManagerTest, WhileAnAdIsOnScreenTheTimerWaitsInsteadOfRemakingTheInterstitial) {
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "IsLoading" : "IsAdShowing");
        // Each flag gets a world of its own, so neither the timer nor a card left open by the
        // first pass can affect the second.
        AdsWorld world;
        world.manager();
        world.seconds(2);
        (loading ? world.data().IsLoading : world.data().IsAdShowing) = true;
        // The three ads have loaded by now. The next 70 s take the timer past 68 s with the flag
        // still set, so an interstitial remade at each expiry would raise this count. After the
        // flag clears, a single frame must be enough to show the card, which a freshly requested
        // ad with its one-second load could not manage.
        const int made = world.ads.adsMade();
        world.seconds(70);
        EXPECT_EQ(world.ads.adsMade(), made);
        EXPECT_EQ(world.card(), nullptr);
        (loading ? world.data().IsLoading : world.data().IsAdShowing) = false;
        world.frames(1);
        ASSERT_NE(world.card(), nullptr) << "the kept interstitial shows once the screen is free";
    }
}

TEST_F(AdsManagerTest, AReplacedBannerOrVideoIsReleased) {
    readyManager();
    EXPECT_EQ(ads.liveAds(), 3);
    // Each raise requests a banner, an interstitial and a video again: 3 from the start plus 3
    // times 3 gives 12 made, while releasing the replaced ones keeps 3 alive.
    for (int i = 0; i < 3; ++i) EventSystem::Instance(engine).AdsEvents().AdsInitialized.raise();
    seconds(1.5f);
    EXPECT_EQ(ads.liveAds(), 3) << "one banner, one interstitial, one video";
    EXPECT_EQ(ads.adsMade(), 12);
}

TEST_F(AdsManagerTest, TheBannerHidesOnRequestAndABannerSwitchShowsItTwoSecondsLater) {
    AdsManager& m = readyManager();
    ASSERT_NE(m.bannerView(), nullptr);
    EXPECT_TRUE(m.bannerView()->visible()) << "a loaded banner shows itself";
    EventSystem::Instance(engine).AdsEvents().HideBanner.raise();
    EXPECT_TRUE(engine.log().contains("HIDE BANNER!"));
    EXPECT_FALSE(m.bannerView()->visible());
    // The switch is set before its first frame runs. The two checks that follow, at 1.9 s and 2.1
    // s, lie on either side of its two-second delay.
    engine.createObject("switch").add<game::BannerAd>().callBanner = true;
    seconds(1.9f);
    EXPECT_FALSE(m.bannerView()->visible());
    seconds(0.2f);
    EXPECT_TRUE(m.bannerView()->visible());
}

TEST_F(AdsManagerTest, AnInterstitialClosedAfterAnEditingScreenTellsHowItWasLeft) {
    struct Case {
        const char* placement;
        int expected;  // -1: no event
    };
    // The placement name given when the interstitial is raised decides what is reported at its
    // close: 1 stands for ExitEditing with true, 0 for false, and -1 is the starting value of got,
    // left alone when no event arrives.
    for (const Case c : {Case{"GameExitWithDone", 1}, Case{"ExitWithBackButton", 0}, Case{"StartGame", -1}}) {
        SCOPED_TRACE(c.placement);
        AdsWorld world;
        world.manager();
        world.seconds(1.5f);
        auto& listener = world.engine.createObject("listener").add<game::BannerAd>();  // any behaviour owns it
        int got = -1;
        EventSystem::Instance(world.engine).MainEvents().ExitEditing.subscribe(listener, "h", [&](bool done) {
            got = done ? 1 : 0;
        });
        EventSystem::Instance(world.engine).AdsEvents().ShowInterstitial.raise(c.placement);
        // The interstitial can be closed after its one-second delay. closeCard then steps one more
        // frame, in which the close notification arrives and ExitEditing is raised.
        world.seconds(1.1f);
        ASSERT_TRUE(world.closeCard());
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(AdsManagerTest, WithoutAProgressionServiceInitAnalyticsOnlySaysSoFourSecondsIn) {
    manager();
    seconds(3.9f);
    EXPECT_FALSE(engine.log().contains("InitAnalytics"));
    seconds(0.2f);
    EXPECT_TRUE(engine.log().contains("InitAnalytics"));
}

TEST(HouseAdsStream, LoadingAndShowingAdsDrawsNothingFromTheGamesRandomNumbers) {
    HouseAdsSettings chancy = quickAds();
    chancy.fillRate = 0.99f;  // every load draws its chances, and these fill
    chancy.failureRate = 0.01f;
    // Both engines are built with the same seed, and HouseAds takes a separate one. Their next
    // random bits can therefore agree only if the ads drew from their own stream; a single draw
    // from the engine's generator would put the two out of step and make a seeded match depend on
    // advertising.
    AdsWorld withAds(chancy), without(chancy);
    withAds.manager();
    withAds.seconds(70);
    ASSERT_NE(withAds.card(), nullptr) << "an interstitial is up";
    withAds.seconds(2);
    ASSERT_TRUE(withAds.closeCard());
    without.seconds(1);
    // More than the three ads requested at the start, so the comparison also covers loading that
    // went on after them.
    EXPECT_GT(withAds.ads.adsMade(), 3);
    EXPECT_EQ(withAds.engine.random().nextBits(), without.engine.random().nextBits());
}

TEST_F(AdsManagerTest, WithoutAnSdkNothingHappensAndNothingBreaks) {
    // Replaces the SDK that the world's constructor provided. This has to come before the
    // manager's first frame, when it would start the SDK and request ads. The 70 s below then run
    // past the moment an interstitial would be due.
    engine.provide<AdsSdk>(nullptr);
    manager();
    raiseRewarded("gold");
    seconds(70);
    EXPECT_EQ(ads.adsMade(), 0);
    EXPECT_EQ(card(), nullptr);
}

}  // namespace
}  // namespace ads_test
