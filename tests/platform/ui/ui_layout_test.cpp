/*
 * Checks how canvases and rectangles in reference pixels become window rectangles, and what a
 * point in the window hits. Tests build a small scene through the fixture, ask for a layout and
 * compare the rectangles in it. A layout shows the scene as it was when built, so tests ask for a
 * new one after a change. Offsets count upwards from the anchor, while the resulting rectangles
 * have y running down from the top of the window.
 */
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_fixture.h"
#include "support/case_names.h"

namespace ui_test {
namespace {

using namespace platform;

// match weighs the two sides: 0 follows the width, 1 the height.
struct ScaleCase {
    float width, height, match, scale;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(canvasScaleFor(c.width, c.height, c.match), c.scale, 1e-4f);
}

// The reference is 1920 x 1080. For 1920 x 540 the width ratio is 1 and the height ratio 0.5, so
// match 0 gives 1, match 1 gives 0.5, and match 0.5 gives their geometric mean, about 0.707, not
// the plain average of 0.75.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale,
                         ::testing::Values(ScaleCase{1920, 1080, 0.5f, 1}, ScaleCase{3840, 2160, 0.5f, 2},
                                           ScaleCase{960, 540, 0, 0.5f}, ScaleCase{1920, 540, 0, 1},
                                           ScaleCase{1920, 540, 1, 0.5f}, ScaleCase{1920, 540, 0.5f, std::sqrt(0.5f)},
                                           ScaleCase{2400, 1080, 1, 1}),
                         [](const auto& info) {
                             // Names are built from the inputs, so two rows with the same size and
                             // match would clash.
                             return test_names::words(info.param.width, "x", info.param.height, "match",
                                                      info.param.match);
                         });

struct AnchorCase {
    const char* name;
    Vec2 anchor, pivot, offset, size;
    ScreenRect expected;  // in a 960 x 540 window (scale 0.5), y down
};

class Anchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectInWindowPixels) {
    const AnchorCase& c = GetParam();
    SceneObject& o = widget(c.name, c.anchor, c.pivot, c.offset, c.size);
    const UiLayout l = layout();
    const UiNode* n = l.find(&o);
    // Stops the test here, because the lines below read through n.
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->rect.x, c.expected.x);
    EXPECT_FLOAT_EQ(n->rect.y, c.expected.y);
    EXPECT_FLOAT_EQ(n->rect.width, c.expected.width);
    EXPECT_FLOAT_EQ(n->rect.height, c.expected.height);
}

// topRight traced: the right edge is 1920 - 20 = 1900 and the left 1900 - 200 = 1700, which is 850
// in the window; the top is 20 down, so 10. For bottomLeft the lower edge is 5 window pixels above
// 540 and the height 50, so y is 485.
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchors,
    ::testing::Values(AnchorCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {430, 245, 100, 50}},
                      AnchorCase{"topRight", {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {850, 10, 100, 50}},
                      AnchorCase{"bottomLeft", {0, 0}, {0, 0}, {10, 10}, {100, 100}, {5, 485, 50, 50}},
                      AnchorCase{"topCentreHanging", {0.5f, 1}, {0.5f, 1}, {0, -40}, {400, 60}, {380, 20, 200, 30}}),
    test_names::byDescription);

class Layout : public UiFixture {};

TEST_F(Layout, ChildrenSitInTheirParentAndScaleWithIt) {
    SceneObject& panel = widget("panel", {0, 0}, {0, 0}, {100, 100}, {400, 200});
    panel.setLocalScale({2, 2, 1});  // grows about its pivot, the lower left corner
    SceneObject& child = widget("child", {1, 1}, {1, 1}, {0, 0}, {50, 50}, &panel);
    const UiLayout l = layout();
    const ScreenRect p = l.find(&panel)->rect, c = l.find(&child)->rect;
    // 400 reference pixels, doubled by the panel's own scale and halved by the canvas, are 400
    // again.
    EXPECT_FLOAT_EQ(p.width, 400);
    EXPECT_FLOAT_EQ(p.height, 200);
    // The panel's scale doesn't touch its own offset: 100 reference pixels stay 50 in the window.
    EXPECT_FLOAT_EQ(p.x, 50);
    // rect.y is the top edge, so the lower edge is y plus height.
    EXPECT_FLOAT_EQ(p.y + p.height, 540 - 50);
    EXPECT_FLOAT_EQ(c.x + c.width, p.x + p.width) << "anchored to the parent's top right";
    EXPECT_FLOAT_EQ(c.y, p.y);
    EXPECT_FLOAT_EQ(c.width, 50) << "50 reference pixels, doubled, at half scale";
}

