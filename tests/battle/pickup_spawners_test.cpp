/*
 * Steps an engine with barrel spawners in it and checks when barrels appear, how long a
 * replacement takes, and that spawners do not disturb each other. The fixture supplies a barrel
 * template that counts its builds, a helper that sets up a spawner, and another that removes a
 * barrel and times its return. A spawner puts its barrel out on its first frame, so tests step the
 * engine before they touch boxCurrent. Times are compared to the exact frame, which relies on
 * kFrame adding up without rounding.
 */
#include "battle/pickup_spawners.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/case_names.h"

namespace game {
namespace {

// A power of two, so the countdown arithmetic is exact and the frame on
// which a barrel comes back is known to the frame.
constexpr float kFrame = 1.0f / 64;

class PickupSpawnerTest : public ::testing::Test {
protected:
    PickupSpawnerTest() {
        barrel.name = "barrel";
        barrel.build = [this](platform::Engine& e) -> platform::SceneObject& {
            // The build runs once for every barrel put out, so this counts barrels across all the
            // spawners of a test.
            ++built;
            auto& o = e.createObject("barrel template");
            o.setTag("Item");
            o.setEulerAngles({0, 45, 0});
            return o;
        };
    }

    template <class Spawner>
    Spawner& spawner(platform::Vec3 at, float respawnTime) {
        auto& o = engine.createObject("spawn point");
        o.setPosition(at);
        auto& s = o.add<Spawner>();
        s.box = barrel;
        s.respawnTime = respawnTime;
        return s;
    }

    // Removes the spawner's barrel and returns the game time from the moment
    // it was gone until the next barrel was out.
    float secondsUntilBack(PickupRespawn& s, const std::function<void(platform::SceneObject&)>& remove) {
        // Needs a barrel that is already out, since boxCurrent is dereferenced here.
        remove(*s.boxCurrent);
        // A queued destroy takes effect only at the end of a frame, while an immediate one skips
        // this loop. Either way the clock starts when the barrel is really gone. The limits on
        // both loops make a broken spawner fail the test instead of hanging it.
        for (int n = 0; s.boxCurrent && n < 10000; ++n) engine.step(kFrame);
        const double goneAt = engine.preciseTime();
        for (int n = 0; !s.boxCurrent && n < 100000; ++n) engine.step(kFrame);
        return static_cast<float>(engine.preciseTime() - goneAt);
    }
    float secondsUntilBack(PickupRespawn& s) {
        return secondsUntilBack(s, [this](platform::SceneObject& o) { engine.destroy(o); });
    }

