/*
 * Runs an input through its feed as a frame does: device events go in first, update turns them
 * into axes and pointer state, and endFrame closes the frame. Keys, joystick, gamepad stick and
 * the real pointer share the same axes and one held pointer. The tests settle which source wins
 * and in which frame a press or release shows. The dead zone is also tested alone, as a plain
 * function.
 */
#include "platform/input/input_feed.h"

#include <gtest/gtest.h>

namespace {

using platform::Input;
using platform::InputFeed;
using platform::Vec2;

class Feed : public ::testing::Test {
protected:
    // One frame as the loop runs it: devices already fed, then the update, then the frame ends.
    void endFrame() {
        input.endFixedStep();
        input.endFrame();
    }
    // Must stay above feed: members are built in the order they are declared, and feed is built
    // from this one.
    Input input;
    InputFeed feed{input};
};

// The press shows when the first keys go down and the release only when the last one is up.
// Letting go of "d" while "up" is held clears one axis and releases nothing.
TEST_F(Feed, KeyboardSteeringHoldsThePointerAndLetsGoWithTheKeys) {
    feed.key("d", true);
    feed.key("up", true);
    feed.update();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
    EXPECT_TRUE(input.pointerHeld()) << "pointer steering holds only while the pointer is held";
    EXPECT_TRUE(input.pointerPressedThisFrame());
    endFrame();

    feed.key("d", false);
    feed.update();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
    EXPECT_TRUE(input.pointerHeld()) << "still steering with the up arrow";
    EXPECT_FALSE(input.pointerReleasedThisFrame());
    endFrame();

    feed.key("up", false);
    feed.update();
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleasedThisFrame()) << "the steering arrow is parked on release";
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
}

TEST_F(Feed, OppositeKeysCancel) {
    feed.key("a", true);
    feed.key("d", true);
    feed.update();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
}

// Both events come before one update. Comparing the held state at this update with the one before
// would find it up both times and miss the click.
TEST_F(Feed, ClickInsideOneFrameShowsBothEdges) {
    feed.pointer(true, {10, 10});
    feed.pointer(false, {10, 10});
    feed.update();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_TRUE(input.pointerReleasedSinceFixedStep());
    EXPECT_FALSE(input.pointerHeld());
}

// The pointer is held while either the mouse or a key holds it, so losing one of the two is no
// release.
TEST_F(Feed, MouseLetGoWhileKeysSteerKeepsThePointerHeld) {
    feed.pointer(true, {5, 5});
    feed.key("w", true);
    feed.update();
    endFrame();
    feed.pointer(false, {5, 5});
    feed.update();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FALSE(input.pointerReleasedThisFrame());
}

TEST_F(Feed, JoystickWinsOverKeysAndUsesTheRealPointer) {
    feed.key("a", true);
    feed.pointer(true, {100, 400});
    feed.joystick(true, {0.25f, 0.5f});
    feed.update();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.5f);
    EXPECT_EQ(input.pointerPosition(), (Vec2{100, 400}));
    // The "a" key has been down all along, so it steers again without a new key event.
    feed.joystick(false, {});
    feed.update();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1) << "the keys steer again";
}

TEST_F(Feed, StickDeadZoneThenSteering) {
    feed.gamepadStick({0.1f, 0.05f});
    feed.update();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
    EXPECT_FALSE(input.pointerHeld());
    feed.gamepadStick({1, 0});
    feed.update();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);
    EXPECT_TRUE(input.pointerHeld());
}

// Past the dead zone the length is stretched to start from zero: (0.6 - 0.2) / (1 - 0.2) = 0.5. A
// length of exactly 0.2 still gives zero, and the corner, about 1.41 long, is cut to 1.
TEST(StickDeadZone, RescalesPastTheDeadZone) {
    EXPECT_EQ(platform::stickWithDeadZone({0.2f, 0}, 0.2f), (Vec2{0, 0}));
    EXPECT_NEAR(platform::stickWithDeadZone({0.6f, 0}, 0.2f).x, 0.5f, 1e-5f);
    const Vec2 corner = platform::stickWithDeadZone({1, 1}, 0.2f);
    EXPECT_NEAR(corner.length(), 1.0f, 1e-5f);
}

}  // namespace
