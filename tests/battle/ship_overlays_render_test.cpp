// The player's status bar as the offscreen driver draws arena "1": the bar
// must really be on screen, above the ship, in the colour its hit points say.
#include "battle_fixture.h"
#include "platform/render/view.h"

#if PLATFORM_HAS_WINDOW
#include "platform/app/sdl/desktop_runner.h"

namespace battle_test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool pureGreen(Color c) { return c.g > 0.8f && c.r < 0.25f && c.b < 0.25f; }
bool amber(Color c) { return c.r > 0.8f && c.g > 0.6f && c.g < 0.95f && c.b < 0.25f; }

// Pixels passing `test` in a box around a screen point.
int countAround(const Picture& p, Vec3 at, int halfW, int halfH, bool (*test)(Color)) {
    int n = 0;
    for (int y = static_cast<int>(at.y) - halfH; y <= static_cast<int>(at.y) + halfH; ++y)
        for (int x = static_cast<int>(at.x) - halfW; x <= static_cast<int>(at.x) + halfW; ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height && test(p.colorAt(x, y))) ++n;
    return n;
}

TEST(ArenaOverlaysDrawn, PlayersBarShowsAboveTheShipInItsHitPointColour) {
    BattleWorld world(5);
    DesktopConfig config;
    config.offscreen = true;
    config.width = kWidth;
    config.height = kHeight;
    config.audio = false;
    config.fixedFrameTime = kFrame;
    DesktopRunner runner;
    std::string error;
    if (!runner.open(config, error)) GTEST_SKIP() << "no OpenGL driver for offscreen rendering: " << error;
    runner.attach(world.engine);
    ASSERT_TRUE(world.engine.loadSceneNow("1"));
    runner.run(90);

    Controll* player = nullptr;
    for (SceneObject* o : world.engine.findAllWithTag("Player"))
        if (auto* c = o->get<Controll>(); c && !c->Bot) player = c;
    ASSERT_NE(player, nullptr);
    auto* bar = player->infoBar->get<game::InfoBar>();
    const Camera* cam = Camera::main(world.engine);
    ASSERT_NE(cam, nullptr);

    auto barCentre = [&] {
        const View view = makeView(*cam, static_cast<float>(kWidth) / kHeight);
        // The bar grows from its left end: look at its middle.
        const Vec3 left = bar->hp->position();
        const float width = bar->hp->get<SpriteRenderer>()->size.x * bar->hp->lossyScale().x;
        return worldToScreen(view, left + view.right * (width / 2), kWidth, kHeight);
    };
    Picture full = runner.capture();
    const Vec3 at = barCentre();
    EXPECT_LT(at.y, worldToScreen(makeView(*cam, static_cast<float>(kWidth) / kHeight), player->object().position(),
                                  kWidth, kHeight)
                        .y)
        << "the bar floats above its ship";
    EXPECT_GT(countAround(full, at, 30, 8, pureGreen), 150) << "a full bar is green";

    player->DoDamage(player->maxHp * 0.6f);  // 40 % left: amber
    runner.run(2);
    Picture hurt = runner.capture();
    EXPECT_GT(countAround(hurt, barCentre(), 20, 8, amber), 100) << "a bar at 40 % turns amber";
    runner.detach();
}

}  // namespace
}  // namespace battle_test
#endif
