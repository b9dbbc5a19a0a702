/*
 * Drives the pointer router with presses, moves and releases in window pixels and checks which
 * button, input field or joystick reacts. The router works on a layout passed in with the call, so
 * a test that changes the scene builds a new layout before the next event. Between press and
 * release the router remembers what a pointer holds, which is why pointer numbers must match. The
 * later fixtures add a text field or a joystick to the scene with the button.
 */
#include "platform/ui/pointer_router.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"
#include "support/case_names.h"

namespace ui_test {
namespace {

using namespace platform;
using Target = UiPointerRouter::PressTarget;

// A 960 x 540 window: the button is centred, 200 x 100 window pixels.
class Router : public UiFixture {
protected:
    // At scale 0.5 the button spans x 380 to 580 and y 220 to 320. The label is its child and
    // covers 405 to 555 by 250 to 290, so a tap at the centre lands on the label's picture and
    // must still click the button behind it.
    Router() {
        SceneObject& b = centred("Play", {400, 200});
        b.add<Image>();
        button = &b.add<Button>();
        button->addHandler([this] { ++clicks; });
        label = &centred("label", {300, 80}, &b);
        label->add<Text>().text = "PLAY";
        label->add<Image>();  // an icon on the button
    }
    // Takes a new layout on each tap, so changes made to the scene since the last one count.
    void tap(Vec2 p, int pointer = 0) {
        const UiLayout l = layout();
        router.press(pointer, p, l);
        router.release(pointer, p, l);
    }

