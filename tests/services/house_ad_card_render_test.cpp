// A doubling video as the offscreen driver draws it over the results screen:
// the card covers the whole screen, presses land on the card and not on the
// screen beneath, and the game waits under it. With BROADSIDE_SHOTS set to a
// folder, the frame is written there as rewarded-video.png.
#include <cstdlib>

#include "content/balance.h"
#include "content/house_ad_cards.h"
#include "hangar/hangar_world.h"
#include "services/ads_manager.h"

#if PLATFORM_HAS_WINDOW
#include "platform/app/sdl/desktop_runner.h"
#include "platform/render/sdl/png_file.h"
#include "platform/ui/ui_layout.h"

namespace hangar_test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

HouseAdsSettings gameAds() {
    HouseAdsSettings s;
    s.loadSeconds = game::balance::houseAdLoadSeconds;
    s.videoSeconds = game::balance::houseAdVideoSeconds;
    s.skipDelay = game::balance::houseAdSkipDelay;
    return s;
}

bool cardShade(Color c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.15f; }

TEST(HouseAdCardDrawn, ADoublingVideoCoversTheScreenAndTakesThePresses) {
    HangarWorld world;
    HouseAds ads(world.engine, 3, gameAds());
    ads.setDecorator(game::decorateHouseAdCard);
    world.engine.provide<AdsSdk>(&ads);
    world.store.setInt(game::keys::firstStart12, 1);
    world.store.setInt(game::keys::place, 3);
    SceneObject& host = world.engine.createObject("Ads");
    host.add<game::AdsManager>();
    world.engine.keepAcrossLoads(host);

    DesktopConfig config;
    config.offscreen = true;
    config.width = kWidth;
    config.height = kHeight;
    config.audio = false;
    config.fixedFrameTime = 1.0f / 60.0f;
    DesktopRunner runner;
    std::string error;
    if (!runner.open(config, error)) GTEST_SKIP() << "no OpenGL driver for offscreen rendering: " << error;
    // Drawn only at the end: the frames before are stepped without a renderer.
    PictureLibrary pictures;
    world.engine.provide<PictureLibrary>(&pictures);
    ASSERT_TRUE(world.engine.loadSceneNow("Reward"));
    world.frames(150);  // the video loads

    const UiLayout before = layoutUi(world.engine, kWidth, kHeight);
    const UiNode* x2 = before.find(world.engine.find("b_x2"));
    ASSERT_NE(x2, nullptr);
    const Vec2 x2At{x2->rect.x + x2->rect.width / 2, x2->rect.y + x2->rect.height / 2};
    ASSERT_TRUE(world.button("b_x2")->click());
    world.frames(198);  // a little over three seconds into the video
    runner.attach(world.engine);
    runner.run(2);
    ASSERT_TRUE(world.engine.paused());

    const UiLayout over = layoutUi(world.engine, kWidth, kHeight);
    const UiNode* hit = over.hit(x2At);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object->root(), world.engine.find(kHouseAdCardName)) << "the press lands on the card";

    const Picture frame = runner.capture();
    for (auto [x, y] : {std::pair{4, 4}, {kWidth - 300, kHeight - 4}, {4, kHeight - 80}})
        EXPECT_TRUE(cardShade(frame.colorAt(x, y))) << "at " << x << "," << y;
    EXPECT_EQ(world.text("t_adCountdown"), "Reward in 3 s");
    if (const char* dir = std::getenv("BROADSIDE_SHOTS")) {
        ASSERT_TRUE(writePng(std::string(dir) + "/rewarded-video.png", frame, error)) << error;
    }
}

}  // namespace
}  // namespace hangar_test
#endif
