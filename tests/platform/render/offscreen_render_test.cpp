// Frames drawn by the real GL renderer through the offscreen driver, and
// events pushed through the window's queue, checked for what must happen.
#include <gtest/gtest.h>

#include "platform/render/offscreen_fixture.h"

#if PLATFORM_HAS_WINDOW
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/render/sdl/png_file.h"
#include "platform/ui/widgets.h"

namespace render_test {
namespace {

using namespace platform;

constexpr int kW = 320, kH = 180;

class Offscreen : public OffscreenFixture {
protected:
    // If open() skips, the test body is not run, so tests can use the runner without asking
    // whether it opened.
    void SetUp() override { open(kW, kH); }

    // A camera up and behind the origin, looking down at 45 degrees over a sea.
    void seaView() {
        // From 20 up and 20 back, a ray going down at 45 degrees meets the sea at the origin,
        // which therefore lands on the middle pixel.
        camera({0, 20, -20}, {45, 0, 0});
        MeshRenderer& sea = meshObject("Sea", gridMesh({400, 400}, 40, 40, {0.1f, 0.4f, 0.75f, 1}), {0, 0, 0});
        sea.material.water = true;
    }
    MeshRenderer& redBox(Vec3 at, float size = 4) {
        MeshRenderer& r = meshObject("Box", boxMesh({size, size, size}, {0.9f, 0.1f, 0.08f, 1}), at);
        // Unlit, so the box keeps its own red whatever the light, and passes reddish().
        r.material.unlit = true;
        return r;
    }
    // Mean x of the red pixels on a row, or -1.
    static float redCentre(const Picture& p, int row) {
        // A result of -1 lies left of every pixel, so a test that expects red on the right also
        // fails when there is no red at all.
        float sum = 0;
        int n = 0;
        for (int x = 0; x < p.width; ++x)
            if (reddish(p.colorAt(x, row))) sum += static_cast<float>(x), ++n;
        return n ? sum / static_cast<float>(n) : -1;
    }
    // Counts the red pixels in one column, which gives the height of an upright box in pixels.
    static int redRows(const Picture& p, int column) {
        int n = 0;
        for (int y = 0; y < p.height; ++y) n += reddish(p.colorAt(column, y));
        return n;
    }
    // SDL copies the event into its queue, so a local one will do; it takes effect in the next
    // runner.run(). A failed assertion leaves this helper but does not stop the calling test.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Takes window pixels with y growing downward, while canvas anchors count y upward: anchor (1,
    // 0) is the bottom right, near (kW, kH) here. Press and release are both queued and so arrive
    // in the same frame.
    void click(Vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Only the key symbol is set; the scancode stays zero, so these tests cover handling by
        // symbol.
        e.key.keysym.sym = k;
        push(e);
    }
    SceneObject& canvas() {
        SceneObject& c = engine.createObject("Canvas");
        c.add<Canvas>();
        return c;
    }
    SceneObject& uiRect(SceneObject& parent, Vec2 anchor, Vec2 size) {
        SceneObject& o = engine.createObject("w", &parent);
        auto& r = o.add<UiRect>();
        // With the pivot equal to the anchor, the rect lies inside the screen against that corner
        // or edge, so (1, 0) fills the bottom right corner.
        r.anchor = r.pivot = anchor;
        r.size = size;
        return o;
    }
};

TEST_F(Offscreen, BoxAtTheCentreOverTheSea) {
    seaView();
    redBox({0, 0, 0});
    const Picture p = frame();
    ASSERT_EQ(p.width, kW);
    ASSERT_EQ(p.height, kH);
    EXPECT_TRUE(reddish(p.colorAt(kW / 2, kH / 2)));
    EXPECT_GT(share(p, bluish), 0.6) << "the sea fills the rest";
}

TEST_F(Offscreen, PlusXIsDrawnRightOfCentre) {
    seaView();
    // The box spans x from 5 to 9, which leaves the middle of the picture to the sea.
    redBox({7, 0, 0});
    const Picture p = frame();
    EXPECT_FALSE(reddish(p.colorAt(kW / 2, kH / 2)));
    EXPECT_GT(redCentre(p, kH / 2), kW * 0.6f) << "a mirrored view would put it on the left";
}

TEST_F(Offscreen, OrthographicSizeIsHalfTheHeightSeen) {
    SceneObject& cam = camera({0, 0, -10}, {0, 0, 0});
    Camera& c = *cam.get<Camera>();
    c.orthographic = true;
    // A size of 2 shows 4 units of height, so the 2 unit box fills half of the 180 rows, about 90.
    // At size 4 it fills a quarter, about 45.
    c.orthographicSize = 2;
    redBox({0, 0, 0}, 2);
    EXPECT_NEAR(redRows(frame(), kW / 2), kH / 2, 3);
    c.orthographicSize = 4;
    EXPECT_NEAR(redRows(frame(), kW / 2), kH / 4, 3);
}

TEST_F(Offscreen, FieldOfViewZoomsInAndOut) {
    camera({0, 0, -10}, {0, 0, 0}, 60);
    redBox({0, 0, 0}, 2);
    const int wide = redRows(frame(), kW / 2);
    Camera::main(engine)->fieldOfView = 25;
    const int narrow = redRows(frame(), kW / 2);
    // The visible height goes with the tangent of half the angle: tan 30 over tan 12.5 is about
    // 2.6, so the box should grow by more than double.
    EXPECT_GT(narrow, wide * 2);
}

TEST_F(Offscreen, HigherSortingOrderIsOnTopEvenWhenFarther) {
    camera({0, 0, -10}, {0, 0, 0});
    SceneObject& far = engine.createObject("far");
    far.setPosition({0, 0, 4});
    auto& green = far.add<SpriteRenderer>();
    green.color = {0.1f, 0.9f, 0.1f, 1};
    green.size = {3, 3};
    // Green is 14 units from the camera and red 10, so by distance red would win; the sorting
    // order alone must bring green to the front.
    green.sortingOrder = 5;
    SceneObject& nearer = engine.createObject("near");
    auto& red = nearer.add<SpriteRenderer>();
    red.color = {0.9f, 0.1f, 0.1f, 1};
    red.size = {3, 3};
    const Color c = frame().colorAt(kW / 2, kH / 2);
    EXPECT_GT(c.g, 0.6f);
    EXPECT_LT(c.r, 0.4f);
}

TEST_F(Offscreen, OpaqueBoxHidesWhatIsBehindIt) {
    camera({0, 0, -10}, {0, 0, 0});
    redBox({0, 0, 0}, 2);
    // The green box is larger and added after the red one, so it would cover the middle if depth
    // were ignored.
    meshObject("behind", boxMesh({3, 3, 3}, {0.1f, 0.9f, 0.1f, 1}), {0, 0, 6}).material.unlit = true;
    EXPECT_TRUE(reddish(frame().colorAt(kW / 2, kH / 2)));
}

TEST_F(Offscreen, ImageSitsAtItsAnchorAndRadialFillCutsIt) {
    SceneObject& c = canvas();
    // 320 x 180 is a sixth of the reference size.
    uiRect(c, {1, 0}, {480, 270}).add<Image>().color = {0.9f, 0.1f, 0.1f, 1};
    // 600 units are 100 pixels here, so the dial spans x from 110 to 210 and the points 25 pixels
    // either side of the middle fall well inside it.
    Image& dial = uiRect(c, {0.5f, 0.5f}, {600, 600}).add<Image>();
    dial.color = {0.9f, 0.1f, 0.1f, 1};
    dial.fill = FillMethod::Radial;
    dial.fillAmount = 0.5f;
    const Picture p = frame();
    // The corner image measures 80 by 45 pixels, so it starts at x = 240. The point at x = 310 is
    // on it, and the one at x = 220 is clear of both the image and the dial.
    EXPECT_TRUE(reddish(p.colorAt(kW - 10, kH - 10)));
    EXPECT_FALSE(reddish(p.colorAt(kW - 100, kH - 10)));
    EXPECT_TRUE(reddish(p.colorAt(kW / 2 + 25, kH / 2))) << "half a turn clockwise from the top covers the right";
    EXPECT_FALSE(reddish(p.colorAt(kW / 2 - 25, kH / 2)));
}

TEST_F(Offscreen, CanvasTextIsDrawnInsideItsRect) {
    if (!runner.fonts().isOpen()) GTEST_SKIP() << "no font installed";
    SceneObject& c = canvas();
    // Anchored at the top left, 900 by 300 units become 150 by 50 pixels, the same area that the
    // count below treats as inside.
    SceneObject& label = uiRect(c, {0, 1}, {900, 300});
    Text& t = label.add<Text>();
    t.text = "GOLD";
    t.fontSize = 200;
    t.color = {0.9f, 0.1f, 0.1f, 1};
    const Picture p = frame();
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) (x < 150 && y < 50 ? inside : outside) += reddish(p.colorAt(x, y));
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(Offscreen, ScreenshotIsWrittenAsPng) {
    seaView();
    redBox({0, 0, 0});
    runner.run(2);
    const std::string path = ::testing::TempDir() + "platform_shot_test.png";
    std::string error;
    ASSERT_TRUE(runner.saveScreenshot(path, error)) << error;
    Picture back;
    ASSERT_TRUE(readPng(path, back, error)) << error;
    // No frame runs between saving and this capture, and PNG loses nothing, so the bytes must
    // match exactly.
    EXPECT_EQ(back.rgba, runner.capture().rgba);
    // A folder that does not exist makes the write fail, which has to be reported through both the
    // result and the error text.
    EXPECT_FALSE(runner.saveScreenshot("/nonexistent-dir/x.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Offscreen, ClickThroughTheEventQueuePressesTheButton) {
    SceneObject& c = canvas();
    SceneObject& b = uiRect(c, {1, 0}, {480, 270});
    b.add<Image>();
    int clicks = 0;
    b.add<Button>().addHandler([&] { ++clicks; });
    runner.run(1);
    // The button covers x from 240 to 320 and y from 135 to 180, so (300, 160) hits it. The later
    // click at (20, 20) misses and must leave the count at 1.
    click({kW - 20, kH - 20});
    runner.run(1);
    EXPECT_EQ(clicks, 1);
    click({20, 20});
    runner.run(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Offscreen, TypingReachesTheFocusedFieldAndEnterConfirms) {
    SceneObject& c = canvas();
    InputField& f = uiRect(c, {0.5f, 1}, {900, 200}).add<InputField>();
    std::string ended;
    f.onEndEdit = [&](const std::string& t) { ended = t; };
    runner.run(1);
    // The field is 150 by about 33 pixels at the top centre, so a click 10 pixels down lands in it
    // and gives it focus.
    click({kW / 2.0f, 10});
    runner.run(1);
    // The rest of the test means nothing unless the field has the focus, so it stops here
    // otherwise.
    ASSERT_TRUE(f.focused());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "Bob");
    push(e);
    key(SDLK_w, true);  // typed into the field, not steering
    runner.run(1);
    // Without a focused field the same key gives 1 on this axis, as KeysSteerAndHoldThePointer
    // shows.
    EXPECT_FLOAT_EQ(runner.input()->axis("Vertical"), 0);
    // Text comes from the text event and not from key presses, so the w added no letter and this
    // removes the last b of "Bob". Backspace and Return share a frame and must be handled in the
    // order they were queued.
    key(SDLK_BACKSPACE, true);
    key(SDLK_RETURN, true);
    runner.run(1);
    EXPECT_EQ(ended, "Bo");
    EXPECT_FALSE(f.focused());
}

TEST_F(Offscreen, KeysSteerAndHoldThePointer) {
    key(SDLK_w, true);
    key(SDLK_LEFT, true);
    runner.run(1);
    EXPECT_FLOAT_EQ(runner.input()->axis("Vertical"), 1);
    EXPECT_FLOAT_EQ(runner.input()->axis("Horizontal"), -1);
    // Steering keys count as holding the pointer; once they are released, space is seen as held
    // but does not hold the pointer.
    EXPECT_TRUE(runner.input()->pointerHeld());
    key(SDLK_w, false);
    key(SDLK_LEFT, false);
    key(SDLK_SPACE, true);
    runner.run(1);
    EXPECT_FALSE(runner.input()->pointerHeld());
    EXPECT_TRUE(runner.input()->keyHeld("space"));
}

TEST_F(Offscreen, LosingFocusLetsGoOfEverythingHeld) {
    // One steering key and one plain key are held, so that both kinds of state are covered. No
    // key-up event follows, so the loss of focus alone has to clear them.
    key(SDLK_d, true);
    key(SDLK_ESCAPE, true);
    runner.run(1);
    ASSERT_TRUE(runner.input()->keyHeld("escape"));
    ASSERT_TRUE(runner.input()->pointerHeld());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    runner.run(1);
    EXPECT_FALSE(runner.input()->keyHeld("escape"));
    EXPECT_FALSE(runner.input()->keyHeld("d"));
    EXPECT_FALSE(runner.input()->pointerHeld()) << "the pointer steering stops";
    EXPECT_FLOAT_EQ(runner.input()->axis("Horizontal"), 0);
}

TEST_F(Offscreen, FrameTimeIsTheFixedOneAndTheGameAdvances) {
    runner.run(6);
    EXPECT_FLOAT_EQ(runner.lastFrameTime(), 1.0f / 60.0f);
    // Six steps of 1/60 second add up to 0.1, with a small allowance for float rounding.
    EXPECT_NEAR(engine.time(), 0.1f, 1e-5f);
    EXPECT_EQ(engine.frameCount(), 6u);
}

TEST(ScreenshotRun, LoadsTheSceneRunsTheFramesAndWritesThePicture) {
    Engine engine;
    engine.scenes().add("red", [](Engine& e) {
        SceneObject& cam = e.createObject("Main Camera");
        cam.setTag("MainCamera");
        // The scene holds nothing but a camera, so its background colour fills the whole picture.
        cam.add<Camera>().background = {0.9f, 0.1f, 0.1f, 1};
    });
    const std::string path = ::testing::TempDir() + "platform_screenshot_run.png";
    std::string error;
    // The loader reports failure by returning false and filling in the reason; the comma
    // expression does both, and runs only if the scene did not load.
    const bool ok = renderScreenshot(
        engine, [&](std::string& why) { return engine.loadSceneNow("red") || (why = "no scene", false); }, path, 64, 48,
        5, error);
    // Only an error that mentions OpenGL counts as a reason to skip; any other one must fail the
    // test.
    if (!ok && error.find("OpenGL") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(engine.frameCount(), 5u);
    Picture p;
    ASSERT_TRUE(readPng(path, p, error)) << error;
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 48);
    EXPECT_TRUE(reddish(p.colorAt(32, 24)));
    EXPECT_FALSE(renderScreenshot(
        engine, [](std::string& why) { return why = "no such scene", false; }, path, 64, 48, 5, error));
    // The loader's own reason must come back to the caller unchanged.
    EXPECT_EQ(error, "no such scene");
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied before the variable is removed, since the pointer from getenv may
        // not outlive that. The flag tells a variable set to an empty value from one that was not
        // set.
        if (const char* v = std::getenv(name)) had_ = true, value_ = v;
        unsetenv(name);
    }
    ~EnvGuard() {
        // A variable that was unset at the start is left alone here, so one set during the test
        // would stay set.
        if (had_) setenv(name_, value_.c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    bool had_ = false;
    std::string value_;
};

TEST(WindowWithoutDisplay, SaysSoAndSuggestsHeadless) {
    // The display variables and any driver choice are cleared before the first open() and come
    // back when the test ends, even if it ends in a skip.
    EnvGuard display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    {
        // An offscreen run first: its driver choice must not leak into the window.
        DesktopRunner offscreen;
        DesktopConfig config;
        config.offscreen = true;
        config.audio = false;
        std::string error;
        if (!offscreen.open(config, error)) GTEST_SKIP() << error;
    }
    DesktopRunner runner;
    DesktopConfig config;
    config.audio = false;
    config.noDisplayHint = "Run it with --headless instead.";  // the hint is the caller's
    std::string error;
    // Opening can still succeed on systems whose windows do not depend on these variables, and
    // then there is no failure message to check.
    if (runner.open(config, error))
        GTEST_SKIP() << "this machine opens a window without X11 or Wayland (" << runner.videoDriver() << ")";
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_FALSE(runner.isOpen());
}

// Needs a display (a desktop, or xvfb-run); skipped without one.
TEST(WindowOnADisplay, OpensAfterAnOffscreenRunAndDraws) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    {
        // The inner block destroys the offscreen runner before the window is opened, so the test
        // sees what remains after it has gone.
        DesktopRunner offscreen;
        DesktopConfig config;
        config.offscreen = true;
        config.audio = false;
        std::string error;
        if (!offscreen.open(config, error)) GTEST_SKIP() << error;
    }
    Engine engine;
    DesktopRunner runner;
    DesktopConfig config;
    config.audio = false;
    config.width = 320;
    config.height = 180;
    std::string error;
    ASSERT_TRUE(runner.open(config, error)) << error;
    EXPECT_NE(runner.videoDriver(), "offscreen");
    runner.attach(engine);
    SceneObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>().background = {0.9f, 0.1f, 0.1f, 1};
    EXPECT_EQ(runner.run(3), 3);
    EXPECT_TRUE(reddish(runner.capture().colorAt(10, 10)));
    EXPECT_GT(runner.lastFrameTime(), 0);
    // No fixed frame time is set here, so the time can vary between runs and only its range can be
    // checked.
    EXPECT_LE(runner.lastFrameTime(), config.maxFrameTime);

    SDL_SetWindowSize(runner.window(), 400, 240);
    // The new size reaches the runner while frames run, so it is checked only after some have
    // passed.
    runner.run(3);
    EXPECT_EQ(runner.width(), 400);
    EXPECT_EQ(runner.capture().height, 240) << "the frame follows the window's new size";

    SDL_HideWindow(runner.window());
    // Both counters are read after hiding and before the next run, so the differences cover
    // exactly the hidden frames.
    const auto drawn = runner.framesDrawn();
    const auto stepped = engine.frameCount();
    runner.run(3);
    EXPECT_EQ(engine.frameCount(), stepped + 3) << "the game goes on while hidden";
    EXPECT_EQ(runner.framesDrawn(), drawn) << "but nothing is drawn";
    SDL_ShowWindow(runner.window());
    runner.run(2);
    // Showing the window again must be enough to resume drawing.
    EXPECT_GT(runner.framesDrawn(), drawn);
}

}  // namespace
}  // namespace render_test
#endif