    UiPointerRouter router;
    Button* button = nullptr;
    SceneObject* label = nullptr;
    int clicks = 0;
    const Vec2 kOnButton{480, 270}, kOffButton{100, 100};
};

TEST_F(Router, PressAndReleaseOnTheButtonClicksOnce) {
    tap(kOnButton);
    EXPECT_EQ(clicks, 1);
    // Five pixels inside the button's corner and outside the label, so here the button's own image
    // is hit.
    tap({385, 225});  // near its corner, still on it
    EXPECT_EQ(clicks, 2);
}

struct SlideCase {
    const char* name;
    Vec2 down, up;
};

class Slides : public Router, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slides, PressesThatDoNotStartAndEndOnTheButtonClickNothing) {
    const UiLayout l = layout();
    router.press(0, GetParam().down, l);
    // Serves both rows: slidOff starts on the button and must show it pressed, slidOn starts
    // beside it and must not.
    EXPECT_EQ(router.isPressed(button), GetParam().down == kOnButton);
    router.release(0, GetParam().up, l);
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Slides,
                         ::testing::Values(SlideCase{"slidOff", {480, 270}, {100, 100}},
                                           SlideCase{"slidOn", {100, 100}, {480, 270}}),
                         test_names::byDescription);

TEST_F(Router, NotInteractableTakesThePressButDoesNothing) {
    button->interactable = false;
    tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    // Enabling it again is enough for the next tap to click; the ignored press leaves nothing
    // behind.
    button->interactable = true;
    tap(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Router, PanelOnTopBlocksUnlessItLetsThePointerThrough) {
    // 1920 x 1080 reference pixels fill the whole window. The veil is made after the button under
    // the same canvas, so it lies on top, and its image blocks the press without having a button.
    SceneObject& veil = centred("veil", {1920, 1080});
    Image& img = veil.add<Image>();
    tap(kOnButton);
    EXPECT_EQ(clicks, 0) << "a panel over the button catches the press";
    img.raycastTarget = false;
    tap(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Router, ButtonDestroyedWhileHeldIsForgotten) {
    const UiLayout before = layout();
    router.press(0, kOnButton, before);
    engine.destroyImmediate(button->object());
    // The layout is built again after the destruction, so the release is resolved in a scene
    // without the button, while the router still has the press on record.
    const UiLayout after = layout();
    router.release(0, kOnButton, after);
    EXPECT_EQ(clicks, 0);
}

class Field : public Router {
protected:
    Field() {
        // Hangs 40 reference pixels below the top edge, so in the window it spans x 330 to 630 and
        // y 20 to 70, clear of the button. kOnField lies inside it.
        SceneObject& f = widget("InputField", {0.5f, 1}, {0.5f, 1}, {0, -40}, {600, 100});
        field = &f.add<InputField>();
        field->onEndEdit = [this](const std::string& t) { ended.push_back(t); };
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
    const Vec2 kOnField{480, 40};
};

TEST_F(Field, ClickFocusesTypingEditsEnterConfirms) {
    EXPECT_FALSE(router.typeText("x")) << "nothing focused takes no text";
    tap(kOnField);
    ASSERT_TRUE(field->focused());
    EXPECT_TRUE(router.typeText("Капитан"));
    // Removes a whole letter, which is two bytes in UTF-8 here, not the last byte.
    EXPECT_TRUE(router.backspace());
    EXPECT_EQ(field->text, "Капита");
    EXPECT_TRUE(router.enter());
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Капита"}));
    EXPECT_FALSE(router.typeText("y"));
}

TEST_F(Field, PressElsewhereEndsTheEdit) {
    tap(kOnField);
    router.typeText("Bob");
    tap(kOnButton);
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(clicks, 1) << "the press that ends the edit still clicks what it hits";
}

TEST_F(Field, ClosingItsPanelEndsTheEdit) {
    tap(kOnField);
    router.typeText("Ann");
    field->object().setActive(false);
    // No pointer event follows the closing; this update, with a layout that no longer has the
    // field, must end the edit and report its text.
    router.update(layout());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(router.focusedField(), nullptr);
}

TEST_F(Field, FocusGivenByCodeTakesTyping) {
    // The field takes focus by itself, without a press passing through the router, and typing sent
    // to the router must still reach it.
    field->focus();
    router.update(layout());
    EXPECT_TRUE(router.typeText("A"));
    EXPECT_EQ(field->text, "A");
}

class Stick : public Router {};

TEST_F(Stick, WithoutAreaAPressInTheLowerLeftStartsIt) {
    const UiLayout l = layout();
    EXPECT_EQ(router.press(1, {100, 450}, l), Target::Joystick);
    // Window y runs downwards and the stick's y upwards, so a move from 450 to 350 gives a
    // positive value.
    router.move(1, {100, 350});
    EXPECT_GT(router.joystick().value().y, 0.5f);
    router.release(1, {100, 350}, l);
    EXPECT_FALSE(router.joystickHeld());
    EXPECT_EQ(router.press(2, {900, 50}, l), Target::None) << "the upper right is not the stick's";
}

TEST_F(Stick, AreaDecidesWhereAndButtonsOnTopStillWin) {
    SceneObject& area = widget("Joystick", {0, 0}, {0, 0}, {0, 0}, {1920, 1080});
    area.add<JoystickArea>();
    // Fire sits on the same centre as Play but is made later, so it gets the press at kOnButton.
    SceneObject& b = centred("Fire", {200, 200});
    b.add<Image>();
    int fires = 0;
    b.add<Button>().addHandler([&] { ++fires; });
    const UiLayout l = layout();
    EXPECT_EQ(router.press(1, {900, 50}, l), Target::Joystick) << "the area covers the whole window";
    // A second finger fires while the first steers.
    EXPECT_EQ(router.press(2, kOnButton, l), Target::Widget);
    router.release(2, kOnButton, l);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(router.joystickHeld());
    router.release(1, {900, 50}, l);
    // Releasing pointer 2 left the stick held; it lets go with pointer 1, which started it.
    EXPECT_FALSE(router.joystickHeld());
}

TEST_F(Stick, RadiusFollowsTheCanvasScale) {
    // Half the reference width, so the area covers the left 480 pixels of the window and the press
    // at x 100 falls in it.
    SceneObject& area = widget("Joystick", {0, 0}, {0, 0}, {0, 0}, {960, 1080});
    area.add<JoystickArea>().radius = 200;  // reference pixels
    const UiLayout l = layout();
    router.press(1, {100, 300}, l);
    router.move(1, {200, 300});  // 100 window pixels = 200 reference pixels
    EXPECT_NEAR(router.joystick().value().x, 1, 1e-4f);
}

}  // namespace
}  // namespace ui_test
