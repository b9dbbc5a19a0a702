#include "results/reward_scene.h"

#include <gtest/gtest.h>

#include <climits>

#include "hangar/hangar_world.h"
#include "hangar/quick_house_ads.h"
#include "platform/sdk/house_ads.h"
#include "results/match_reward.h"
#include "results/reward_amounts.h"
#include "services/ads_manager.h"
#include "services/event_system.h"
#include "services/game_data.h"

namespace hangar_test {
namespace {

namespace keys = game::keys;

// The results screen with the ads manager running beside it, as after a
// match in a run that started in the start-up scene.
class RewardSceneTest : public ::testing::Test, protected HangarWorld {
protected:
    RewardSceneTest() : ads(engine, 5, quickAds()) {
        engine.provide<AdsSdk>(&ads);
        store.setInt(keys::firstStart12, 1);
        SceneObject& host = engine.createObject("Ads");
        host.add<game::AdsManager>();
        engine.keepAcrossLoads(host);
        frames(40);  // the ads load
    }
    // As the match director leaves it when a match ends.
    void result(int place, int kills = 0) { game::recordMatchResult(store, place, kills); }
    int gold() const { return store.getInt(keys::Gold); }
    game::RewardScene* screen() { return game::RewardScene::self(engine).get(); }
    HouseAdCard* card() const { return houseAdCard(*this); }
    void watchToTheEnd() { hangar_test::watchToTheEnd(*this); }

