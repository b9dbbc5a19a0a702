#pragma once
// Rendering as an engine system: after each frame it gathers the world as
// the viewing camera sees it, draws it, and draws the user interface on top,
// into the frame target. Needs a current OpenGL 3.3 core or ES 3.0 context
// (the desktop runner or the web runner makes one). Pictures come from the
// engine's PictureLibrary service, or the built-in ones when the game
// provides none.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/gl/gl_frame_target.h"
#include "platform/render/gl/gl_world_renderer.h"
#include "platform/ui/gl/gl_ui_renderer.h"

namespace platform {

struct FrameTimings {
    double gatherMs = 0;  // scene to draw lists and UI layout
    double drawMs = 0;    // issuing GL calls
    RenderStats world;
    int uiDrawCalls = 0;
};

class RenderSystem final : public EngineSystem {
public:
    struct Options {
        int samples = 4;               // multisampling; 0 for none
        float textPixelsPerLine = 64;  // resolution of 3D text
        bool intoWindow = false;       // straight into the context's buffer, smoothed by the context
    };

    RenderSystem() = default;
    bool init(const Options& options, std::string& error);

    void setViewport(int width, int height) { width_ = width, height_ = height; }
    void setDrawing(bool on) { drawing_ = on; }  // off while the window is hidden
    void setFonts(TextRasterizer* fonts) { fonts_ = fonts; }
    void setUiInput(const UiFrameInput& in) { ui_ = in; }

    void afterFrame(Engine& engine) override;
    void whilePaused(Engine& engine) override { afterFrame(engine); }
    void render(Engine& engine);  // the same, outside a frame (a still image)

    void present(int windowWidth, int windowHeight) { target_.present(windowWidth, windowHeight); }
    Picture capture() const { return target_.read(); }
    const FrameTimings& timings() const { return timings_; }
    std::uint64_t framesDrawn() const { return frames_; }
    const std::string& lastError() const { return error_; }

private:
    Options options_;
    GlFrameTarget target_;
    GlWorldRenderer world_;
    GlUiRenderer ui_renderer_;
    PictureLibrary builtIn_;
    TextRasterizer* fonts_ = nullptr;
    UiFrameInput ui_;
    FrameTimings timings_;
    std::string error_;
    int width_ = 1280, height_ = 720;
    bool drawing_ = true;
    bool ready_ = false;
    std::uint64_t frames_ = 0;
};

}  // namespace platform
