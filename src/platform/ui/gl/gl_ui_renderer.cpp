/*
 * Draws a finished UI layout as a series of blended rectangles, all made from one unit square and
 * one shader program. draw sets the GL state, then goes through the nodes in layout order, with
 * later ones covering earlier ones, and finishes with the joystick. Images, text textures and the
 * caret all end in rect, which issues the GL call and counts it. init must have succeeded before
 * the first draw, and both need a current GL context.
 */
#include "platform/ui/gl/gl_ui_renderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A rectangle that merely touches an edge of the screen counts as off it, and so does one without
// area.
bool onScreen(const ScreenRect& r, float w, float h) {
    return r.width > 0 && r.height > 0 && r.x < w && r.y < h && r.x + r.width > 0 && r.y + r.height > 0;
}

}  // namespace

GlUiRenderer::~GlUiRenderer() {
    // The handles stay 0 until init creates them, so destroying a renderer that was never set up
    // makes no GL calls here. Otherwise the context that owns them must still be current.
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUiRenderer::init(std::string& error) {
    if (!program_.build(shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    // Two triangles that together cover the unit square, two floats for each of the six corners.
    const float square[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof square, square, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The attribute remembers the buffer bound at this moment, and the bound vertex array stores
    // it, so both binds must come first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void GlUiRenderer::rect(Rect r, Color c, GLuint texture, float radius, FillMethod fill, float amount) {
    // Nothing would be visible, so no draw is issued or counted.
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    glUniform4f(program_.uniform("uRect"), r.x, r.y, r.w, r.h);
    glUniform4f(program_.uniform("uColor"), c.r, c.g, c.b, c.a);
    glUniform2f(program_.uniform("uSize"), r.w, r.h);
    // A corner cannot be rounder than half the shorter side: a 40 by 20 rectangle asking for 15
    // gets 10.
    glUniform1f(program_.uniform("uRadius"), std::min(radius, std::min(r.w, r.h) * 0.5f));
    glUniform1i(program_.uniform("uFill"), fill == FillMethod::Horizontal ? 1 : fill == FillMethod::Radial ? 2 : 0);
    glUniform1f(program_.uniform("uAmount"), std::clamp(amount, 0.0f, 1.0f));
    glUniform1i(program_.uniform("uTextured"), texture ? 1 : 0);
    glUniform4f(program_.uniform("uUvRect"), 0, 1, 1, 0);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
}

void GlUiRenderer::text(const UiNode& n, const std::string& s, const Text* st, Color color, bool caret,
                        GlTextureCache& textures, TextRasterizer* fonts, std::uint64_t frame) {
    // An input field may have no Text beside it; the default look then supplies size, alignment
    // and colours.
    const TextLook defaults;
    const TextLook& look = st ? static_cast<const TextLook&>(*st) : defaults;
    TextStyle style;
    // Sizes follow the node's vertical scale, so a font size of 28 at scale 0.5 is rasterized at
    // 14 pixels. The floor of 1 keeps a tiny scale from asking for size zero.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(look.fontSize * n.scale.y)));
    style.bold = look.bold;
    style.color = color;
    style.outline = static_cast<int>(std::lround(look.outline * n.scale.y));
    style.outlineColor = look.outlineColor;
    style.align = look.align;
    // Every text keeps inside its box.
    style.maxWidth = std::max(1, static_cast<int>(std::floor(n.rect.width)));
    style.maxHeight = std::max(1, static_cast<int>(std::floor(n.rect.height)));
    const GlTexture t = textures.text(fonts, s, style, frame);
    const auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    // The alignment places the finished texture in the box: centred, a texture 60 wide in a box
    // 200 wide starts 70 from the left edge.
    float x = n.rect.x;
    if (look.align == TextAlign::Center) x += (n.rect.width - w) * 0.5f;
    else if (look.align == TextAlign::Right) x += n.rect.width - w;
    // Whole pixels keep glyphs sharp.
    const float y = std::round(n.rect.y + (n.rect.height - std::max(h, static_cast<float>(style.pixelSize))) * 0.5f);
    x = std::round(x);
    // The colour already went into the texture through the style, so the rectangle is tinted plain
    // white; tinting it again would apply the colour twice.
    if (t.id) rect({x, y, w, h}, {1, 1, 1, 1}, t.id, 0, FillMethod::None, 1);
    if (caret) {
        const float ch = static_cast<float>(style.pixelSize);
        // An empty text has no edge to follow, so the caret stands where typing will begin for
        // this alignment. Otherwise it stands 2 pixels past the right edge of the text.
        const float cx = s.empty() ? n.rect.x + (look.align == TextAlign::Center  ? n.rect.width * 0.5f
                                                 : look.align == TextAlign::Right ? n.rect.width - 4
                                                                                  : 4)
                                   : x + w + 2;
        rect({cx, n.rect.y + (n.rect.height - ch) * 0.5f, std::max(2.0f, ch * 0.08f), ch}, look.color, 0, 0,
             FillMethod::None, 1);
    }
}

void GlUiRenderer::joystick(const UiLayout& layout, const UiFrameInput& in, GlTextureCache& textures,
                            const PictureLibrary* pictures, std::uint64_t frame) {
    if (!in.router) return;
    const OnScreenJoystick& j = in.router->joystick();
    Color tint{1, 1, 1, 0.55f};
    Vec2 base = j.base(), knob = j.knob();
    float radius = j.radius;
    // An untouched stick is drawn only if some area asks for it, and the last such node in layout
    // order wins. It sits at the centre of that node at half the area's opacity.
    if (!j.active()) {
        const UiNode* idle = nullptr;
        for (const UiNode& n : layout.nodes())
            if (n.joystick && n.joystick->showIdle) idle = &n;
        if (!idle) return;
        base = knob = {idle->rect.x + idle->rect.width * 0.5f, idle->rect.y + idle->rect.height * 0.5f};
        // The area's radius is in reference pixels and is scaled here: 120 at scale 0.5 becomes
        // 60. The held stick's radius is used as the router gives it.
        radius = idle->joystick->radius * idle->scale.y;
        tint = idle->joystick->color;
        tint.a *= 0.5f;
    } else {
        for (const UiNode& n : layout.nodes())
            if (n.joystick) tint = n.joystick->color;
    }
    const GLuint ring = textures.picture(pictures, "ring", frame).id;
    const GLuint disc = textures.picture(pictures, "circle", frame).id;
    const float knobRadius = radius * 0.42f;
    // Backing disc, ring and knob are drawn in this order because each must lie over the one
    // before.
    rect({base.x - radius, base.y - radius, radius * 2, radius * 2}, {tint.r, tint.g, tint.b, tint.a * 0.35f}, disc,
         radius, FillMethod::None, 1);
    rect({base.x - radius, base.y - radius, radius * 2, radius * 2}, tint, ring, radius, FillMethod::None, 1);
    // The knob is more opaque than the ring, up to full opacity: an alpha of 0.55 becomes 0.825,
    // and 0.8 is capped at 1.
    rect({knob.x - knobRadius, knob.y - knobRadius, knobRadius * 2, knobRadius * 2},
         {tint.r, tint.g, tint.b, std::min(1.0f, tint.a * 1.5f)}, disc, knobRadius, FillMethod::None, 1);
}

void GlUiRenderer::draw(const UiLayout& layout, const UiFrameInput& in, GlTextureCache& textures,
                        const PictureLibrary* pictures, TextRasterizer* fonts, std::uint64_t frame) {
    drawCalls_ = 0;
    width_ = std::max(layout.width(), 1.0f);
    height_ = std::max(layout.height(), 1.0f);
    // Nodes cover each other by drawing order alone, so depth is neither tested nor written.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it is not multiplied by itself: a source alpha of 0.5 over
    // 0 leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), width_, height_);
    // Texture unit 0 is the one rect binds its pictures to.
    glUniform1i(program_.uniform("uTexture"), 0);
    glBindVertexArray(vao_);
    const UiNode* hovered = in.router ? layout.hit(in.mouse) : nullptr;
    // May be null, which matches nothing below, because the comparison runs only for nodes that
    // have a button.
    const Button* hoveredButton = hovered ? handlerAt(*hovered, layout).button : nullptr;
    for (const UiNode& n : layout.nodes()) {
        if (!onScreen(n.rect, width_, height_)) continue;
        // The image comes before the field or label of the same node, so it serves as their
        // background.
        if (n.image) {
            Color c = n.image->color;
            if (n.button)
                c = times(
                    c, buttonTint(*n.button, in.router && in.router->isPressed(n.button), n.button == hoveredButton));
            const GLuint tex = n.image->sprite.empty() ? 0 : textures.picture(pictures, n.image->sprite, frame).id;
            rect({n.rect.x, n.rect.y, n.rect.width, n.rect.height}, c, tex, n.image->cornerRadius * n.scale.y,
                 n.image->fill, n.image->fillAmount);
        }
        if (n.field) {
            const bool focused = n.field->focused();
            const Color base = n.text ? n.text->color : Color{0.1f, 0.1f, 0.12f, 1};
            // The caret shows for the first 0.6 of every second: at time 3.25 it is on, at 3.7 it
            // is off.
            const bool blinkOn = std::fmod(in.time, 1.0f) < 0.6f;
            // A focused field takes this branch even when empty, so the placeholder disappears and
            // the caret can show.
            if (!n.field->text.empty() || focused)
                text(n, n.field->text, n.text, base, focused && blinkOn, textures, fonts, frame);
            else
                text(n, n.field->placeholder, n.text, {base.r, base.g, base.b, base.a * 0.5f}, false, textures, fonts,
                     frame);
        } else if (n.text && !n.text->text.empty()) {
            Color c = n.text->color;
            // A label on a button dims with it when the button cannot be pressed.
            if (const SceneObject* p = n.object->parent()) {
                const UiNode* pn = layout.find(p);
                if (pn && pn->button && !pn->button->interactable) c.a *= 0.6f;
            }
            text(n, n.text->text, n.text, c, false, textures, fonts, frame);
        }
    }
    joystick(layout, in, textures, pictures, frame);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must be on again before the next frame, since clearing the depth buffer obeys
    // this mask too.
    glDepthMask(GL_TRUE);
}

}  // namespace platform
