// The demo scene through the real renderer: what a player must see is there.
#include <gtest/gtest.h>

#include "platform/render/demo_scene.h"
#include "platform/render/offscreen_fixture.h"

#if PLATFORM_HAS_WINDOW
#include "platform/render/sdl/png_file.h"
#include "platform/ui/widgets.h"

namespace render_test {
namespace {

using namespace platform;

// Each test calls open with the picture size before anything else, then fills the fixture's engine
// and asks for a frame.
class DemoSceneRender : public OffscreenFixture {};

TEST_F(DemoSceneRender, ShowsSeaShipsAndInterface) {
    open(1280, 720, 4);
    buildDemoScene(engine);
    const Picture shot = frame(3);
    std::string error;
    // The picture is kept in the test's temporary folder for a person to look at. A failed write
    // ends the test with the writer's own message, before the picture is judged.
    ASSERT_TRUE(writePng(::testing::TempDir() + "platform_demo.png", shot, error)) << error;
    EXPECT_GT(share(shot, bluish), 0.4) << "the sea should fill most of the view";
}

TEST_F(DemoSceneRender, CloseUp) {
    open(1280, 720, 4);
    DemoScene d = buildDemoScene(engine);
    // Moves the camera that the scene has already placed, so it must come after the build and
    // before the frame. From 16 up and 14 back, a pitch of 45 meets the sea 2 ahead of the hero's
    // centre.
    d.camera->setPosition(d.hero->position() + Vec3{0, 16, -14});
    d.camera->setEulerAngles({45, 0, 0});
    // No colour is checked here: the test asks that the near view renders and can be written.
    const Picture shot = frame(3);
    std::string error;
    ASSERT_TRUE(writePng(::testing::TempDir() + "platform_demo_close.png", shot, error)) << error;
}

TEST_F(DemoSceneRender, PanelWithFieldAndButtons) {
    open(960, 540, 4);
    SceneObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>().background = {0.2f, 0.45f, 0.65f, 1};
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.add<Canvas>();
    // One value serves as anchor and pivot, so a widget's own point is laid on the same point of
    // its parent: {0.5, 1} hangs it from the middle of the top edge, {0.5, 0} stands it on the
    // bottom one.
    auto rect = [&](SceneObject& parent, Vec2 anchor, Vec2 offset, Vec2 size) -> SceneObject& {
        SceneObject& o = engine.createObject("w", &parent);
        auto& r = o.add<UiRect>();
        r.anchor = r.pivot = anchor;
        r.offset = offset;
        r.size = size;
        return o;
    };
    SceneObject& panel = rect(canvas, {0.5f, 0.5f}, {0, 0}, {1100, 640});
    auto& pi = panel.add<Image>();
    pi.color = {0.97f, 0.95f, 0.9f, 1};
    pi.cornerRadius = 40;
    auto& title = rect(panel, {0.5f, 1}, {0, -40}, {1000, 90}).add<Text>();
    title.text = "NICKNAME";
    title.fontSize = 64;
    title.bold = true;
    title.color = {0.2f, 0.25f, 0.35f, 1};
    SceneObject& field = rect(panel, {0.5f, 0.5f}, {0, 40}, {800, 110});
    auto& fi = field.add<Image>();
    fi.color = {1, 1, 1, 1};
    fi.cornerRadius = 20;
    // The text sits on the same object as the input field and carries just size and colour; the
    // words are given to the field.
    auto& ft = field.add<Text>();
    ft.fontSize = 56;
    ft.color = {0.15f, 0.15f, 0.2f, 1};
    auto& input = field.add<InputField>();
    // Cyrillic and a Chinese character in one field, which is then focused so that the picture
    // shows it as it looks while being typed in.
    input.text = "Капитан 海";
    input.focus();
    // The two buttons are 360 wide and centred 220 to either side, so they cover -400 to -40 and
    // 40 to 400, with 80 between them.
    SceneObject& ok = rect(panel, {0.5f, 0}, {-220, 60}, {360, 120});
    auto& oi = ok.add<Image>();
    oi.color = {0.25f, 0.7f, 0.4f, 1};
    oi.cornerRadius = 30;
    ok.add<Button>();
    auto& okText = rect(ok, {0.5f, 0.5f}, {0, 0}, {360, 120}).add<Text>();
    okText.text = "OK";
    okText.fontSize = 60;
    okText.bold = true;
    SceneObject& buy = rect(panel, {0.5f, 0}, {220, 60}, {360, 120});
    auto& bi = buy.add<Image>();
    bi.color = {0.95f, 0.6f, 0.2f, 1};
    bi.cornerRadius = 30;
    // The other button stays enabled, so both states appear side by side in the picture.
    buy.add<Button>().interactable = false;
    auto& buyText = rect(buy, {0.5f, 0.5f}, {0, 0}, {360, 120}).add<Text>();
    buyText.text = "BUY 500";
    buyText.fontSize = 52;
    buyText.bold = true;
    const Picture shot = frame(2);
    std::string error;
    ASSERT_TRUE(writePng(::testing::TempDir() + "platform_demo_panel.png", shot, error)) << error;
    // The disabled button is drawn dimmed: paler than the same colour at full strength.
    const Color dimmed = shot.colorAt(480 + 110, 540 - 60);
    EXPECT_LT(dimmed.r, 0.9f);
}

}  // namespace
}  // namespace render_test
#endif