    platform::Engine engine;
    platform::Template barrel;
    int built = 0;
};

TEST_F(PickupSpawnerTest, PutsANamedBarrelOnItsSpotOnTheFirstFrame) {
    auto& exp = spawner<BoxRespawn>({3, 0, 4}, 10);
    auto& hp = spawner<HpRespawn>({-7, 0, 1}, 10);
    engine.step(kFrame);

    ASSERT_TRUE(exp.boxCurrent);
    ASSERT_TRUE(hp.boxCurrent);
    EXPECT_EQ(exp.boxCurrent->name(), "ExpBarrel");
    EXPECT_EQ(hp.boxCurrent->name(), "HpBarrel");
    EXPECT_EQ(exp.boxCurrent->position(), (platform::Vec3{3, 0, 4}));
    EXPECT_NEAR(hp.boxCurrent->eulerAngles().y, 45, 1e-3);  // the template's own rotation
    EXPECT_EQ(built, 2);
}

TEST_F(PickupSpawnerTest, HoldsTheCountdownWhileTheBarrelFloats) {
    auto& s = spawner<BoxRespawn>({}, 10);
    for (int i = 0; i < 64 * 30; ++i) engine.step(kFrame);
    EXPECT_EQ(built, 1);
    // Thirty seconds is three times the respawn time, yet the timer still holds the full 10
    // because it does not run while a barrel is out.
    EXPECT_FLOAT_EQ(s.timer, 10);
    EXPECT_TRUE(s.framesAsleep()) << "nothing to do until the barrel goes";
}

// However the barrel goes, the countdown starts on the next frame and the new
// barrel comes 10 s plus one frame later.
struct RemovalCase {
    const char* how;
    std::function<void(platform::Engine&, platform::SceneObject&)> remove;
};

class BarrelRemoval : public PickupSpawnerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(BarrelRemoval, StartsTheRespawnCountdown) {
    auto& s = spawner<HpRespawn>({}, 10);
    for (int i = 0; i < 64 * 5; ++i) engine.step(kFrame);  // floats a while first
    ASSERT_TRUE(s.boxCurrent);
    const float back = secondsUntilBack(s, [this](platform::SceneObject& o) { GetParam().remove(engine, o); });
    // The extra frame is the one in which the spawner notices the loss; then come 640 frames of
    // countdown, 641 / 64 = 10.015625 seconds in all.
    EXPECT_FLOAT_EQ(back, 10 + kFrame) << GetParam().how;
    EXPECT_EQ(built, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, BarrelRemoval,
                         ::testing::Values(RemovalCase{"taken (end of frame)", [](auto& e, auto& o) { e.destroy(o); }},
                                           RemovalCase{"removed at once",
                                                       [](auto& e, auto& o) { e.destroyImmediate(o); }},
                                           RemovalCase{"parent removed",
                                                       [](auto& e, auto& o) {
                                                           o.setParent(&e.createObject("raft"));
                                                           // Only the raft is destroyed and the barrel goes as
                                                           // its child, so the spawner must notice a loss that
                                                           // nobody asked for on the barrel itself.
                                                           e.destroy(*o.parent());
                                                       }}),
                         test_names::byDescription);

TEST_F(PickupSpawnerTest, BarrelRemovedLaterByADelayedDestroyCountsFromThen) {
    auto& s = spawner<BoxRespawn>({}, 2);
    engine.step(kFrame);
    const double askedAt = engine.preciseTime();
    double goneAt = 0;
    const float back = secondsUntilBack(s, [&](platform::SceneObject& o) {
        engine.destroy(o, 1.0f);
        // Steps on until the barrel has really gone, so the helper's own wait finds nothing to do
        // and its clock starts at that moment, not at the request a second earlier.
        for (int n = 0; s.boxCurrent && n < 1000; ++n) engine.step(kFrame);
        goneAt = engine.preciseTime();
    });
    EXPECT_NEAR(goneAt - askedAt, 1.0, 2 * kFrame);
    EXPECT_FLOAT_EQ(back, 2 + kFrame);
}

TEST_F(PickupSpawnerTest, TwoSpotsKeepTheirOwnBarrelAndTime) {
    auto& a = spawner<BoxRespawn>({0, 0, 0}, 1);
    auto& b = spawner<BoxRespawn>({0, 0, 0}, 3);  // even on the same spot
    engine.step(kFrame);
    ASSERT_TRUE(a.boxCurrent && b.boxCurrent);
    EXPECT_FALSE(a.boxCurrent == b.boxCurrent);

    // Keeps hold of this particular barrel, so that a replacement put out in the meantime would be
    // noticed as a different object.
    const platform::ObjectRef bBarrel = b.boxCurrent;
    EXPECT_FLOAT_EQ(secondsUntilBack(a), 1 + kFrame);
    EXPECT_TRUE(b.boxCurrent == bBarrel);
    EXPECT_FLOAT_EQ(b.timer, 3);

    engine.destroy(*a.boxCurrent);
    engine.destroy(*b.boxCurrent);
    engine.step(kFrame);
    const double goneAt = engine.preciseTime();
    // The value -1 means not back yet. Each time is recorded once, and the loop ends with b
    // because its countdown is the longer one.
    double aBack = -1, bBack = -1;
    for (int n = 0; n < 1000 && bBack < 0; ++n) {
        engine.step(kFrame);
        if (aBack < 0 && a.boxCurrent) aBack = engine.preciseTime() - goneAt;
        if (bBack < 0 && b.boxCurrent) bBack = engine.preciseTime() - goneAt;
    }
    EXPECT_DOUBLE_EQ(aBack, 1 + kFrame);
    EXPECT_DOUBLE_EQ(bBack, 3 + kFrame);
    // Two barrels at the start, one more when a's was replaced, and two after both were removed
    // together.
    EXPECT_EQ(built, 5);
}

}  // namespace
}  // namespace game
