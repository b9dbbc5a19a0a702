/*
 * Turns SDL events into engine input and turns engine steps into pictures on a window or an
 * offscreen surface. open builds SDL, window, GL context and renderer in that order, attach lends
 * services and systems to the engine, and each frame lays out the interface, drains events against
 * that layout, steps the engine and presents. Pointer events go to the router for widgets and,
 * unless the engine is paused, to the feed for the game. The engine holds plain pointers to
 * members of the runner, so detach has to come before close, as the destructor does it.
 */
#include "platform/app/sdl/desktop_runner.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/render/sdl/png_file.h"

namespace platform {

namespace {

// The mouse is pointer 0 in the router; finger ids count up from 1, so the two cannot collide.
constexpr int kMousePointer = 0;

// SDL spells key names with capitals, so "Space" becomes "space" and "Left" becomes "left". The
// cast to unsigned char matters because tolower is undefined for negative values, which bytes of
// non-ASCII names can be.
std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// An empty hint adds no line break, so the message then ends at the full stop.
std::string noDisplayMessage(const std::string& detail, const std::string& hint) {
    return "no display to open a window on (" + detail + ")." + (hint.empty() ? "" : "\n" + hint);
}

// Keeps the loaded OpenGL driver in memory after the window closes. A later
// window (tests, a screenshot after a run) then skips reloading it; and the
// driver's own lasting allocations stay reachable instead of turning into
// leak reports under the sanitizers when it is unloaded.
void keepGlDriverResident() {
#if defined(__linux__)
    // Walks the libraries already in the process, so it has to run after the GL context has pulled
    // the driver in. RTLD_NOLOAD makes dlopen find a loaded library without loading a new one, and
    // RTLD_NODELETE then pins it.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; another value would stop it at the first library.
            return 0;
        },
        nullptr);
#endif
}

// The events that frame still lets through while the engine is paused, so that an overlay's
// buttons can be pressed.
bool isPointerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

}  // namespace

DesktopRunner::DesktopRunner() = default;

// The engine must forget the render system before close destroys it.
DesktopRunner::~DesktopRunner() {
    detach();
    close();
}

