#pragma once
// Draws the laid-out user interface over the world: images (colour,
// picture, rounded corners, horizontal and radial fill), texts, input
// fields with placeholder and caret, the pressed / hovered / disabled look
// of buttons, and the on-screen joystick while it is held.
#include <cstdint>
#include <string>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_layout.h"

namespace platform {

struct UiFrameInput {
    const UiPointerRouter* router = nullptr;
    Vec2 mouse{-1, -1};  // for the hover look; outside the window when unknown
    float time = 0;      // seconds, for the caret's blink
};

class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool init(std::string& error);
    void draw(const UiLayout& layout, const UiFrameInput& in, GlTextureCache& textures, const PictureLibrary* pictures,
              TextRasterizer* fonts, std::uint64_t frame);
    int drawCalls() const { return drawCalls_; }

private:
    struct Rect {
        float x, y, w, h;
    };
    void rect(Rect r, Color c, GLuint texture, float radius, FillMethod fill, float amount);
    void text(const UiNode& n, const std::string& s, const Text* style, Color color, bool caret,
              GlTextureCache& textures, TextRasterizer* fonts, std::uint64_t frame);
    void joystick(const UiLayout& layout, const UiFrameInput& in, GlTextureCache& textures,
                  const PictureLibrary* pictures, std::uint64_t frame);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    int drawCalls_ = 0;
    float width_ = 1, height_ = 1;
};

}  // namespace platform
