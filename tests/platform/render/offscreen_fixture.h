/*
 * Gives render tests an engine, a runner that draws it offscreen, and short helpers to fill a
 * scene and read the picture back. A test calls open() first, adds a camera and objects, then
 * calls frame(), which steps the engine, draws and captures the result. Two colour predicates and
 * a pixel share turn that picture into loose checks. All of it is compiled only where the platform
 * has a window.
 */
#pragma once
// An engine drawn through the offscreen driver, for render tests. Skips the
// test, saying why, when this machine can give no OpenGL 3.3 context.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "platform/render/mesh_builders.h"

#if PLATFORM_HAS_WINDOW
#include "platform/app/sdl/desktop_runner.h"

namespace render_test {

class OffscreenFixture : public ::testing::Test {
protected:
    void open(int width, int height, int samples = 0) {
        platform::DesktopConfig config;
        config.offscreen = true;
        config.width = width;
        config.height = height;
        config.samples = samples;
        config.audio = false;
        // A fixed step keeps the results independent of how fast the machine draws.
        config.fixedFrameTime = 1.0f / 60.0f;
        std::string error;
        // The skip returns from open() before the engine is attached; when open() is called from
        // SetUp, the test body does not run either.
        if (!runner.open(config, error)) GTEST_SKIP() << "no OpenGL driver for offscreen rendering: " << error;
        runner.attach(engine);
    }

    platform::SceneObject& camera(platform::Vec3 position, platform::Vec3 euler, float fov = 60) {
        platform::SceneObject& o = engine.createObject("Main Camera");
        o.setTag("MainCamera");
        o.setPosition(position);
        o.setEulerAngles(euler);
        auto& c = o.add<platform::Camera>();
        c.fieldOfView = fov;
        // Fog begins far beyond the objects in these tests, so it does not wash out the colours
        // they look for.
        c.fogStart = 500;
        c.fogEnd = 900;
        return o;
    }

    platform::MeshRenderer& meshObject(const char* name, platform::Mesh mesh, platform::Vec3 at,
                                       platform::Color tint = {1, 1, 1, 1}) {
        platform::SceneObject& o = engine.createObject(name);
        o.setPosition(at);
        auto& r = o.add<platform::MeshRenderer>();
        r.mesh = platform::share(std::move(mesh));
        r.material.tint = tint;
        return r;
    }

    platform::Picture frame(int frames = 1) {
        runner.run(frames);
        return runner.capture();
    }

    // Declared before the runner, so the runner attached to it is destroyed first.
    platform::Engine engine{7};
    platform::DesktopRunner runner;
};

// Colour tests loose enough for lighting and fog, tight enough to tell red from blue.
inline bool reddish(platform::Color c) { return c.r > 0.45f && c.r > c.g * 1.8f && c.r > c.b * 1.8f; }
// Green is left out on purpose: sea colours hold a good deal of it and must still count as blue.
inline bool bluish(platform::Color c) { return c.b > c.r * 1.3f && c.b > 0.25f; }

// Returns the fraction of pixels, from 0 to 1, that pass the test; the picture must hold at least
// one pixel.
inline double share(const platform::Picture& p, bool (*test)(platform::Color)) {
    long n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (test(p.colorAt(x, y))) ++n;
    return static_cast<double>(n) / (static_cast<double>(p.width) * p.height);
}

}  // namespace render_test
#endif
