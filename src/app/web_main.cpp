// Broadside in a browser page: the same game as a window run (start-up
// screen, hangar, matches, results, house ads), drawn by WebGL 2 on the
// page's canvas and fed by its touches, mouse, keys and gamepad. The page's
// address carries the options (web_options.h); a refused address, or a
// browser that cannot draw, is said on the page.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/saving_notice.h"
#include "app/screen_orientation.h"
#include "app/web_options.h"
#include "content/scene_catalog.h"
#include "platform/app/web/web_runner.h"
#include "platform/store/memory_store.h"
#include "platform/ui/notice_banner.h"

namespace game {
namespace {

// Everything the page runs on; it lives as long as the page.
struct WebGame {
    // Stands in for the browser's storage: this build does not keep the
    // profile yet, and says so on screen.
    platform::MemoryStore store;
    std::unique_ptr<GameSession> session;
    platform::WebRunner runner;
    std::optional<Autopilot> pilot;
};

std::uint64_t freshSeed() { return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}(); }

// The message goes as text, never as script: it may quote the address.
EM_JS(void, showProblemOnPage, (const char* message), {
    if (Module["showProblem"]) Module["showProblem"](UTF8ToString(message));
});

// The page's own words over the canvas, for a start that failed.
void tellPage(const std::string& message) {
    std::cerr << "broadside: " << message << '\n';
    showProblemOnPage(message.c_str());
}

std::string pageQuery() {
    const char* query = emscripten_run_script_string("window.location.search");
    return query ? query : "";
}

int startGame(WebGame& game) {
    const WebOptionsResult parsed = webRunOptions(pageQuery());
    if (!parsed.error.empty()) {
        tellPage(parsed.error + "\n" + webOptionsHelp());
        return 2;
    }
    const WebRunOptions& web = parsed.run;
    const Options& o = web.options;
    game.session = std::make_unique<GameSession>(o.seed.value_or(freshSeed()), game.store, /*presenting=*/true);
    GameSession& session = *game.session;
    session.device().reachable = !o.offline;

    platform::WebConfig config;
    if (web.fixedFrameTime > 0) config.fixedFrameTime = web.fixedFrameTime;
    config.stepsPerFrame = web.stepsPerFrame;
    std::string error;
    if (!game.runner.open(config, error)) {
        tellPage(error);
        return 1;
    }
    game.runner.attach(session.engine());
    platform::Engine& engine = session.engine();
    game.runner.setSidewaysOnly([&engine] { return playedSideways(engine.sceneName()); });
    platform::showNoticeBanner(engine, kNotSavingBanner);
    tellWhenSavingStops(game.store, std::cerr, &engine);
    if (o.autopilot) game.pilot.emplace(engine, session.input(), o.seed.value_or(1));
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
    static auto* game = new game::WebGame;
    return game::startGame(*game);
}
