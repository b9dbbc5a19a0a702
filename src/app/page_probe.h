#pragma once
// What a page shows of a running game to whoever drives it from outside (the
// browser test): the loaded scene, the frame, the profile's gold and every
// key it holds, the heading of the player's ship, the ships afloat, the matches done, and where each button and
// the stick's area lie on the canvas, so a test can touch them as a player
// would and see what followed. Each finished match is also written to the
// console as one line, "broadside-match " and the same JSON object a
// headless run prints with --json, so a page's match can be set beside the
// headless run of the same seed.
#include <iosfwd>
#include <string>

#include "app/game_session.h"
#include "app/headless_results.h"

namespace game {

inline constexpr const char* kMatchLinePrefix = "broadside-match ";

class PageProbe {
public:
    // `autopilot`: the built-in player leaves the results screen, so a match
    // is done when it has left it (as in a headless run).
    PageProbe(GameSession& session, bool autopilot, std::ostream& console);
    ~PageProbe();
    PageProbe(const PageProbe&) = delete;
    PageProbe& operator=(const PageProbe&) = delete;

    // The state as one JSON object, for a canvas of `width` x `height`
    // pixels; places are fractions of the canvas (0 to 1, from the top left).
    std::string stateJson(float width, float height) const;

    // The probe the page's exported function reads (the last one made and
    // still alive), or null.
    static const PageProbe* current();

private:
    GameSession& session_;
    HeadlessResults results_;
    std::string lastMatch_;  // the last finished match's JSON, or empty
};

}  // namespace game
