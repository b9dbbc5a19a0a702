/*
 * Steps a game session until a limit is met, and writes a finished match as a line of text or as
 * JSON. Limits are expected to pass through defaultLimits first, since the loop has no exit of its
 * own besides the limits it is given. Finished matches reach the loop only as a count from the
 * caller's function.
 */
#include "app/headless_run.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

namespace game {

HeadlessLimits defaultLimits(HeadlessLimits given) {
    if (!given.frames && !given.seconds && !given.matches) given.matches = 1;
    // A run counted in matches alone still ends if a match never does.
    if (!given.frames && !given.seconds) given.seconds = kDefaultSecondsCap * *given.matches;
    return given;
}

HeadlessSummary runHeadless(GameSession& session, const HeadlessLimits& limits,
                            const std::function<int()>& matchesDone) {
    HeadlessSummary s;
    auto& engine = session.engine();
    const int matchesBefore = matchesDone();
    const double startTime = engine.unscaledTime();
    for (;;) {
        // Limits are tested before stepping, so frames = 1 runs exactly one step. When several are
        // met together, matches is reported before frames, and frames before seconds.
        s.matches = matchesDone() - matchesBefore;
        s.seconds = engine.unscaledTime() - startTime;
        if (limits.matches && s.matches >= *limits.matches) {
            s.stoppedBy = "matches";
            break;
        }
        if (limits.frames && s.frames >= *limits.frames) {
            s.stoppedBy = "frames";
            break;
        }
        // The slack absorbs rounding in the clock difference, which could otherwise cost one extra
        // frame.
        if (limits.seconds && s.seconds >= *limits.seconds - 1e-9) {
            s.stoppedBy = "seconds";
            break;
        }
        session.step(kHeadlessFrameTime);
        ++s.frames;
    }
    return s;
}

void printMatch(std::ostream& out, const MatchResult& m, bool json) {
    if (json) {
        nlohmann::ordered_json j;
        j["scene"] = m.scene;
        j["arena"] = m.arena;
        j["place"] = m.place;
        j["kills"] = m.kills;
        j["ships"] = m.ships;
        j["result"] = m.result;
        j["seconds"] = std::round(m.seconds * 1000.0) / 1000.0;
        j["frames"] = m.frames;
        j["shells_fired"] = m.shellsFired;
        j["hits"] = m.hits;
        j["level"] = m.level;
        j["skills"] = m.skills;
        // A negative figure leaves its key out, so a reader can tell "not given" from a real 0.
        if (m.goldBefore >= 0) j["gold_before"] = m.goldBefore;
        if (m.goldAfter >= 0) j["gold_after"] = m.goldAfter;
        if (m.goldVideos >= 0) {
            j["x2"] = m.doubled;
            j["gold_videos"] = m.goldVideos;
        }
        if (m.goldSpent >= 0) j["gold_spent"] = m.goldSpent;
        if (m.hangarVideos >= 0) j["hangar_videos"] = m.hangarVideos;
        if (m.stuckShips >= 0) j["stuck_ships"] = m.stuckShips;
        if (m.overlapFrames >= 0) j["overlap_frames"] = m.overlapFrames;
        out << j.dump() << '\n';
        return;
    }
    out << "match in scene " << m.scene << (m.arena.empty() ? "" : " (" + m.arena + ")") << ": " << m.result
        << ", place " << m.place << ", kills " << m.kills << ", ships left " << m.ships << ", "
        << static_cast<long long>(m.seconds) << " s\n";
}

}  // namespace game