    HouseAds ads;
};

struct PayoutCase {
    const char* what;
    int place;
    int base;  // paid when the screen opens, shown in "t_gold"
    bool win;
};

TEST_F(RewardSceneTest, TheFirstFramePaysTheBaseAmountByPlace) {
    const PayoutCase cases[] = {
        {"first place", 1, 160, true},
        {"nothing stored counts as first", 0, 160, true},
        {"second place already loses", 2, 110, false},
        {"third", 3, 95, false},
        {"ninth, the last that pays", 9, 5, false},
        {"tenth pays nothing rather than taking gold", 10, 0, false},
        {"a place far out of range", 4000, 0, false},
    };
    for (const PayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        result(c.place, 4);
        store.setInt(keys::Gold, 50);
        enter("Reward");
        EXPECT_EQ(gold(), 50 + c.base);
        EXPECT_EQ(text("t_gold"), std::to_string(c.base));
        EXPECT_EQ(text("t_goldTotal"), std::to_string(50 + c.base));
        EXPECT_EQ(text("t_place"), std::to_string(c.place));
        EXPECT_EQ(text("t_kills"), "4");
        EXPECT_EQ(text("t_status"), c.win ? "VICTORY!" : "YOU LOSE");
        frames(1);  // destruction is at the end of the frame
        EXPECT_EQ(engine.find("b_next") != nullptr, c.win);
        EXPECT_EQ(engine.find("b_tryagain") != nullptr, !c.win);
        seconds(2);
        EXPECT_EQ(text("t_goldCount"), c.base > 0 ? "+" + std::to_string(c.base) : "0") << "counted up";
        EXPECT_EQ(gold(), 50 + c.base) << "paid once";
    }
}

// The start pays what a closed window left due; after the screen has paid
// there is nothing left for it, nor for a second visit to the screen.
TEST_F(RewardSceneTest, AStartOrASecondVisitAfterTheScreenPaidPaysNothingMore) {
    result(3);
    store.setInt(keys::Gold, 50);
    enter("Reward");
    EXPECT_EQ(gold(), 50 + game::baseReward(3));
    EXPECT_EQ(game::payRewardDue(store), 50 + game::baseReward(3));
    enter("Reward");
    EXPECT_EQ(gold(), 50 + game::baseReward(3));
    EXPECT_EQ(text("t_gold"), std::to_string(game::baseReward(3))) << "the place's amount is still shown";
}

TEST_F(RewardSceneTest, ADoublingVideoPaysTwiceTheBaseOnTopAtMostOncePerVisit) {
    result(3);
    store.setInt(keys::Gold, 0);
    enter("Reward");
    ASSERT_TRUE(button("b_x2")->click());
    EXPECT_FALSE(button("b_x2")->interactable) << "asked for once per visit";
    frames(1);
    watchToTheEnd();
    EXPECT_EQ(text("t_gold"), "190");
    EXPECT_EQ(gold(), 285) << "95 when the screen opened, 190 on top";
    EXPECT_EQ(text("t_goldTotal"), "285");
    EXPECT_EQ(reporter.doubledRewards(), 1);
    screen()->rewardPlayerx2();  // a second doubling for the same visit
    EXPECT_EQ(gold(), 285);
}

TEST_F(RewardSceneTest, ADoublingEarnedAfterThePlayerLeftIsPaidIntoTheProfile) {
    result(2);
    store.setInt(keys::Gold, 0);
    enter("Reward");
    ASSERT_TRUE(button("b_x2")->click());
    frames(1);
    ASSERT_NE(card(), nullptr);
    ASSERT_TRUE(button("b_menu")->click());  // a press that slipped through before the video
    // The engine is paused under the card, so the load waits; drop the screen by hand.
    engine.destroyImmediate(*engine.find("RewardScene"));
    ASSERT_EQ(screen(), nullptr);
    store.setInt(keys::place, 9);  // a later match's place must not change what is owed
    watchToTheEnd();
    EXPECT_EQ(gold(), 110 + 220);
    EXPECT_EQ(reporter.doubledRewards(), 1);
}

TEST_F(RewardSceneTest, AGoldVideoShowsTheNewTotalInTheTotalsLabel) {
    result(1);
    store.setInt(keys::Gold, 40);
    enter("Reward");
    game::EventSystem::Instance(engine).AdsEvents().ShowRewarded.raise("gold");
    frames(1);
    watchToTheEnd();
    EXPECT_EQ(gold(), 40 + 160 + 150);
    EXPECT_EQ(text("t_goldTotal"), "350");
    EXPECT_EQ(text("t_gold"), "160") << "this match's gold stays where it is";
}

TEST_F(RewardSceneTest, WithNoVideoLoadedTheDoublingButtonStillGoesOffAndNothingIsPaid) {
    ads.settings().fillRate = 0;
    game::GameData::Instance(engine).RewardedAd.reset();
    result(4);
    store.setInt(keys::Gold, 0);
    enter("Reward");
    ASSERT_TRUE(button("b_x2")->click());
    frames(5);
    EXPECT_EQ(card(), nullptr);
    EXPECT_FALSE(button("b_x2")->interactable);
    EXPECT_EQ(gold(), 80);
    enter("Reward");
    EXPECT_TRUE(button("b_x2")->interactable) << "a new visit may ask again";
}

struct NextCase {
    const char* what;
    int tutorMenu, startCounts;
    const char* scene;
    int countsAfter;
};

class RewardNextTest : public RewardSceneTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(RewardNextTest, NextAdvancesTheCounterOnceAndLoadsTheArenaItNames) {
    const NextCase& c = GetParam();
    result(1);
    store.setInt(keys::TutorMenu, c.tutorMenu);
    store.setInt(keys::StartCounts, c.startCounts);
    enter("Reward");
    ASSERT_TRUE(button("b_next")->click());
    button("b_next")->click();  // pressed twice in one frame
    EXPECT_EQ(store.getInt(keys::StartCounts), c.countsAfter);
    EXPECT_EQ(audio.countOf("click"), c.tutorMenu ? 1u : 0u);
    frames(1);
    EXPECT_EQ(engine.sceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, RewardNextTest,
    ::testing::Values(NextCase{"after_the_hangar_tutorial_from_3", 1, 3, "1", 1},
                      NextCase{"after_the_hangar_tutorial_from_1", 1, 1, "2", 2},
                      NextCase{"before_the_hangar_tutorial", 0, 1, "Menu", 1},
                      NextCase{"before_the_hangar_tutorial_from_3", 0, 3, "Menu", 3},
                      // A hand-edited counter used to overflow here; it names arena 1, so Next goes on to 2.
                      NextCase{"a_counter_at_the_integer_limit", 1, INT_MAX, "2", 2},
                      NextCase{"a_negative_counter", 1, -5, "2", 2}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.what); });

TEST_F(RewardSceneTest, TheHangarButtonClicksAndGoesBack) {
    result(5);
    enter("Reward");
    ASSERT_TRUE(button("b_menu")->click());
    EXPECT_EQ(audio.countOf("click"), 1u);
    frames(1);
    EXPECT_EQ(engine.sceneName(), "Menu");
}

TEST(RewardAmounts, DoubledIsTwiceTheBaseAndNoPlacePaysBelowZero) {
    for (int place = -3; place <= 40; ++place) {
        SCOPED_TRACE(place);
        EXPECT_GE(game::baseReward(place), 0);
        EXPECT_EQ(game::doubledReward(place), 2 * game::baseReward(place));
    }
    EXPECT_EQ(game::baseReward(1) + game::doubledReward(1), 480);
    EXPECT_EQ(game::baseReward(3) + game::doubledReward(3), 285);
    EXPECT_EQ(game::baseReward(9), 5);
    EXPECT_EQ(game::baseReward(10), 0);
    EXPECT_EQ(game::baseReward(2147483647), 0);
}

}  // namespace
}  // namespace hangar_test
