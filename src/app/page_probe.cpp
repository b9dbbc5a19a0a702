/*
 * Gathers the state of a running game into one JSON object on request, and prints each finished
 * match to a console as it happens. The match callback keeps the last result as text, which later
 * state requests parse back in. A file-wide pointer to the newest probe lets the exported C
 * function, which gets only the canvas size, find the game.
 */
#include "app/page_probe.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/headless_run.h"
#include "battle/game_manager.h"
#include "platform/ui/ui_layout.h"
#include "profile/profile_keys.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace game {
namespace {

// Not owning: the constructor sets it and the destructor clears it.
const PageProbe* gCurrent = nullptr;

// Turns pixels into fractions of the canvas: x = 320 on a width of 1280 gives 0.25. Both sizes
// must be above zero.
nlohmann::json rectJson(const platform::ScreenRect& r, float width, float height) {
    return {r.x / width, r.y / height, r.width / width, r.height / height};
}

// Buttons on the canvas by object name, and where a press starts the stick: the scene's
// marked area, or the window's default one where the scene marks none.
void addWidgets(nlohmann::json& j, const platform::Engine& engine, float width, float height) {
    const platform::UiLayout layout = platform::layoutUi(engine, width, height);
    nlohmann::json buttons = nlohmann::json::object();
    j["joystick"] = nullptr;
    for (const platform::UiNode& n : layout.nodes()) {
        // Any overlap with the canvas counts. The tests are strict, so a widget that only touches
        // an edge from outside is left out.
        const bool onCanvas =
            n.rect.x < width && n.rect.y < height && n.rect.x + n.rect.width > 0 && n.rect.y + n.rect.height > 0;
        if (n.button && n.button->interactable && onCanvas) buttons[n.object->name()] = rectJson(n.rect, width, height);
        // The first stick area found wins. Buttons differ: of two with the same name, the later
        // one replaces the earlier.
        if (n.joystick && j["joystick"].is_null()) j["joystick"] = rectJson(n.rect, width, height);
    }
    if (j["joystick"].is_null()) j["joystick"] = rectJson(platform::defaultJoystickArea(width, height), width, height);
    j["buttons"] = std::move(buttons);
}

}  // namespace

PageProbe::PageProbe(GameSession& session, bool autopilot, std::ostream& console)
    : session_(session), results_(session, autopilot) {
    // The callback holds this and the console by reference, so the console has to outlive the
    // probe, and the probe must stay where it is, which the deleted copy ensures.
    results_.onDone = [this, &console](const MatchResult& m) {
        std::ostringstream line;
        printMatch(line, m, /*json=*/true);
        lastMatch_ = line.str();
        // printMatch ends its line with a newline; it is dropped here so that std::endl gives the
        // only one.
        if (!lastMatch_.empty() && lastMatch_.back() == '\n') lastMatch_.pop_back();
        console << kMatchLinePrefix << lastMatch_ << std::endl;
    };
    gCurrent = this;
}

PageProbe::~PageProbe() {
    // A newer probe may have taken the place already, and must not be cleared when an older one
    // goes.
    if (gCurrent == this) gCurrent = nullptr;
}

const PageProbe* PageProbe::current() { return gCurrent; }

std::string PageProbe::stateJson(float width, float height) const {
    platform::Engine& engine = session_.engine();
    nlohmann::json j;
    j["scene"] = engine.sceneName();
    j["frame"] = engine.frameCount();
    j["gold"] = session_.store().getInt(keys::Gold);
    j["matches"] = results_.done();
    j["last_match"] = lastMatch_.empty() ? nlohmann::json() : nlohmann::json::parse(lastMatch_);
    j["heading"] = nullptr;
    j["ships"] = nullptr;
    if (const platform::SceneObject* director = engine.find("GameManager")) {
        if (const auto* gm = director->get<GameManager>()) {
            j["ships"] = gm->numerPlayers;
            if (const platform::SceneObject* ship = gm->Character.get()) j["heading"] = ship->eulerAngles().y;
        }
    }
    nlohmann::json profile = nlohmann::json::object();
    for (const platform::KeyValueStore::Entry& e : session_.store().entries()) {
        if (e.isText) profile[e.key] = e.textValue;
        else profile[e.key] = e.intValue;
    }
    j["profile"] = std::move(profile);
    // A canvas under one pixel would mean dividing by zero or nearly so; the "buttons" and
    // "joystick" keys are then absent.
    if (width >= 1 && height >= 1) addWidgets(j, engine, width, height);
    // Profile texts are whatever was stored: bytes that are not UTF-8 are
    // replaced rather than thrown on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game

#ifdef __EMSCRIPTEN__
// Read by the page's test hook: `Module.ccall('broadside_test_state', 'string',
// ['number', 'number'], [canvas.width, canvas.height])`. The text lives until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* broadside_test_state(float width, float height) {
    static std::string text;
    const game::PageProbe* probe = game::PageProbe::current();
    // With no probe alive the page gets the text null, which still parses as JSON.
    text = probe ? probe->stateJson(width, height) : "null";
    return text.c_str();
}
#endif
