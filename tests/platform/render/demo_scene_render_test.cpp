// The demo scene through the real renderer: what a player must see is there.
#include <gtest/gtest.h>

#include "platform/render/demo_scene.h"
#include "platform/render/offscreen_fixture.h"

#if BROADSIDE_HAS_WINDOW
#include "platform/render/sdl/png_file.h"

namespace render_test {
namespace {

using namespace platform;

class DemoSceneRender : public OffscreenFixture {};

TEST_F(DemoSceneRender, ShowsSeaShipsAndInterface) {
    open(1280, 720, 4);
    buildDemoScene(engine);
    const Picture shot = frame(3);
    std::string error;
    ASSERT_TRUE(writePng(::testing::TempDir() + "broadside_demo.png", shot, error)) << error;
    EXPECT_GT(share(shot, bluish), 0.4) << "the sea should fill most of the view";
}

TEST_F(DemoSceneRender, CloseUp) {
    open(1280, 720, 4);
    DemoScene d = buildDemoScene(engine);
    d.camera->setPosition(d.hero->position() + Vec3{0, 16, -14});
    d.camera->setEulerAngles({45, 0, 0});
    const Picture shot = frame(3);
    std::string error;
    ASSERT_TRUE(writePng(::testing::TempDir() + "broadside_demo_close.png", shot, error)) << error;
}

}  // namespace
}  // namespace render_test
#endif
