/*
 * Runs the engine inside a web page, with the browser owning the loop. Call open first, then
 * setFonts and attach, which both need its renderer, then start; from there the browser calls
 * frame for each repaint. Device events go through devices_, which shares the router, feed and
 * layout with this class and can deliver presses between frames. Each frame therefore sets what
 * input is accepted and leaves a fresh layout behind. A change of page visibility releases held
 * input and restarts the clock.
 */
#include "platform/app/web/web_runner.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform {

WebRunner::WebRunner() = default;

WebRunner::~WebRunner() {
    detach();
    close();
}

bool WebRunner::open(const WebConfig& config, std::string& error) {
    if (context_) return true;
    config_ = config;
    // With less than one step, frame would never step the engine or draw.
    config_.stepsPerFrame = std::max(config_.stepsPerFrame, 1);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // the page behind never shows through
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = config.antialias ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(config.canvas.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative number, so only a positive handle is a
    // context. This also leaves 0 free to mean no context in context_.
    if (context <= 0) {
        error = "this browser cannot draw the game: WebGL 2 is not available (or the page has no canvas '" +
                config.canvas + "')";
        return false;
    }
    context_ = static_cast<std::intptr_t>(context);
    // The renderer creates its GL objects in the current context, so this comes before its init.
    emscripten_webgl_make_context_current(context);
    if (!devices_.listen(config.canvas, error)) {
        close();
        return false;
    }
    // The browser keeps this raw pointer until close replaces the callback with null.
    emscripten_set_visibilitychange_callback(this, true, &WebRunner::onVisibility);
    updateSize();
    render_ = std::make_unique<RenderSystem>();
    render_->setViewport(width_, height_);
    RenderSystem::Options options;
    options.samples = 0;
    options.intoWindow = true;
    if (!render_->init(options, error)) {
        error = "the renderer could not start: " + error;
        close();
        return false;
    }
    return true;
}

// Safe to repeat after a partial open, since each part is tested or reset.
void WebRunner::close() {
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    devices_.stop();
    render_.reset();  // its GL objects go while the context lives
    if (context_) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    context_ = 0;
}

void WebRunner::setFonts(TextRasterizer* fonts) {
    // Before open there is no renderer, and the fonts are silently not set.
    if (render_) render_->setFonts(fonts);
}

void WebRunner::attach(Engine& engine) {
    detach();
    engine_ = &engine;
    input_ = engine.service<Input>();
    providedInput_ = input_ == nullptr;
    if (providedInput_) {
        input_ = &ownInput_;
        engine.provide<Input>(input_);
        engine.addSystem(input_);
    }
    feed_ = std::make_unique<InputFeed>(*input_);
    devices_.connect(&router_, feed_.get(), input_);
    // Laid out here already, so a press that arrives before the first frame has widgets to meet.
    // devices_ keeps the address of layout_, whose contents are replaced each frame.
    layout_ = layoutUi(engine, static_cast<float>(width_), static_cast<float>(height_));
    devices_.setLayout(&layout_);
    providedPictures_ = engine.service<PictureLibrary>() == nullptr;
    if (providedPictures_) engine.provide<PictureLibrary>(&pictures_);
    engine.addSystem(&visibility_);
    if (render_) engine.addSystem(render_.get());
}

void WebRunner::detach() {
    if (!engine_) return;
    // Held keys and fingers are let go while devices_ is still connected, so the releases can
    // reach the feed. The links are cut next, before the feed they point to is destroyed.
    devices_.releaseEverything();
    devices_.connect(nullptr, nullptr, nullptr);
    devices_.setLayout(nullptr);
    engine_->removeSystem(&visibility_);
    if (render_) engine_->removeSystem(render_.get());
    if (providedInput_) {
        engine_->removeSystem(&ownInput_);
        engine_->provide<Input>(nullptr);
    }
    if (providedPictures_) engine_->provide<PictureLibrary>(nullptr);
    feed_.reset();
    input_ = nullptr;
    engine_ = nullptr;
    providedInput_ = providedPictures_ = false;
}

int WebRunner::onAnimationFrame(double nowMs, void* self) {
    static_cast<WebRunner*>(self)->frame(nowMs);
    return EM_TRUE;  // the loop runs as long as the page is open
}

int WebRunner::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* runner = static_cast<WebRunner*>(self);
    runner->hidden_ = e->hidden;
    if (e->hidden) runner->devices_.releaseEverything();
    // Back from the background, the time away is not one long step.
    runner->lastMs_.reset();
    return EM_FALSE;
}

// The loop holds this pointer and onAnimationFrame never ends it, so the runner must live as long
// as the page. Call it once, since each call begins another loop.
void WebRunner::start() { emscripten_request_animation_frame_loop(&WebRunner::onAnimationFrame, this); }

