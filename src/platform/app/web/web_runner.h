#pragma once
// The browser back-end's window and loop: a WebGL 2 context on the page's
// canvas, the browser's animation frame driving the engine's frame in the
// desktop runner's order, and the page's input. Supports:
// - a canvas that fills the page at the device's pixel ratio (capped, so a
//   phone's fill rate is not spent on pixels nobody sees), following resizes
//   and rotations;
// - a page in the background: nothing is drawn, and held keys and touches
//   are let go;
// - screens that need the device held sideways (setSidewaysOnly): held
//   upright the engine waits, nothing is drawn, and the page is told to
//   show its "turn your device" notice (the class "turn-sideways" on
//   <body>); the other screens follow the canvas's shape;
// - the measured frame time capped at maxFrameTime, or a fixed one, and
//   several engine frames per animation frame, drawing only the last;
// - antialiasing from the context: the frame is drawn straight into the
//   canvas's own buffer.
// Does not: recover a lost WebGL context (the page offers a reload).
//
// Use (the runner must outlive the page's loop: keep it in static storage):
//   WebRunner runner;
//   if (!runner.open(config, error)) ... show error;
//   runner.attach(engine);
//   runner.start();            // returns at once; frames come from the browser
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/input/web/browser_input.h"
#include "platform/render/gl/render_system.h"
#include "platform/render/picture.h"
#include "platform/render/text_rasterizer.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_layout.h"

struct EmscriptenVisibilityChangeEvent;

namespace platform {

struct WebConfig {
    std::string canvas = "#canvas";       // CSS selector of the page's canvas
    float maxPixelRatio = 2.0f;           // drawing pixels per CSS pixel at most
    bool antialias = true;                // asked of the context
    std::optional<float> fixedFrameTime;  // set for reproducible frames
    int stepsPerFrame = 1;                // engine frames per animation frame
    float maxFrameTime = 0.1f;            // a stall never becomes a longer step
    bool feedInput = true;                // devices drive Input; off when something else does
};

class WebRunner {
public:
    WebRunner();
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // False with a message for the player when the canvas is missing or the
    // browser offers no WebGL 2.
    bool open(const WebConfig& config, std::string& error);
    // Feeds the engine's Input (or provides one), provides a PictureLibrary
    // when there is none, and adds the visibility and render systems.
    void attach(Engine& engine);
    void detach();
    // Text drawing for the renderer; null draws no text.
    void setFonts(TextRasterizer* fonts);
    // Asked every frame: true while the screen shown must be held sideways.
    void setSidewaysOnly(std::function<bool()> sidewaysOnly) { sidewaysOnly_ = std::move(sidewaysOnly); }

    // Hands the loop to the browser's animation frames.
    void start();
    // One animation frame at `nowMs` (the browser's clock).
    void frame(double nowMs);

    Picture capture() const;
    std::uint64_t framesDrawn() const;
    int width() const { return width_; }
    int height() const { return height_; }
    float lastFrameTime() const { return lastDt_; }
    const FrameTimings& timings() const;
    bool waitingSideways() const { return waitingSideways_; }

private:
    static int onAnimationFrame(double nowMs, void* self);
    static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    void updateSize();
    float frameTime(double nowMs);
    void showTurnNotice(bool on);
    void close();

    WebConfig config_;
    std::intptr_t context_ = 0;
    std::unique_ptr<RenderSystem> render_;
    VisibilitySystem visibility_;
    PictureLibrary pictures_;
    Input ownInput_;
    Input* input_ = nullptr;
    std::unique_ptr<InputFeed> feed_;
    BrowserInput devices_;
    UiPointerRouter router_;
    UiLayout layout_;
    Engine* engine_ = nullptr;
    std::function<bool()> sidewaysOnly_;
    bool providedPictures_ = false, providedInput_ = false;
    int width_ = 1, height_ = 1;
    float pixelScale_ = 1;
    std::optional<double> lastMs_;
    float lastDt_ = 0;
    bool hidden_ = false, waitingSideways_ = false, noticeShown_ = false, firstFrameTold_ = false;
};

}  // namespace platform