TEST_F(Layout, PanelMovedFarUpIsOutOfReach) {
    SceneObject& panel = centred("Panel", {600, 400});
    panel.add<Image>();
    // Local y points up, so at scale 0.5 the panel ends up thousands of pixels above the window.
    // With no other image in the scene, the window's centre then hits nothing.
    panel.setLocalPosition({0, 9999, 0});
    const UiLayout l = layout();
    EXPECT_LT(l.find(&panel)->rect.y + l.find(&panel)->rect.height, 0);
    EXPECT_EQ(l.hit({480, 270}), nullptr);
}

TEST_F(Layout, StretchFillsTheParent) {
    SceneObject& panel = widget("panel", {0, 0}, {0, 0}, {0, 0}, {400, 300});
    SceneObject& fill = centred("fill", {10, 10}, &panel);
    // Stretching overrides the 10 x 10 size and the centred anchor given above.
    fill.get<UiRect>()->stretch = true;
    const UiLayout l = layout();
    const ScreenRect p = l.find(&panel)->rect, f = l.find(&fill)->rect;
    EXPECT_FLOAT_EQ(f.x, p.x);
    EXPECT_FLOAT_EQ(f.y, p.y);
    EXPECT_FLOAT_EQ(f.width, p.width);
    EXPECT_FLOAT_EQ(f.height, p.height);
}

TEST_F(Layout, InactiveBranchesAndDisabledCanvasesAreLeftOut) {
    SceneObject& panel = centred("panel", {400, 300});
    SceneObject& inner = centred("inner", {100, 100}, &panel);
    panel.setActive(false);
    // inner is still active itself; its inactive parent is what removes it.
    EXPECT_EQ(layout().find(&inner), nullptr);
    panel.setActive(true);
    EXPECT_NE(layout().find(&inner), nullptr);
    canvas->get<Canvas>()->setEnabled(false);
    EXPECT_TRUE(layout().nodes().empty());
}

TEST_F(Layout, HigherCanvasLiesOnTop) {
    SceneObject& low = centred("low", {400, 400});
    low.add<Image>();
    SceneObject& other = engine.createObject("Popup");
    other.add<Canvas>().sortingOrder = 5;
    SceneObject& high = widget("high", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, &other);
    high.add<Image>();
    // Made after in a lower-ordered canvas would still lose to the higher one.
    centred("later", {400, 400}).add<Image>();
    EXPECT_EQ(layout().hit({480, 270})->object, &high);
    // With the order turned round, the same point must hit one of the images in the first canvas,
    // although the popup was made after that canvas.
    other.get<Canvas>()->sortingOrder = -1;
    EXPECT_NE(layout().hit({480, 270})->object, &high);
}

TEST(ButtonTint, ShowsStateWithoutLosingThePicture) {
    const auto made = std::make_unique<Button>();
    Button& b = *made;
    // With neither flag set the tint is opaque white. The second flag lowers the colour, and a
    // button that is not interactable loses alpha instead, even with the third flag set.
    EXPECT_EQ(buttonTint(b, false, false), (Color{1, 1, 1, 1}));
    EXPECT_LT(buttonTint(b, true, false).r, 1);
    b.interactable = false;
    EXPECT_LT(buttonTint(b, false, true).a, 1) << "a button that cannot be pressed looks dimmed even under the mouse";
}

}  // namespace
}  // namespace ui_test
