/*
 * Checks a floating joystick by pressing inside an area, dragging in window pixels and reading the
 * value back. The press point becomes the base, and the drag from it is divided by the radius, cut
 * by the dead zone and clamped to the unit circle, with y flipped so that up is positive. Drags
 * count only between an accepted press and the release.
 */
#include "platform/input/on_screen_joystick.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace {

using platform::OnScreenJoystick;
using platform::ScreenRect;
using platform::Vec2;

const ScreenRect kArea{0, 300, 500, 300};  // y down: the lower left of a 1000 x 600 window

// The point must lie in kArea, x 0 to 500 and y 300 to 600, or the press is refused and the
// expectation fails. With this radius, 100 pixels of drag is full deflection.
OnScreenJoystick pressedAt(Vec2 p) {
    OnScreenJoystick j;
    j.radius = 100;
    j.deadZone = 0.1f;
    EXPECT_TRUE(j.press(p, kArea));
    return j;
}

struct DragCase {
    const char* name;
    Vec2 drag;  // from the press point, window pixels (y down)
    Vec2 value;
};

class JoystickDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(JoystickDrag, GivesTheStickValue) {
    const DragCase& c = GetParam();
    OnScreenJoystick j = pressedAt({200, 450});
    j.drag(Vec2{200, 450} + c.drag);
    EXPECT_NEAR(j.value().x, c.value.x, 1e-3f);
    EXPECT_NEAR(j.value().y, c.value.y, 1e-3f);
    EXPECT_LE(j.value().length(), 1.0f + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickDrag,
                         ::testing::Values(DragCase{"resting", {0, 0}, {0, 0}},
                                           DragCase{"insideDeadZone", {8, -5}, {0, 0}},
                                           DragCase{"halfRight", {50, 0}, {(0.5f - 0.1f) / 0.9f, 0}},
                                           DragCase{"fullUpIsPositiveVertical", {0, -100}, {0, 1}},
                                           DragCase{"downIsNegativeVertical", {0, 100}, {0, -1}},
                                           DragCase{"pastTheRimClamps", {300, 0}, {1, 0}},
                                           DragCase{"diagonalStaysInTheCircle", {200, 200}, {0.70711f, -0.70711f}}),
                         test_names::byDescription);

TEST(Joystick, KnobStopsAtTheRim) {
    OnScreenJoystick j = pressedAt({200, 450});
    j.drag({200 + 300, 450});
    EXPECT_FLOAT_EQ(j.knob().x, 300);
    EXPECT_FLOAT_EQ(j.knob().y, 450);
    EXPECT_EQ(j.base(), (Vec2{200, 450}));
}

TEST(Joystick, PressOutsideTheAreaDoesNothing) {
    OnScreenJoystick j;
    EXPECT_FALSE(j.press({800, 100}, kArea));
    j.drag({900, 100});
    EXPECT_FALSE(j.active());
    EXPECT_EQ(j.value(), (Vec2{0, 0}));
}

TEST(Joystick, ReleaseCentresTheStick) {
    OnScreenJoystick j = pressedAt({200, 450});
    j.drag({260, 450});
    ASSERT_GT(j.value().x, 0.3f);
    j.release();
    EXPECT_EQ(j.value(), (Vec2{0, 0}));
    j.drag({300, 450});  // moves after the release are not a drag
    EXPECT_EQ(j.value(), (Vec2{0, 0}));
}

TEST(Joystick, DefaultAreaIsTheLowerLeft) {
    const ScreenRect a = platform::defaultJoystickArea(1000, 600);
    EXPECT_TRUE(a.contains({100, 550}));
    EXPECT_FALSE(a.contains({100, 50}));   // top bar
    EXPECT_FALSE(a.contains({900, 550}));  // the fire button's side
}

}  // namespace
