// Broadside in a browser page: the same game as a window run (start-up
// screen, hangar, matches, results, house ads), drawn by WebGL 2 on the
// page's canvas, fed by its touches, mouse, keys and gamepad, sounding
// through Web Audio, with the profile and the analytics outbox in the
// browser's storage. The page's address carries the options
// (web_options.h); a refused address, or a browser that cannot draw, is said
// on the page.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/app_names.h"
#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/page_probe.h"
#include "app/saving_notice.h"
#include "app/screen_orientation.h"
#include "app/state_hash.h"
#include "app/web_options.h"
#include "content/scene_catalog.h"
#include "content/sound_clips.h"
#include "platform/app/web/web_runner.h"
#include "platform/audio/web/web_audio.h"
#include "platform/core/app_name.h"
#include "platform/render/web/text_rasterizer.h"
#include "platform/sdk/web/browser_services.h"
#include "platform/ui/notice_banner.h"

namespace game {
namespace {

// With hashes=N, the state hash after every N-th fixed step goes to the
// console as "broadside-hash STEP HEX" (STEP counted from 1), so that two
// pages of one address show the first step where they part.
class ConsoleHashes final : public platform::EngineSystem {
public:
    ConsoleHashes(platform::Engine& engine, int every) : engine_(engine), every_(every) { engine_.addSystem(this); }
    ~ConsoleHashes() override { engine_.removeSystem(this); }
    ConsoleHashes(const ConsoleHashes&) = delete;
    ConsoleHashes& operator=(const ConsoleHashes&) = delete;

    void afterFixedStep(platform::Engine& engine) override {
        if (++steps_ % every_ != 0) return;
        char line[64];
        std::snprintf(line, sizeof line, "broadside-hash %lld %016llx", steps_,
                      static_cast<unsigned long long>(simulationStateHash(engine)));
        std::cout << line << std::endl;
    }

private:
    platform::Engine& engine_;
    long long every_;
    long long steps_ = 0;
};

// Everything the page runs on; it lives as long as the page. The runner is
// last, so that it lets go of the engine first.
struct WebGame {
    std::unique_ptr<platform::BrowserServices> services;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<platform::WebAudio> audio;
    platform::CanvasTextRasterizer fonts;
    std::optional<Autopilot> pilot;
    std::optional<PageProbe> probe;
    std::optional<ConsoleHashes> hashes;
    platform::WebRunner runner;
};

std::uint64_t freshSeed() {
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

// The message goes as text, never as script: it may quote the address.
// clang-format off
EM_JS(void, showProblemOnPage, (const char* message), {
    if (Module["showProblem"]) Module["showProblem"](UTF8ToString(message));
});
// clang-format on

// The page's own words over the canvas, for a start that failed.
void tellPage(const std::string& message) {
    std::cerr << "broadside: " << message << '\n';
    showProblemOnPage(message.c_str());
}

std::string pageQuery() {
    const char* query = emscripten_run_script_string("window.location.search");
    return query ? query : "";
}

// The profile, the outbox and the device from the browser, told as a desktop tells them.
void useBrowserServices(WebGame& game, GameSession& session, bool offline) {
    platform::StoredServices& kept = game.services->kept;
    platform::Log& log = session.engine().log();
    if (!kept.profileNotice.empty()) {
        std::cerr << "broadside: " << kept.profileNotice << '\n';
        log.debug(kept.profileNotice);
    }
    if (!kept.analyticsNotice.empty()) {
        std::cerr << "broadside: " << kept.analyticsNotice << '\n';
        log.debug(kept.analyticsNotice);
    }
    session.useAnalytics({std::move(kept.outbox), std::move(kept.sent), kept.analyticsNotice});
    // Asked to play offline, the fixed device says so; otherwise the browser tells.
    if (offline) session.device().reachable = false;
    else session.useDevice(game.services->device);
}

int startGame(WebGame& game) {
    const WebOptionsResult parsed = webRunOptions(pageQuery());
    if (!parsed.error.empty()) {
        tellPage(parsed.error + "\n\n" + webOptionsHelp());
        return 2;
    }
    const WebRunOptions& web = parsed.run;
    const Options& o = web.options;
    game.services = platform::openBrowserServices(app::kDataFolderName);
    platform::StoredServices& kept = game.services->kept;
    game.session = std::make_unique<GameSession>(o.seed.value_or(freshSeed()), *kept.store, /*presenting=*/true);
    GameSession& session = *game.session;
    platform::Engine& engine = session.engine();
    useBrowserServices(game, session, o.offline);

    platform::WebConfig config;
    if (web.fixedFrameTime > 0) config.fixedFrameTime = web.fixedFrameTime;
    config.stepsPerFrame = web.stepsPerFrame;
    // The built-in player drives Input itself; the page's devices would set
    // the axes back to rest before every animation frame's steps.
    config.feedInput = !o.autopilot;
    std::string error;
    if (!game.runner.open(config, error)) {
        tellPage(error);
        return 1;
    }
    std::string fontProblem;
    if (game.fonts.open(fontProblem)) game.runner.setFonts(&game.fonts);
    else std::cerr << "broadside: texts are not drawn: " << fontProblem << '\n';
    game.audio = std::make_unique<platform::WebAudio>(clips::book(), &engine.log());
    game.audio->setGlobalVolume(session.silentAudio().globalVolume());
    session.useAudio(*game.audio);
    game.runner.attach(engine);
    game.runner.setSidewaysOnly([&engine] { return playedSideways(engine.sceneName()); });
    if (!kept.notSaving.empty()) {
        std::cerr << "broadside: " << notSavingText(kept.notSaving) << '\n';
        platform::showNoticeBanner(engine, kNotSavingBanner);
    }
    tellWhenSavingStops(*kept.store, std::cerr, &engine);
    if (o.autopilot) game.pilot.emplace(engine, session.input(), o.seed.value_or(1));
    game.probe.emplace(session, o.autopilot, std::cout);
    if (web.hashEvery > 0) game.hashes.emplace(engine, web.hashEvery);
    session.contentErrors().onError = [](const std::string& message) { std::cerr << "broadside: " << message << '\n'; };
    const std::string scene = o.scene.value_or(kBootScene);
    if (!session.start(scene)) {
        tellPage("there is no scene named '" + scene + "'");
        return 2;
    }
    game.runner.start();
    return 0;
}

}  // namespace
}  // namespace game

int main() {
    // Never freed: the browser keeps calling its frames after main returns.
    platform::setApplicationName(app::kApplicationName);
    static auto* game = new game::WebGame;
    return game::startGame(*game);
}
