// The hangar's gold video: the button under the sound switch plays a
// rewarded video when one is loaded, and the gold comes only with its end.
#include <gtest/gtest.h>

#include "hangar/hangar_fixture.h"
#include "hangar/quick_house_ads.h"
#include "services/ads_manager.h"
#include "services/game_data.h"

namespace hangar_test {
namespace {

class GoldVideoTest : public HangarFixture {
protected:
    GoldVideoTest() : ads(engine, 5, quickAds()) {
        engine.provide<AdsSdk>(&ads);
        SceneObject& host = engine.createObject("Ads");
        host.add<game::AdsManager>();
        engine.keepAcrossLoads(host);
        returningPlayer(40);
        frames(40);  // the ads load
        openHangar();
    }
    Button* videoButton() const { return button("b_goldVideo"); }

    HouseAds ads;
};

TEST_F(GoldVideoTest, AWatchedVideoPaysItsGoldAndShowsTheNewTotal) {
    ASSERT_NE(videoButton(), nullptr);
    EXPECT_EQ(text("t_goldVideo"), "+150");
    ASSERT_TRUE(videoButton()->click());
    frames(1);
    ASSERT_NE(houseAdCard(*this), nullptr);
    EXPECT_EQ(gold(), 40) << "nothing before the end";
    watchToTheEnd(*this);
    EXPECT_EQ(gold(), 190);
    EXPECT_EQ(text("t_gold"), "190");
    EXPECT_EQ(reporter.goldVideos(), 1);
    frames(1);
    EXPECT_FALSE(videoButton()->interactable) << "the next video is still loading";
    seconds(1);
    EXPECT_TRUE(videoButton()->interactable) << "another may be watched";
}

TEST_F(GoldVideoTest, AVideoClosedBeforeItsEndPaysNothing) {
    ASSERT_TRUE(videoButton()->click());
    frames(1);
    ASSERT_NE(houseAdCard(*this), nullptr);
    seconds(1);  // past the skip delay, short of the end
    ASSERT_FALSE(houseAdCard(*this)->finished);
    ASSERT_TRUE(button(kHouseAdCloseName)->click());
    frames(1);
    EXPECT_EQ(gold(), 40);
    EXPECT_EQ(text("t_gold"), "40");
}

TEST_F(GoldVideoTest, WithNoVideoLoadedTheButtonIsDimmedAndPaysNothing) {
    ads.settings().fillRate = 0;
    game::GameData::Instance(engine).RewardedAd.reset();
    frames(1);
    EXPECT_FALSE(videoButton()->interactable);
    EXPECT_FALSE(videoButton()->click());
    frames(5);
    EXPECT_EQ(houseAdCard(*this), nullptr);
    EXPECT_EQ(gold(), 40);
}

// The shops' panels reach up under the sound switch, where the button sits.
TEST_F(GoldVideoTest, TheButtonShowsOnTheMainViewOnly) {
    EXPECT_TRUE(shown("b_goldVideo"));
    ASSERT_TRUE(button("b_ships")->click());
    frames(1);
    EXPECT_FALSE(shown("b_goldVideo"));
    ASSERT_TRUE(button("b_back")->click());
    frames(1);
    EXPECT_TRUE(shown("b_goldVideo"));
}

}  // namespace
}  // namespace hangar_test