// Gives the canvas as many pixels as the screen shows for it, within limits. A canvas 400 wide in
// page units, on a screen of ratio 3 with maxPixelRatio 2, gets 800 pixels and a scale of 2.
void WebRunner::updateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(config_.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio =
        std::clamp(emscripten_get_device_pixel_ratio(), 1.0, static_cast<double>(config_.maxPixelRatio));
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Taken from the rounded width, not from ratio, so pointer positions match the real canvas:
    // 333 at ratio 1.5 rounds to 500, a scale of about 1.5015. A canvas without width uses 1
    // instead of dividing by zero.
    pixelScale_ = cssWidth > 0 ? static_cast<float>(w / cssWidth) : 1.0f;
    devices_.setPixelScale(pixelScale_);
    // Setting a canvas's size clears it even when the size is the same, so unchanged sizes stop
    // here.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(config_.canvas.c_str(), w, h);
}

float WebRunner::frameTime(double nowMs) {
    // Browser times are in milliseconds. Without an earlier frame to measure from, 1/60 s is
    // assumed.
    const double seconds = lastMs_ ? (nowMs - *lastMs_) / 1000.0 : 1.0 / 60.0;
    lastMs_ = nowMs;
    if (config_.fixedFrameTime) return *config_.fixedFrameTime;
    return std::clamp(static_cast<float>(seconds), 1e-4f, config_.maxFrameTime);
}

void WebRunner::showTurnNotice(bool on) {
    // Frame calls this each time, but the page's script runs only when the notice changes.
    if (on == noticeShown_) return;
    noticeShown_ = on;
    emscripten_run_script(on ? "document.body.classList.add('turn-sideways')"
                             : "document.body.classList.remove('turn-sideways')");
}

void WebRunner::frame(double nowMs) {
    if (!render_ || !engine_) return;
    updateSize();
    // Measured before the upright check, so the clock also runs while the game waits and turning
    // back does not bring one long step.
    const float dt = frameTime(nowMs);
    lastDt_ = dt;
    // Held upright on a screen that is played sideways, the game waits
    // under the page's notice; a finger held when it turned lets go.
    const bool upright = height_ > width_ && sidewaysOnly_ && sidewaysOnly_();
    // Only the frame in which the screen turns releases input, not each frame of the wait.
    if (upright && !waitingSideways_) devices_.releaseEverything();
    waitingSideways_ = upright;
    showTurnNotice(upright);
    if (upright) return;

    layout_ = layoutUi(*engine_, static_cast<float>(width_), static_cast<float>(height_));
    // While the engine is paused under an overlay, presses go to the overlay's
    // buttons only; the game beneath sees none of them when it resumes.
    using Accepts = BrowserInput::Accepts;
    // This choice stays in force for events that arrive until the next frame sets it again.
    devices_.setAccepts(engine_->paused() ? Accepts::InterfaceOnly
                                          : (config_.feedInput ? Accepts::Everything : Accepts::Nothing));
    devices_.pollGamepad();
    router_.update(layout_);
    devices_.updateTextEntry();
    if (config_.feedInput) {
        feed_->joystick(router_.joystickHeld(), router_.joystick().value());
        feed_->update();
    }
    visibility_.setViewportSize(width_, height_);
    render_->setViewport(width_, height_);
    render_->setUiInput({&router_, devices_.mouse(), 0});
    // Each step gets the full dt, so 3 steps per frame run the game at three times the speed.
    // Drawing is off for the first two and on for the third, unless the page is hidden.
    for (int i = 0; i < config_.stepsPerFrame; ++i) {
        // Only the last of several steps is seen.
        render_->setDrawing(!hidden_ && i + 1 == config_.stepsPerFrame);
        engine_->step(dt);
    }
    // Presses that arrive before the next frame meet what is on screen now.
    layout_ = layoutUi(*engine_, static_cast<float>(width_), static_cast<float>(height_));
    // Tells the page once, after a frame has really been drawn. A page opened in the background
    // draws nothing, so the call waits until it is shown.
    if (!firstFrameTold_ && render_->framesDrawn() > 0) {
        firstFrameTold_ = true;
        emscripten_run_script("if (Module['onFirstFrame']) Module['onFirstFrame']()");
    }
}

Picture WebRunner::capture() const { return render_ ? render_->capture() : Picture{}; }

std::uint64_t WebRunner::framesDrawn() const { return render_ ? render_->framesDrawn() : 0; }

const FrameTimings& WebRunner::timings() const {
    static const FrameTimings none;
    return render_ ? render_->timings() : none;
}

}  // namespace platform
