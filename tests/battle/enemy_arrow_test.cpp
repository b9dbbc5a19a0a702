/*
 * Checks the pointer that buildEnemyArrow makes for a ship: where it stands, which way it turns
 * and when it goes away. The fixture builds a ship, its controller, the pointer and an enemy; a
 * test changes one of them, steps the engine in frames of 1/60 second and reads the pointer's
 * transform. With a target the pointer stands on the ship, without one at kHidden. The removal
 * tests hold an ObjectRef, which reads false once its object is gone.
 */
#include "battle/enemy_arrow.h"

#include <gtest/gtest.h>

#include "battle/controll.h"
#include "content/ship_overlays.h"
#include "platform/core/engine.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
constexpr float kDt = 1.0f / 60;
constexpr Vec3 kHidden{0, game::EnemyArrow::kHideHeight, 0};

class EnemyArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = &engine.createObject("Hero");
        ship->setPosition({5, 0, 5});
        controll = &ship->add<game::Controll>();
        controll->setEnabled(false);  // holds still; the test sets its target
        pointer = &game::buildEnemyArrow(engine, *ship);
        enemy = &engine.createObject("Kraken");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    platform::Engine engine;
    SceneObject* ship = nullptr;
    game::Controll* controll = nullptr;
    SceneObject* pointer = nullptr;
    SceneObject* enemy = nullptr;
};

TEST_F(EnemyArrowTest, OutOfSightWithoutATarget) {
    frames(1);
    EXPECT_EQ(pointer->parent(), nullptr);
    EXPECT_EQ(pointer->position(), kHidden);
    frames(5);
    EXPECT_EQ(pointer->position(), kHidden);
}

TEST_F(EnemyArrowTest, PointsAtTheTargetFromTheShip) {
    struct Case {
        Vec3 offset;
        float yaw;
    };
    // Yaw runs from +z towards +x, so (10, 0, 10) gives 45 and (-5, 0, 0) gives 270. The fourth
    // target lies 2 higher, which must not tilt the pointer.
    const Case cases[] = {{{10, 0, 10}, 45}, {{0, 0, 8}, 0}, {{3, 0, 0}, 90}, {{0, 2, -5}, 180}, {{-5, 0, 0}, 270}};
    frames(1);
    for (const auto& c : cases) {
        enemy->setPosition(ship->position() + c.offset);
        controll->targetPlayer = enemy;
        frames(1);
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.z);
        EXPECT_EQ(pointer->position(), ship->position());
        const Vec3 e = pointer->eulerAngles();
        // A yaw of 359.9999 is as good as 0: adding 0.001 carries it past 360 and fmod leaves
        // 0.0009, close to the expected 0.001.
        EXPECT_NEAR(std::fmod(e.y + 0.001f, 360.0f), c.yaw + 0.001f, 1e-2);
        EXPECT_NEAR(std::fmod(e.x + 180, 360.0f) - 180, 0, 1e-3);
        EXPECT_NEAR(std::fmod(e.z + 180, 360.0f) - 180, 0, 1e-3);
    }
}

TEST_F(EnemyArrowTest, HidesAgainWhenTheTargetIsDroppedOrSunk) {
    enemy->setPosition({20, 0, 5});
    controll->targetPlayer = enemy;
    frames(1);
    ASSERT_EQ(pointer->position(), ship->position());
    controll->targetPlayer.reset();
    frames(1);
    EXPECT_EQ(pointer->position(), kHidden);

    // Brings the pointer back first, so that the hidden position checked below comes from the
    // enemy's destruction.
    controll->targetPlayer = enemy;
    frames(1);
    engine.destroy(*enemy);
    frames(2);
    EXPECT_EQ(pointer->position(), kHidden);
}

TEST_F(EnemyArrowTest, FollowsAMovingShip) {
    enemy->setPosition({30, 0, 30});
    controll->targetPlayer = enemy;
    frames(1);
    ship->setPosition({-4, 0, 9});
    frames(1);
    EXPECT_EQ(pointer->position(), (Vec3{-4, 0, 9}));
}

TEST_F(EnemyArrowTest, ABotsPointerRemovesItself) {
    controll->Bot = true;
    const platform::ObjectRef ref(pointer);
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyArrowTest, RemovesItselfWhenTheShipOrItsControllerIsGone) {
    const platform::ObjectRef ref(pointer);
    frames(1);
    engine.destroy(*controll);
    frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyArrowTest, RemovesItselfWhenTheShipSinks) {
    const platform::ObjectRef ref(pointer);
    frames(1);
    engine.destroy(*ship);
    frames(2);
    EXPECT_FALSE(ref);
}

}  // namespace
