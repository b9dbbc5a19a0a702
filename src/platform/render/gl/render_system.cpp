/*
 * Carries a frame from engine state to a resolved target: it sizes the target, gathers the draw
 * list and UI layout, clears, then draws the world and the UI over it. render does nothing until
 * init has succeeded, and afterFrame only adds the drawing switch. Both renderers share the world
 * renderer's texture cache and one frame counter.
 */
#include "platform/render/gl/render_system.h"

#include <chrono>

#include "platform/render/draw_list.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

bool RenderSystem::init(const Options& options, std::string& error) {
    options_ = options;
    target_.setIntoWindow(options.intoWindow);
    if (!world_.init(error) || !ui_renderer_.init(error)) return false;
    if (!target_.ensure(width_, height_, options_.samples, error)) return false;
    ready_ = true;
    return true;
}

void RenderSystem::afterFrame(Engine& engine) {
    if (drawing_) render(engine);
}

void RenderSystem::render(Engine& engine) {
    if (!ready_) return;
    if (!target_.ensure(width_, height_, options_.samples, error_)) return;
    // Counted only once the target is ready, so a frame given up above leaves the number
    // unchanged.
    ++frames_;
    const PictureLibrary* pictures = engine.service<PictureLibrary>();
    if (!pictures) pictures = &builtIn_;

    auto t0 = std::chrono::steady_clock::now();
    const DrawList list = gatherDrawList(engine, width_, height_);
    const UiLayout layout = layoutUi(engine, static_cast<float>(width_), static_cast<float>(height_));
    timings_.gatherMs = msSince(t0);

    t0 = std::chrono::steady_clock::now();
    target_.bindForDrawing();
    // Without a camera the world draws nothing, so a fixed dark colour stands behind the UI.
    const Color bg = list.hasCamera ? list.background : Color{0.08f, 0.1f, 0.14f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world_.draw(list, pictures, fonts_, frames_, options_.textPixelsPerLine);
    UiFrameInput in = ui_;
    in.time = engine.time();
    ui_renderer_.draw(layout, in, world_.textures(), pictures, fonts_, frames_);
    target_.resolve();
    // Runs after drawing, on every 60th drawn frame, with the counter the draws used.
    if (frames_ % 60 == 0) world_.sweep(frames_);
    timings_.drawMs = msSince(t0);
    timings_.world = world_.stats();
    timings_.uiDrawCalls = ui_renderer_.drawCalls();
}

}  // namespace platform
