/*
 * Owns the buffers a frame is drawn into and passes the result on. A frame runs through ensure,
 * bindForDrawing and resolve, then present or read, which see what the last resolve left in the
 * plain buffer. In window mode ensure frees the buffers, so the handles are 0 and name the
 * context's own framebuffer, while resolve and present do nothing. The GL calls, those from the
 * destructor included, need the context to be current.
 */
#include "platform/render/gl/gl_frame_target.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

void GlFrameTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (drawColor_) glDeleteRenderbuffers(1, &drawColor_);
    if (drawDepth_) glDeleteRenderbuffers(1, &drawDepth_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    // Zeroed handles make a repeated release harmless, and tell ensure and read that there are no
    // buffers.
    drawFbo_ = resolveFbo_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
}

// Begins with release, so ensure can call it again with fewer samples after a failure.
bool GlFrameTarget::build(int samples) {
    release();
    glGenFramebuffers(1, &drawFbo_);
    glGenRenderbuffers(1, &drawColor_);
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    // Same size and colour format as the multisampled buffer, which a resolving blit requires. It
    // has no depth, since just the colour is copied.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlFrameTarget::ensure(int width, int height, int samples, std::string& error) {
    // An attachment of zero width or height would leave the framebuffer incomplete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (intoWindow_) {
        release();
        width_ = width, height_ = height, samples_ = 0;
        return true;
    }
    // Compares the sample count asked for, not the one granted: if 8 were capped to 4, comparing
    // with 4 would rebuild the buffers every frame. The handle test forces a rebuild after window
    // mode or a failure.
    if (width == width_ && height == height_ && samples == askedSamples_ && drawFbo_) return true;
    width_ = width;
    height_ = height;
    askedSamples_ = samples;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 0, std::max(maxSamples, 0));
    if (build(samples_)) return true;
    samples_ = 0;
    if (build(0)) return true;
    error = "cannot create a frame buffer of " + std::to_string(width) + "x" + std::to_string(height);
    release();
    return false;
}

void GlFrameTarget::bindForDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
}

void GlFrameTarget::resolve() {
    if (intoWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFrameTarget::present(int windowWidth, int windowHeight) {
    if (intoWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel; otherwise the frame is stretched to the window with
    // smoothing.
    const GLenum filter = (windowWidth == width_ && windowHeight == height_) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Picture GlFrameTarget::read() const {
    Picture p(width_, height_);
    // Without buffers there is nothing to read, except in window mode, where handle 0 selects the
    // context's own buffer.
    if (!resolveFbo_ && !intoWindow_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(p.rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Copies rows in reverse: at a height of 3, picture row 0 comes from GL row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(p.at(0, y), raw.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row);
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // a screenshot is opaque
    return p;
}

}  // namespace platform