// When a window is already open this returns true at once and the new config is ignored. Once SDL
// has started, each failure goes through close, which copes with a half-built state because it
// tests each handle, so open can be tried again afterwards.
bool DesktopRunner::open(const DesktopConfig& config, std::string& error) {
    if (window_) return true;
    config_ = config;
    // A window asked for after an offscreen run must not inherit its driver.
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches come as fingers of their own; they must not double as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (config.offscreen ? 0u : SDL_INIT_GAMECONTROLLER);
    // SDL_Init can fail after starting some of its subsystems, so the failure path calls SDL_Quit
    // itself. close would not do that here, since sdlStarted_ is still false.
    if (SDL_Init(systems) != 0) {
        error = config.offscreen ? std::string("the offscreen video driver failed: ") + SDL_GetError()
                                 : noDisplayMessage(SDL_GetError(), config.noDisplayHint);
        SDL_Quit();
        return false;
    }
    sdlStarted_ = true;
    // A null driver name becomes an empty string, because a std::string cannot be built from null.
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // With no display SDL quietly falls back to drivers that show nothing.
    if (!config.offscreen && (driver_ == "offscreen" || driver_ == "dummy")) {
        error =
            noDisplayMessage("no X11 or Wayland display found; DISPLAY and WAYLAND_DISPLAY are unset or unreachable",
                             config.noDisplayHint);
        close();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn in our own buffers
    Uint32 flags = SDL_WINDOW_OPENGL | (config.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (config.resizable && !config.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    // A width or height of zero or less is raised to 1, so a config of 0 x 720 asks for 1 x 720.
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // epoxy_gl_version asks the current context, which SDL_GL_CreateContext has just made current.
    // It returns ten times the major version plus the minor, so 3.3 is 33 and a 3.2 context, 32,
    // is turned away.
    if (!context_ || epoxy_gl_version() < 33) {
        error = std::string("OpenGL 3.3 is not available (") + SDL_GetError() +
                "). Install the Mesa drivers (libgl1-mesa-dri libegl-mesa0) or run with --headless.";
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    keepGlDriverResident();
    // An interval of -1 asks for adaptive vsync, where a late frame is swapped at once instead of
    // waiting for the next refresh. Drivers without it return an error, and plain vsync is used
    // instead.
    if (config.vsync && !config.offscreen && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config.vsync || config.offscreen) SDL_GL_SetSwapInterval(0);
    glRenderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    updateSize();
    // The renderer can only be built now, as its init needs the current context. Its size is set
    // beforehand from updateSize.
    render_ = std::make_unique<RenderSystem>();
    render_->setViewport(width_, height_);
    RenderSystem::Options options;
    options.samples = config.samples;
    if (!render_->init(options, error)) {
        error = "the renderer could not start: " + error;
        close();
        return false;
    }
    std::string fontProblem;
    // Missing fonts do not stop the start: the problem text is dropped and the renderer simply
    // gets no fonts.
    if (fonts_.open(fontProblem)) render_->setFonts(&fonts_);
    mixer_.setClips(config.clips);
    // Sound is optional too. The reason stays in audioProblem_, and attach later asks the mixer
    // whether it is open before offering it to the engine.
    if (config.audio && !config.offscreen && !mixer_.open(audioProblem_)) mixer_.close();
    // SDL2 may begin with text input active; stopping it makes the real state agree with
    // textInput_, which starts false.
    SDL_StopTextInput();  // on until a field takes focus
    // Takes the first joystick that SDL knows as a game controller and stops there. One plugged in
    // later is picked up by handleDevice.
    if (!config.offscreen)
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
            if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    // Starts the clock here, so the first frame does not measure from a counter of zero.
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// Releases in the reverse order of open and nulls each handle, so it can run twice or after a
// partial open. SDL_Quit comes last because the calls before it still need SDL.
void DesktopRunner::close() {
    mixer_.close();
    render_.reset();  // its GL objects go while the context lives
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

// Call it after open: the renderer and the mixer join the engine only if they exist by now. Each
// provided flag records what was lent, so that detach takes back exactly that and leaves the
// engine's own services in place.
void DesktopRunner::attach(Engine& engine) {
    // Attaching again, even to another engine, first undoes the earlier attachment.
    detach();
    engine_ = &engine;
    input_ = engine.service<Input>();
    providedInput_ = input_ == nullptr;
    if (providedInput_) {
        input_ = &ownInput_;
        engine.provide<Input>(input_);
        engine.addSystem(input_);
    }
    // The feed writes into whichever Input was chosen above, the engine's or our own.
    feed_ = std::make_unique<InputFeed>(*input_);
    // Remembered even when null, so that detach can put back what was there before the mixer took
    // over.
    previousAudio_ = engine.service<AudioOutput>();
    providedAudio_ = mixer_.isOpen();
    if (providedAudio_) {
        // The mixer takes over the volume already set on the old output, so replacing it does not
        // change the loudness.
        if (previousAudio_) mixer_.setGlobalVolume(previousAudio_->globalVolume());
        engine.provide<AudioOutput>(&mixer_);
    }
    providedPictures_ = engine.service<PictureLibrary>() == nullptr;
    if (providedPictures_) engine.provide<PictureLibrary>(&pictures_);
    engine.addSystem(&visibility_);
    if (render_) engine.addSystem(render_.get());
}

// Does nothing when not attached, which lets attach and the destructor call it freely. render_
// must still exist here, since the engine is asked to remove it by address.
void DesktopRunner::detach() {
    if (!engine_) return;
    engine_->removeSystem(&visibility_);
    if (render_) engine_->removeSystem(render_.get());
    if (providedInput_) {
        engine_->removeSystem(&ownInput_);
        engine_->provide<Input>(nullptr);
    }
    if (providedAudio_) engine_->provide<AudioOutput>(previousAudio_);
    if (providedPictures_) engine_->provide<PictureLibrary>(nullptr);
    // The feed was built on *input_, so it goes before that pointer is cleared.
    feed_.reset();
    input_ = nullptr;
    engine_ = nullptr;
    providedInput_ = providedAudio_ = providedPictures_ = false;
}

// Offscreen keeps the configured size; a visible window is asked for its drawable size in pixels.
// Both sides stay at least 1, so later code never meets an empty surface.
void DesktopRunner::updateSize() {
    int w = config_.width, h = config_.height;
    if (window_ && !config_.offscreen) SDL_GL_GetDrawableSize(window_, &w, &h);
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

// The counter is advanced even when a fixed time is returned. Otherwise the real time is held
// between 0.0001 s and maxFrameTime: with the default cap of 0.1, a stall of 2 s becomes a step of
// 0.1 s.
float DesktopRunner::measureFrameTime() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (config_.fixedFrameTime) return *config_.fixedFrameTime;
    return std::clamp(static_cast<float>(seconds), 1e-4f, config_.maxFrameTime);
}

void DesktopRunner::toggleFullscreen() {
    if (!window_ || config_.offscreen) return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP covers the screen at the desktop's own resolution, so no video
    // mode is switched. The current state is read from the window rather than kept in a field that
    // could drift from it.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateSize();
}

// Widgets are found in layout_, which frame fills before it handles events, so a press meets the
// interface of the current frame.
void DesktopRunner::handlePointer(int id, bool down, Vec2 p) {
    if (!engine_) return;
    if (down) router_.press(id, p, layout_);
    else router_.release(id, p, layout_);
}

// Keys pass three stages: the fullscreen shortcut, then a focused field, then the game. Only the
// last one records the key in heldKeys_.
void DesktopRunner::handleKey(const SDL_Event& e, bool down) {
    const SDL_Keycode key = e.key.keysym.sym;
    // Repeats are left out, or holding F11 would flip the window back and forth.
    if (down && !e.key.repeat &&
        (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
        toggleFullscreen();
        return;
    }
    // Only key presses stop here. A release goes on to the feed, so a key that was down when the
    // field took focus does not stay held in the game. Repeats are still allowed at this point,
    // which lets a held backspace delete on.
    if (down && router_.focusedField()) {
        // Typing into a field: its keys edit the text and do not reach the game.
        if (key == SDLK_BACKSPACE) router_.backspace();
        else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) router_.enter();
        return;
    }
    // The feed wants changes only, so the repeats of a held key are dropped.
    if (e.key.repeat || !feed_) return;
    const std::string name = keyName(key);
    if (down) heldKeys_.insert(name);
    else heldKeys_.erase(name);
    feed_->key(name, down);
}

void DesktopRunner::handleController(const SDL_Event& e) {
    if (!feed_) return;
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        if (!pad_) return;
        // SDL axes run from -32768 to 32767, so full left gives about -1.00003 and is clamped to
        // -1.
        const float x = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
        const float y = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
        // SDL counts a stick pushed down as positive; y is negated so that up is positive. Both
        // axes are sent together, whichever of them raised the event.
        feed_->gamepadStick({std::clamp(x, -1.0f, 1.0f), std::clamp(-y, -1.0f, 1.0f)});
        return;
    }
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    // Pad buttons are passed on under keyboard key names, so the game needs no separate handling
    // for them. Buttons without a name here are ignored.
    const char* name = nullptr;
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            name = "space";
            break;
        case SDL_CONTROLLER_BUTTON_B:
            name = "escape";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            name = "up";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            name = "down";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            name = "left";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            name = "right";
            break;
        default:
            break;
    }
    if (!name) return;
    if (down) heldKeys_.insert(name);
    else heldKeys_.erase(name);
    feed_->key(name, down);
}

void DesktopRunner::handleWindow(const SDL_Event& e) {
    // Tested before the offscreen return below, so losing focus releases input in either mode.
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        releaseEverything();
        return;
    }
    if (config_.offscreen) return;  // an offscreen surface is never shown, so never hidden either
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSize();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            // While this is set, frame still steps the engine but turns drawing off and swaps
            // nothing.
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
            hidden_ = false;
            break;
        default:
            break;
    }
}

void DesktopRunner::releaseEverything() {
    // Keys and buttons let go while another window had the focus would stick.
    router_.cancelAll();
    // A finger lifted after this is no longer in the map, so handleFinger ignores its release.
    fingers_.clear();
    if (!feed_) return;
    // The game gets a release for each key it was told is down, then the pointer goes up and the
    // stick to the centre. The set is emptied only after the loop has walked it.
    for (const std::string& k : heldKeys_) feed_->key(k, false);
    feed_->pointer(false, mouse_);
    feed_->gamepadStick({});
    heldKeys_.clear();
}

void DesktopRunner::handleMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        // Mouse events that SDL makes out of touches carry this id. They are skipped, because the
        // same touch already arrives as a finger event and would count twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        // The router follows the mouse even while the game is paused, so an overlay's widgets
        // still respond.
        router_.move(kMousePointer, mouse_);
        if (feedsGame()) feed_->pointerMoved(mouse_);
        return;
    }
    // Only the left button counts as a press; the others reach neither widgets nor game.
    if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    handlePointer(kMousePointer, down, mouse_);
    if (feedsGame()) feed_->pointer(down, mouse_);
}

