// The arenas as the offscreen driver draws them: mostly sea in the theme's
// colour, the player's ship where the camera trails it, and the match HUD in
// its corners. Skipped, saying why, where no OpenGL driver can be had.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/controll.h"
#include "content/models/arena_looks.h"
#include "content/scene_catalog.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/view.h"
#include "platform/store/memory_store.h"
#include "services/match_report.h"

#if PLATFORM_HAS_WINDOW
#include "platform/app/sdl/desktop_runner.h"

namespace {

using namespace platform;
using game::Controll;

constexpr int kWidth = 960, kHeight = 540;

struct Box {
    int x0, y0, x1, y1;
};

template <class Test>
double shareIn(const Picture& p, Box b, Test test) {
    long hit = 0, all = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, p.height); ++y)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, p.width); ++x, ++all)
            if (test(p.colorAt(x, y))) ++hit;
    return all ? static_cast<double>(hit) / static_cast<double>(all) : 0;
}

float gap(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Sea pixels: near the theme's water colour, allowing for waves, light and fog.
auto seaLike(Color sea) {
    return [sea](Color c) { return c.b > c.r + 0.1f && gap(c, sea) < 0.45f; };
}

class ArenaLookRender : public ::testing::Test {
protected:
    ArenaLookRender() : engine(11), physics(engine) {
        engine.provide<KeyValueStore>(&store);
        engine.provide<AudioOutput>(&audio);
        engine.provide<game::MatchReporter>(&reporter);
        game::registerContent(engine);
    }
    ~ArenaLookRender() override { runner.detach(); }

    // The arena after a second and a half of play, or nothing when no GL driver opens.
    std::optional<Picture> draw(const char* scene) {
        DesktopConfig config;
        config.offscreen = true;
        config.width = kWidth;
        config.height = kHeight;
        config.audio = false;
        config.fixedFrameTime = 1.0f / 60;
        std::string error;
        if (!runner.open(config, error)) {
            skipped = "no OpenGL driver for offscreen rendering: " + error;
            return std::nullopt;
        }
        runner.attach(engine);
        if (!engine.loadSceneNow(scene)) return std::nullopt;
        runner.run(90);
        return runner.capture();
    }

    Controll* player() {
        for (SceneObject* o : engine.findAllWithTag("Player"))
            if (auto* c = o->get<game::Controll>(); c && !c->Bot) return c;
        return nullptr;
    }

    Engine engine;
    PhysicsWorld physics;
    MemoryStore store;
    SilentAudio audio;
    game::MatchReporter reporter;
    DesktopRunner runner;
    std::string skipped;
};

TEST_F(ArenaLookRender, IceArenaShowsSeaTheShipAtTheCentreAndTheHud) {
    const std::optional<Picture> shot = draw("1");
    if (!shot) {
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        FAIL() << "arena 1 did not load";
    }
    const Picture& p = *shot;
    const Color sea = game::arenaLook("ice").sea;

    EXPECT_GT(shareIn(p, {0, 0, kWidth, kHeight}, seaLike(sea)), 0.6) << "the sea fills most of the view";

    // The camera trails the player's ship: it is drawn near the middle, and
    // there the picture is hull, deck and sails rather than water.
    Controll* c = player();
    ASSERT_NE(c, nullptr);
    const Camera* cam = Camera::main(engine);
    ASSERT_NE(cam, nullptr);
    const Vec3 at =
        worldToScreen(makeView(*cam, static_cast<float>(kWidth) / kHeight), c->object().position(), kWidth, kHeight);
    EXPECT_NEAR(at.x, kWidth / 2.0f, kWidth * 0.05f);
    EXPECT_NEAR(at.y, kHeight / 2.0f, kHeight * 0.1f);
    const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
    const Box ship{cx - 18, cy - 40, cx + 18, cy + 10};
    const auto notSea = [&](Color col) { return !seaLike(sea)(col); };
    EXPECT_GT(shareIn(p, ship, notSea), 0.5) << "a ship, not open water, at the centre";
    // Its sails are pale and its hull warm: both show.
    EXPECT_GT(shareIn(p, ship, [](Color col) { return col.r > 0.75f && col.g > 0.75f && col.b > 0.7f; }), 0.1);
    EXPECT_GT(shareIn(p, ship, [](Color col) { return col.r > col.b + 0.1f; }), 0.2);

    // The HUD over it all: the level bar across the top, the fire button bottom right.
    const auto dark = [](Color col) { return col.r + col.g + col.b < 0.8f; };
    EXPECT_GT(shareIn(p, {kWidth * 7 / 20, kHeight / 30, kWidth * 13 / 20, kHeight / 16}, dark), 0.8)
        << "the level bar drawn across the top";
    EXPECT_GT(
        shareIn(p, {kWidth * 4 / 5, kHeight * 3 / 4, kWidth, kHeight}, [](Color col) { return col.r > col.b + 0.3f; }),
        0.15)
        << "the fire button drawn bottom right";
}

TEST_F(ArenaLookRender, StormArenaIsDarkerThanTheSummerOne) {
    const std::optional<Picture> storm = draw("3");
    if (!storm) {
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        FAIL() << "arena 3 did not load";
    }
    ASSERT_TRUE(engine.loadSceneNow("2"));
    runner.run(90);
    const Picture summer = runner.capture();
    auto brightness = [](const Picture& p) {
        double sum = 0;
        for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y)
            for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
                const Color c = p.colorAt(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum / (kWidth / 2.0 * kHeight / 2.0);
    };
    EXPECT_LT(brightness(*storm), brightness(summer) * 0.75);
    EXPECT_GT(shareIn(summer, {0, 0, kWidth, kHeight}, seaLike(game::arenaLook("summer").sea)), 0.6);
    EXPECT_GT(shareIn(*storm, {0, 0, kWidth, kHeight}, seaLike(game::arenaLook("storm").sea)), 0.6);
}

}  // namespace
#endif
