#include "battle/scene_utils/motion.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

void runSeconds(platform::Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.step(kFrame);
}

void expectNear(platform::Vec3 a, platform::Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(RotateBehaviour, QuarterTurnPerSecondAboutItsOwnVerticalAxis) {
    platform::Engine engine;
    auto& parent = engine.createObject("tilted");
    parent.setEulerAngles({90, 0, 0});  // the object's own up now points along world -z
    auto& spinner = engine.createObject("spinner", &parent);
    spinner.add<Rotate>().RotVector3 = {0, 90, 0};

    runSeconds(engine, 1);
    // A quarter turn about its own up axis turns its forward from its parent's
    // forward to its parent's right, whatever the parent's pose.
    expectNear(spinner.forward(), parent.right());
    expectNear(spinner.rotation().up(), parent.rotation().up());
}

TEST(TileMoveBehaviour, GrowsTheHeightOnly) {
    platform::Engine engine;
    auto& obj = engine.createObject("tiles");
    auto& sprite = obj.add<platform::SpriteRenderer>();
    sprite.size = {3, 2};
    obj.add<TileMove>();
    runSeconds(engine, 2);
    EXPECT_NEAR(sprite.size.y, 4, 1e-3);
    EXPECT_FLOAT_EQ(sprite.size.x, 3);
}

TEST(PosToPosBehaviour, FollowsThePositionNotTheRotationThenStaysWhenTheParentGoes) {
    platform::Engine engine;
    auto& ship = engine.createObject("ship");
    auto& bar = engine.createObject("bar", &ship);
    bar.setLocalPosition({0, 4, 0});
    bar.add<PosToPos>();

    engine.step(kFrame);
    EXPECT_EQ(bar.parent(), nullptr);

    ship.setPosition({10, 0, -5});
    ship.setEulerAngles({0, 90, 0});
    engine.step(kFrame);
    expectNear(bar.position(), {10, 0, -5});
    expectNear(bar.eulerAngles(), {0, 0, 0});

    engine.destroy(ship);
    engine.step(kFrame);  // the ship goes at the end of this frame
    engine.step(kFrame);  // the follower notices and removes itself
    engine.step(kFrame);
    EXPECT_TRUE(bar.alive());
    EXPECT_EQ(bar.get<PosToPos>(), nullptr);
    expectNear(bar.position(), {10, 0, -5});
}

}  // namespace
}  // namespace game
