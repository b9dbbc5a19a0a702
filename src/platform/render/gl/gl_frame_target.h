#pragma once
// The frame is drawn off the window: into a multisampled frame buffer,
// resolved into a plain one that screenshots read back and the window
// shows. The same path serves a visible window and the offscreen driver.
// Drawn into the window instead (setIntoWindow), it uses the context's own
// buffer as it is, antialiased or not as the context was made: a browser
// canvas smooths its edges itself, and a phone spares the memory and the
// copy of two more full-screen buffers.
#include "platform/render/gl/gl_api.h"

#include <string>

#include "platform/render/picture.h"

namespace platform {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget() { release(); }
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // (Re)creates the buffers when the size changes; samples 0 draws without
    // multisampling, and a driver refusing samples gets none.
    bool ensure(int width, int height, int samples, std::string& error);
    void setIntoWindow(bool on) { intoWindow_ = on; }
    void bindForDrawing();
    // Multisampled to plain; call once the frame is drawn.
    void resolve();
    // Shows the resolved frame in the window's own buffer.
    void present(int windowWidth, int windowHeight);
    Picture read() const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    bool build(int samples);
    void release();

    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1, askedSamples_ = -1;
    bool intoWindow_ = false;
};

}  // namespace platform
