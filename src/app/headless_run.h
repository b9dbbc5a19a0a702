#pragma once
// The headless frame loop: a fixed frame time, no window, no sound, stopping
// at the first limit reached (frames, simulated seconds, finished matches).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/game_session.h"

namespace game {

struct HeadlessLimits {
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<int> matches;
};

struct HeadlessSummary {
    long long frames = 0;
    double seconds = 0;
    int matches = 0;
    std::string stoppedBy;  // "frames", "seconds", "matches"
};

inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// With no frame or second limit a run also ends after this much simulated
// time per match asked for (one match when no limit is given at all).
inline constexpr double kDefaultSecondsCap = 600.0;

HeadlessLimits defaultLimits(HeadlessLimits given);

// Runs the loop of an already started session until a limit is reached.
// Seconds are counted on the unscaled clock, so time spent under a
// full-screen ad counts too; `matchesDone` says how many matches are done.
HeadlessSummary runHeadless(GameSession& session, const HeadlessLimits& limits,
                            const std::function<int()>& matchesDone);

// One line (or one JSON object) per finished match.
void printMatch(std::ostream& out, const MatchResult& m, bool json);

}  // namespace game
