// Window and screenshot modes: the same game as headless, with the desktop
// back-end drawing it, playing its sound and feeding it the player's input.
#include <memory>
#include <optional>
#include <ostream>
#include <random>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/headless_command.h"
#include "app/profile_command.h"
#include "content/scene_catalog.h"
#include "platform/files/safe_write.h"
#include "platform/store/memory_store.h"
#include "platform/store/profile_file.h"

#if BROADSIDE_HAS_WINDOW
#include "platform/app/sdl/desktop_runner.h"
#endif

namespace game {

#if BROADSIDE_HAS_WINDOW
namespace {

// A player's run keeps the real profile. If it cannot be opened at all the
// game still plays, on a profile in memory, and says that nothing is saved.
std::unique_ptr<platform::KeyValueStore> openPlayerProfile(const Options& o, platform::Log& log, std::ostream& err) {
    const platform::DataPath where = app::resolveProfilePath(o.profilePath);
    if (where.path.empty()) {
        err << "broadside: " << where.error << "; playing without saving\n";
        return std::make_unique<platform::MemoryStore>();
    }
    platform::GameProfile g = platform::openOrRecoverProfile(where.path);
    if (!g.notice.empty()) {
        err << "broadside: " << g.notice << '\n';
        log.debug(g.notice);
    }
    if (!g.store) {
        err << "broadside: " << g.error << "; playing without saving\n";
        return std::make_unique<platform::MemoryStore>();
    }
    return std::move(g.store);
}

std::uint64_t freshSeed() { return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}(); }

}  // namespace

int runWindowCommand(const Options& o, std::ostream& out, std::ostream& err) {
    const bool screenshot = o.mode == RunMode::Screenshot;
    // Said before any rendering: the path is looked at again when written.
    if (screenshot) {
        if (const std::string why = platform::whyNotWritable(o.screenshotPath); !why.empty()) {
            err << "broadside: cannot write " << o.screenshotPath << ": " << why << ", not a regular file\n";
            return 1;
        }
    }
    platform::Log bootLog;
    // Screenshots are a tool, like headless runs: they never touch the player's profile.
    std::unique_ptr<platform::KeyValueStore> store =
        screenshot && !o.profilePath ? std::make_unique<platform::MemoryStore>() : openPlayerProfile(o, bootLog, err);

    platform::DesktopConfig config;
    config.width = o.width;
    config.height = o.height;
    config.offscreen = screenshot;
    config.audio = !screenshot;
    config.vsync = !screenshot;
    if (screenshot) config.fixedFrameTime = 1.0f / 60.0f;
    GameSession session(o.seed.value_or(screenshot ? 1 : freshSeed()), *store);
    for (const auto& line : bootLog.recent()) session.engine().log().debug(line);
    // Declared after the session so that it lets go of the engine first.
    platform::DesktopRunner runner;
    std::string error;
    if (!runner.open(config, error)) {
        err << "broadside: " << error << '\n';
        return 1;
    }
    runner.attach(session.engine());
    // The built-in player drives the ship here as in a headless run.
    std::optional<Autopilot> pilot;
    if (o.autopilot) pilot.emplace(session.engine(), session.input(), o.seed.value_or(1));
    const std::string scene = o.scene.value_or(kBootScene);
    session.contentErrors().onError = [&](const std::string& message) { err << "broadside: " << message << '\n'; };
    if (!session.start(scene)) {
        err << "broadside: there is no scene named '" << scene << "'\n";
        return 2;
    }
    // A picture of a scene that cannot be played would only show its
    // stand-in: the same fault, the same exit as a headless run.
    if (screenshot && !session.contentErrors().messages().empty()) return 3;
    if (!screenshot) {
        runner.run();
        return 0;
    }
    runner.run(o.frames.value_or(120));
    if (!runner.saveScreenshot(o.screenshotPath, error)) {
        err << "broadside: " << error << '\n';
        return 1;
    }
    out << "wrote " << o.screenshotPath << " (" << runner.width() << "x" << runner.height() << ", "
        << runner.glRenderer() << ")\n";
    return 0;
}
#else
int runWindowCommand(const Options&, std::ostream&, std::ostream& err) {
    err << "broadside: this build has no window (built without BROADSIDE_WINDOW); run with --headless\n";
    return 2;
}
#endif

}  // namespace game
