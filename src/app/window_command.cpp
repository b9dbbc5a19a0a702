// Window and screenshot modes: the same game as headless, with the desktop
// back-end drawing it, playing its sound and feeding it the player's input.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/headless_command.h"
#include "app/profile_command.h"
#include "app/run_device.h"
#include "app/saving_notice.h"
#include "content/scene_catalog.h"
#include "content/sound_clips.h"
#include "platform/device/device.h"
#include "platform/files/safe_write.h"
#include "platform/store/memory_store.h"
#include "platform/store/profile_file.h"
#include "platform/ui/notice_banner.h"

#if PLATFORM_HAS_WINDOW
#include "platform/app/sdl/desktop_runner.h"
#endif

namespace game {

#if PLATFORM_HAS_WINDOW
namespace {

// A player's run keeps the real profile. If it cannot be opened at all the
// game still plays, on a profile in memory, and says that nothing is saved.
struct PlayerProfile {
    std::unique_ptr<platform::KeyValueStore> store;
    platform::SqliteStore* file = nullptr;  // the store, when it is the profile file
    std::filesystem::path path;
    std::string notSaving;  // why nothing is saved when the store is only in memory
};

PlayerProfile inMemory(std::string why) {
    return {std::make_unique<platform::MemoryStore>(), nullptr, {}, std::move(why)};
}

PlayerProfile openPlayerProfile(const Options& o, platform::Log& log, std::ostream& err) {
    const platform::DataPath where = app::resolveProfilePath(o.profilePath);
    if (where.path.empty()) {
        err << "broadside: " << where.error << "; playing without saving\n";
        return inMemory(where.error);
    }
    platform::GameProfile g = platform::openOrRecoverProfile(where.path);
    if (!g.notice.empty()) {
        err << "broadside: " << g.notice << '\n';
        log.debug(g.notice);
    }
    if (!g.store) {
        err << "broadside: " << g.error << "; playing without saving\n";
        return inMemory(g.error);
    }
    if (!g.backupProblem.empty()) log.debug("no last-good copy was kept: " + g.backupProblem);
    platform::SqliteStore* file = g.store.get();
    return {std::move(g.store), file, where.path, {}};
}

std::uint64_t freshSeed() {
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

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
    PlayerProfile profile = screenshot && !o.profilePath
                                ? PlayerProfile{std::make_unique<platform::MemoryStore>(), nullptr, {}, {}}
                                : openPlayerProfile(o, bootLog, err);
    platform::KeyValueStore* store = profile.store.get();
    platform::LocalDevice machine(o.offline);

    platform::DesktopConfig config;
    config.width = o.width;
    config.height = o.height;
    config.offscreen = screenshot;
    config.audio = !screenshot;
    config.clips = clips::book();
    config.title = "Broadside";
    config.noDisplayHint =
        "Run `broadside --headless` to play without a window, or "
        "`broadside --screenshot PATH` to render an image offscreen.";
    config.vsync = !screenshot;
    if (screenshot) config.fixedFrameTime = 1.0f / 60.0f;
    config.feedInput = !o.autopilot;
    GameSession session(o.seed.value_or(screenshot ? 1 : freshSeed()), *store, /*presenting=*/true);
    for (const auto& line : bootLog.recent()) session.engine().log().debug(line);
    chooseDevice(session, o, machine);
    if (profile.file) session.useAnalyticsBeside(profile.path, err);
    // Declared after the session so that it lets go of the engine first.
    platform::DesktopRunner runner;
    std::string error;
    if (!runner.open(config, error)) {
        err << "broadside: " << error << '\n';
        return 1;
    }
    if (!runner.audioProblem().empty())  // once, in plain words: the library itself keeps quiet
        err << "broadside: no sound device could be opened, so the game plays without sound (" << runner.audioProblem()
            << ")\n";
    runner.attach(session.engine());
    if (!profile.notSaving.empty()) platform::showNoticeBanner(session.engine(), kNotSavingBanner);
    tellWhenSavingStops(*store, err, &session.engine());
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
        std::string backupError;
        if (profile.file && !platform::keepLastGood(*profile.file, profile.path, backupError))
            err << "broadside: no last-good copy was kept: " << backupError << '\n';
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
