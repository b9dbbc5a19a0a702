#pragma once
// The desktop back-end in one piece: an SDL2 window (or the offscreen
// driver, which needs no display) with an OpenGL 3.3 core context, the
// frame loop's device side and the screenshot. Supports:
// - a resizable window, vsync, fullscreen on F11 or Alt+Enter; a hidden or
//   minimised window keeps the game running but draws nothing;
// - measured frame time capped at maxFrameTime, or a fixed one;
// - keyboard keys by name ("space", "escape", "a", "left"), WASD and arrows
//   steering, the mouse and touches as pointers, the on-screen joystick, a
//   gamepad (left stick steers, A is "space", B "escape", the pad arrows);
// - buttons, input fields and typing routed to the user interface;
// - sound through SDL2_mixer, silent when no device opens;
// - PNG screenshots of the last drawn frame.
// Does not: remap keys, use more than the first gamepad's stick.
//
// Use:
//   DesktopRunner runner;
//   if (!runner.open(config, error)) ... print error, exit 1;
//   runner.attach(engine);        // after the engine has its services
//   while (runner.frame()) {}     // or a fixed number of frames
//   runner.saveScreenshot(path, error);
// Destroy the runner (or call detach) before the engine. For --screenshot,
// renderScreenshot below does all of it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/sdl/mixer_audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/render/gl/render_system.h"
#include "platform/render/picture.h"
#include "platform/render/sdl/ttf_text_rasterizer.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/pointer_router.h"

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;
typedef union SDL_Event SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace platform {

struct DesktopConfig {
    int width = 1280, height = 720;  // window or offscreen surface size
    bool offscreen = false;          // SDL's offscreen driver: no display needed, nothing shown
    bool vsync = true;
    bool audio = true;  // open the mixer; off or failing, sound stays silent
    ClipBook clips;     // what the mixer can play, made when it opens
    bool resizable = true;
    int samples = 4;                      // multisampling of the frame
    std::string title;                    // of the window
    std::string noDisplayHint;            // what to do instead, added to the message when there is no display
    std::optional<float> fixedFrameTime;  // set for reproducible frames (screenshots)
    float maxFrameTime = 0.1f;            // a stall never becomes a longer step
    bool feedInput = true;                // devices drive Input; off when code drives it instead
};

class DesktopRunner {
public:
    DesktopRunner();
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // False with a message for the player when no window or GL context can
    // be had (no display: it suggests --headless).
    bool open(const DesktopConfig& config, std::string& error);
    // Feeds the engine's Input (or provides one), provides the mixer as
    // AudioOutput when it opened, a PictureLibrary when there is none, and
    // adds the visibility and render systems.
    void attach(Engine& engine);
    void detach();

    // One frame: events, input, engine step, present. False once the player
    // has closed the window.
    bool frame();
    // Frames until closed, or `frames` of them; returns the count run.
    long long run(std::optional<long long> frames = std::nullopt);

    Picture capture() const;
    bool saveScreenshot(const std::string& path, std::string& error) const;

    bool isOpen() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    std::uint64_t framesDrawn() const;
    int width() const { return width_; }
    int height() const { return height_; }
    float lastFrameTime() const { return lastDt_; }
    const FrameTimings& timings() const;
    Input* input() const { return input_; }
    UiPointerRouter& router() { return router_; }
    const std::string& videoDriver() const { return driver_; }
    const std::string& glRenderer() const { return glRenderer_; }
    const std::string& audioProblem() const { return audioProblem_; }
    const TtfTextRasterizer& fonts() const { return fonts_; }
    void toggleFullscreen();

private:
    void handle(const SDL_Event& e);
    void handleWindow(const SDL_Event& e);
    void handleMouse(const SDL_Event& e);
    void handleFinger(const SDL_Event& e);
    void handleDevice(const SDL_Event& e);
    void releaseEverything();
    void handleKey(const SDL_Event& e, bool down);
    void handlePointer(int id, bool down, Vec2 p);
    // Pointers reach the game's Input only while it runs; paused, only the overlay's buttons.
    bool feedsGame() const { return feed_ && engine_ && !engine_->paused(); }
    void handleController(const SDL_Event& e);
    void updateSize();
    float measureFrameTime();
    void close();

    DesktopConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    std::unique_ptr<RenderSystem> render_;
    VisibilitySystem visibility_;
    TtfTextRasterizer fonts_;
    MixerAudio mixer_;
    PictureLibrary pictures_;
    Input ownInput_;
    Input* input_ = nullptr;
    std::unique_ptr<InputFeed> feed_;
    UiPointerRouter router_;
    UiLayout layout_;
    Engine* engine_ = nullptr;
    AudioOutput* previousAudio_ = nullptr;
    bool providedAudio_ = false, providedPictures_ = false, providedInput_ = false;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> our pointer id
    std::set<std::string> heldKeys_;
    int nextFinger_ = 1;
    Vec2 mouse_{-1, -1};
    std::string driver_, glRenderer_, audioProblem_;
    int width_ = 0, height_ = 0;
    bool hidden_ = false, quit_ = false, textInput_ = false, sdlStarted_ = false;
    std::uint64_t lastCounter_ = 0;
    float lastDt_ = 0;
};

// The whole of a screenshot run: opens the offscreen driver at width x height,
// attaches to the engine, calls `start` (load the scene there, so content
// finds the services), runs `frames` frames of 1/60 s and writes the last
// one to `path` as PNG. False with a message when any step fails.
bool renderScreenshot(Engine& engine, const std::function<bool(std::string& error)>& start, const std::string& path,
                      int width, int height, long long frames, std::string& error);

}  // namespace platform
