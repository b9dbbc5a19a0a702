/*
 * Drives the follow camera one fixed step at a time and compares its position and view size with
 * values worked out by hand. The fixture builds a camera and a ship but leaves them unlinked, so a
 * test that wants following sets hero itself. In each step the camera covers a fraction, speed
 * times the step length, of the way to a fixed offset from the ship. The view size glides
 * separately at a constant rate, tested on a fresh engine per case with no ship at all.
 */
#include "battle/camera_movement.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace {

using platform::Vec3;
constexpr float kStep = platform::Engine::kFixedStep;  // one fixed step per frame

void expectNear(Vec3 got, Vec3 want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

class CameraMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setEulerAngles({56, 0, 0});
        camera = &cam.add<platform::Camera>();
        follow = &cam.add<game::CameraMovement>();
        follow->speed = 5;
        // The ship is not yet the camera's hero; the test without a ship relies on that.
        ship = &engine.createObject("Kraken");
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.step(kStep);
    }
    Vec3 cameraPos() const { return follow->object().position(); }

    platform::Engine engine;
    platform::Camera* camera = nullptr;
    game::CameraMovement* follow = nullptr;
    platform::SceneObject* ship = nullptr;
};

TEST_F(CameraMovementTest, SettlesAtTheOffsetAboveAndBehindTheShip) {
    ship->setPosition({10, 0, 5});
    follow->hero = ship;
    steps(1);
    // A tenth of the way (0.02 s x 5) toward ship + (0, 78, -51.5).
    expectNear(cameraPos(), Vec3{10, 78, -46.5f} * 0.1f, 1e-4f);
    // Each step leaves nine tenths of the gap, so after 400 only rounding error remains.
    steps(400);
    expectNear(cameraPos(), {10, 78, -46.5f}, 1e-3f);
}

TEST_F(CameraMovementTest, TrailsAMovingShipByTheSpeedFactor) {
    follow->hero = ship;
    const float perStep = 10 * kStep;  // the ship sails 10 units a second along +x
    for (int i = 0; i < 600; ++i) {
        // The ship moves before the camera steps, so the lag formula adds perStep before it
        // shrinks the gap: (1.8 + 0.2) * 0.9 = 1.8.
        ship->translateWorld({perStep, 0, 0});
        steps(1);
    }
    // Steady lag e = (e + perStep) * (1 - t), t = 0.1: 1.8 units behind.
    EXPECT_NEAR(ship->position().x - cameraPos().x, 1.8f, 1e-2f);
    EXPECT_NEAR(cameraPos().y, 78, 1e-3f);
    EXPECT_NEAR(cameraPos().z, -51.5f, 1e-3f);

    follow->speed = 10;  // stiffer: t = 0.2, lag 0.8
    for (int i = 0; i < 600; ++i) {
        ship->translateWorld({perStep, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(ship->position().x - cameraPos().x, 0.8f, 1e-2f);
}

TEST_F(CameraMovementTest, StepFactorIsClampedToNoOvershootAndNoReverse) {
    ship->setPosition({20, 0, 0});
    follow->hero = ship;
    // 500 x 0.02 s gives a factor of 10, held to 1: the camera lands on its goal in one step
    // instead of flying past.
    follow->speed = 500;
    steps(1);
    expectNear(cameraPos(), {20, 78, -51.5f}, 1e-4f);

    // The factor would be -0.1 and is held to 0, so the camera stays although its goal has moved
    // 60 units away.
    follow->speed = -5;
    ship->setPosition({-40, 0, 0});
    steps(3);
    expectNear(cameraPos(), {20, 78, -51.5f}, 1e-4f);
}

TEST_F(CameraMovementTest, NeverTurnsAndStopsWhenTheShipIsGone) {
    const platform::Quat before = follow->object().rotation();
    ship->setPosition({30, 0, -30});
    follow->hero = ship;
    // After 20 steps about 12% of the way is left (0.9^20), so a camera still following would
    // visibly move below.
    steps(20);
    const platform::Quat after = follow->object().rotation();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.w, before.w);

    engine.destroy(*ship);
    // The resting place is read only after a step has passed since the ship was destroyed.
    steps(1);
    const Vec3 stopped = cameraPos();
    steps(20);
    expectNear(cameraPos(), stopped, 0);
}

TEST_F(CameraMovementTest, WithoutAShipTheCameraStaysPut) {
    follow->object().setPosition({1, 2, 3});
    steps(10);
    expectNear(cameraPos(), {1, 2, 3}, 0);
}

TEST(CameraMovementView, SizeGlidesToTheViewAndStopsThere) {
    struct Case {
        float start, view, correct;
        int stepsToArrive;  // 7 x correct size units per second, 0.02 s a step
    };
    const Case cases[] = {
        {10, 20, 1, 72},                        // 0.14 a step: 71 steps reach 19.94
        {20, 10, -1, 72},     {10, 20, 2, 36},  // a faster grow still glides
        {20, 10, -0.5f, 143}, {10, 20, 0, 1},   // no rate: lands at once
    };
    for (const auto& c : cases) {
        platform::Engine engine;
        auto& o = engine.createObject("Main Camera");
        auto& cam = o.add<platform::Camera>();
        auto& move = o.add<game::CameraMovement>();
        cam.orthographicSize = c.start;
        move.SetFieldView({c.view, c.correct});
        // Stops one step short of arrival; with stepsToArrive at 1 it runs no step, and the size
        // is still the start value.
        for (int i = 1; i < c.stepsToArrive; ++i) engine.step(kStep);
        EXPECT_TRUE(move.doview) << c.start << "->" << c.view << " at " << c.correct;
        EXPECT_NE(cam.orthographicSize, c.view);
        engine.step(kStep);
        EXPECT_FALSE(move.doview) << c.start << "->" << c.view << " at " << c.correct;
        EXPECT_FLOAT_EQ(cam.orthographicSize, c.view);
        // One more step shows that the size holds once it has arrived.
        engine.step(kStep);
        EXPECT_FLOAT_EQ(cam.orthographicSize, c.view);
    }
}

}  // namespace