void DesktopRunner::handleFinger(const SDL_Event& e) {
    // The first finger down is the primary pointer; every finger can press widgets.
    const Vec2 p{e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)};
    if (e.type == SDL_FINGERDOWN) {
        // Has to be read before the next line adds this finger, or the map would never be empty.
        const bool first = fingers_.empty();
        // Ids are not reused: a finger that gets 1, lifts and touches again becomes 2, so the
        // router cannot confuse two touches.
        const int id = fingers_[e.tfinger.fingerId] = nextFinger_++;
        handlePointer(id, true, p);
        if (first && feedsGame()) feed_->pointer(true, p);
        return;
    }
    auto it = fingers_.find(e.tfinger.fingerId);
    // An unknown finger is one that releaseEverything has already let go.
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        router_.move(it->second, p);
        if (feedsGame()) feed_->pointerMoved(p);
        return;
    }
    handlePointer(it->second, false, p);
    fingers_.erase(it);
    // With several fingers down, the game's pointer is released when the last one lifts, not the
    // first.
    if (fingers_.empty() && feedsGame()) feed_->pointer(false, p);
}

void DesktopRunner::handleDevice(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, which is an index into the device list. For a removed one it is an
        // instance id, hence the different comparison below.
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        return;
    }
    if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // Centres the stick, or the game would keep steering in the last direction after the pad
        // is unplugged.
        if (feed_) feed_->gamepadStick({});
    }
}

void DesktopRunner::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // Only sets a flag: the current frame still finishes, and frame then returns false.
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e);
            break;
        case SDL_KEYDOWN:
            handleKey(e, true);
            break;
        case SDL_KEYUP:
            handleKey(e, false);
            break;
        case SDL_TEXTINPUT:
            // The router passes text to a focused field, and the engine's Input receives the same
            // text as well.
            router_.typeText(e.text.text);
            if (input_) input_->typeText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            handleFinger(e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            handleDevice(e);
            break;
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handleController(e);
            break;
        default:
            break;
    }
}

// The order matters: layout before events, so presses have widgets to hit; events before the
// feed's update, so the step sees this frame's input; step before present, because the render
// system added by attach works inside it.
bool DesktopRunner::frame() {
    if (!window_ || !engine_) return false;
    const float dt = measureFrameTime();
    lastDt_ = dt;
    layout_ = layoutUi(*engine_, static_cast<float>(width_), static_cast<float>(height_));
    SDL_Event e;
    // While the engine is paused under an overlay, presses go to the overlay's
    // buttons only; the game beneath sees none of them when it resumes.
    const bool feeding = config_.feedInput && !engine_->paused();
    // The queue is emptied to the end even when events are dropped, so a press ignored now cannot
    // turn up later. Closing and window changes pass in every state.
    while (SDL_PollEvent(&e))
        if (feeding || e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT || (engine_->paused() && isPointerEvent(e)))
            handle(e);
    router_.update(layout_);
    const bool wantText = router_.focusedField() != nullptr;
    // SDL is called only when focus is gained or lost, not on each frame.
    if (wantText != textInput_) {
        textInput_ = wantText;
        if (wantText) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    // With feedInput off, the feed is left alone and does not overwrite what code has put into
    // Input.
    if (feed_ && config_.feedInput) {
        feed_->joystick(router_.joystickHeld(), router_.joystick().value());
        feed_->update();
    }
    visibility_.setViewportSize(width_, height_);
    render_->setViewport(width_, height_);
    render_->setDrawing(!hidden_);
    render_->setUiInput({&router_, mouse_, 0});
    engine_->step(dt);
    if (hidden_) {
        SDL_Delay(16);  // nothing to swap to throttle us
    } else {
        render_->present(width_, height_);
        SDL_GL_SwapWindow(window_);
    }
    return !quit_;
}

// The frame in which the player closes the window is not counted: if that is the third, the result
// is 2. A limit of 0 runs nothing.
long long DesktopRunner::run(std::optional<long long> frames) {
    long long n = 0;
    while ((!frames || n < *frames) && frame()) ++n;
    return n;
}

Picture DesktopRunner::capture() const { return render_ ? render_->capture() : Picture{}; }

bool DesktopRunner::saveScreenshot(const std::string& path, std::string& error) const {
    // Without a drawn frame there is nothing worth saving, so this fails before a file is written.
    if (!render_ || render_->framesDrawn() == 0) {
        error = "no frame has been drawn yet";
        return false;
    }
    return writePng(path, render_->capture(), error);
}

std::uint64_t DesktopRunner::framesDrawn() const { return render_ ? render_->framesDrawn() : 0; }

const FrameTimings& DesktopRunner::timings() const {
    // Gives callers a valid reference to empty timings when no renderer exists.
    static const FrameTimings none;
    return render_ ? render_->timings() : none;
}

}  // namespace platform

namespace platform {

bool renderScreenshot(Engine& engine, const std::function<bool(std::string& error)>& start, const std::string& path,
                      int width, int height, long long frames, std::string& error) {
    DesktopConfig config;
    config.offscreen = true;
    config.audio = false;
    config.width = width;
    config.height = height;
    // A fixed step makes the result independent of the machine's speed: 60 frames are always one
    // second of game time.
    config.fixedFrameTime = 1.0f / 60.0f;
    // Being local, the runner is detached and closed on each return below, so the engine keeps no
    // pointer to it.
    DesktopRunner runner;
    if (!runner.open(config, error)) return false;
    runner.attach(engine);
    if (start && !start(error)) return false;
    // A count of 0 or less still runs one frame, as saveScreenshot needs one.
    runner.run(std::max(frames, 1LL));
    return runner.saveScreenshot(path, error);
}

}  // namespace platform
