#include "app/headless_command.h"

#include <memory>
#include <optional>
#include <ostream>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/headless_results.h"
#include "app/headless_run.h"
#include "app/overlap_watch.h"
#include "app/profile_command.h"
#include "app/run_device.h"
#include "app/run_replay.h"
#include "app/saving_notice.h"
#include "app/state_hash.h"
#include "app/stuck_watch.h"
#include "content/scene_catalog.h"
#include "platform/core/state_digest.h"
#include "platform/store/memory_store.h"
#include "platform/store/profile_file.h"

namespace game {

// The profile a run plays on: the file named by --profile, or a fresh one in
// memory so that simulations never touch the player's own profile.
struct RunProfile {
    std::unique_ptr<platform::KeyValueStore> store;
    platform::SqliteStore* file = nullptr;  // the store, when it is a profile file
    std::string error;
};

RunProfile openRunProfile(const Options& o, std::ostream& err) {
    RunProfile p;
    if (!o.profilePath) {
        p.store = std::make_unique<platform::MemoryStore>();
        return p;
    }
    platform::GameProfile g = platform::openOrRecoverProfile(*o.profilePath);
    if (!g.notice.empty()) err << "broadside: " << g.notice << '\n';
    if (!g.store) {
        p.error = g.error;
        return p;
    }
    if (!g.backupProblem.empty()) err << "broadside: no last-good copy was kept: " << g.backupProblem << '\n';
    p.file = g.store.get();
    p.store = std::move(g.store);
    return p;
}

int runHeadlessCommand(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.recordPath.empty())
        if (const std::string problem = recordingPathProblem(o.recordPath); !problem.empty()) {
            err << "broadside: " << problem << '\n';
            return 3;
        }
    RunProfile profile = openRunProfile(o, err);
    if (!profile.store) {
        err << "broadside: " << profile.error << '\n';
        return 3;
    }
    platform::LocalDevice machine(o.offline);
    GameSession session(o.seed.value_or(1), *profile.store);
    tellWhenSavingStops(*profile.store, err, nullptr);
    chooseDevice(session, o, machine);
    if (o.profilePath) session.useAnalyticsBeside(*o.profilePath, err);
    const std::string scene = o.scene.value_or(kBootScene);
    // The recorder watches the input before anything feeds it.
    std::optional<RunRecorder> recorder;
    if (!o.recordPath.empty()) recorder.emplace(session, o.seed.value_or(1), scene);
    // The autopilot plays through the player's own inputs; the watch checks
    // that no ship, its own or a bot, ends up pinned against an island.
    std::optional<Autopilot> pilot;
    std::optional<StuckWatch> watch;
    std::optional<OverlapWatch> overlaps;
    if (o.autopilot) {
        pilot.emplace(session.engine(), session.input(), o.seed.value_or(1));
        watch.emplace(session.engine());
        overlaps.emplace(session.engine());
    }
    std::optional<StateHashTrail> trail;  // last of the systems: it sees each step once the rest is done
    if (recorder) trail.emplace(session.engine());
    std::size_t stuckReported = 0;
    long long overlapFramesReported = 0;
    HeadlessResults results(session, o.autopilot);
    results.onDone = [&](const MatchResult& m) {
        MatchResult shown = m;
        if (watch) {
            const auto& stuck = watch->stuck();
            shown.stuckShips = static_cast<int>(stuck.size() - stuckReported);
            for (; stuckReported < stuck.size(); ++stuckReported)
                err << "broadside: " << StuckWatch::describe(stuck[stuckReported]) << '\n';
        }
        if (overlaps) {
            shown.overlapFrames = overlaps->frames() - overlapFramesReported;
            overlapFramesReported = overlaps->frames();
        }
        printMatch(out, shown, o.json);
    };
    session.contentErrors().onError = [&](const std::string& message) { err << "broadside: " << message << '\n'; };
    if (!session.start(scene)) {
        err << "broadside: there is no scene named '" << scene << "'\n";
        return 2;
    }
    if (!session.contentErrors().messages().empty()) return 3;  // the scene asked for cannot be played
    const HeadlessSummary s =
        runHeadless(session, defaultLimits({o.frames, o.seconds, o.matches}), [&] { return results.done(); });
    if (!o.json)
        out << "ran " << s.frames << " frames, " << static_cast<long long>(s.seconds) << " simulated seconds, "
            << s.matches << " finished match" << (s.matches == 1 ? "" : "es") << " (stopped by " << s.stoppedBy
            << ")\n";
    if (o.stateHash) {
        const std::string hash = platform::hexDigest(simulationStateHash(session.engine()));
        if (o.json) out << "{\"state_hash\":\"" << hash << "\",\"frames\":" << s.frames << "}\n";
        else out << "state_hash " << hash << '\n';
    }
    if (recorder) {
        if (const std::string error = writeRecording(o.recordPath, recorder->recording(*trail)); !error.empty()) {
            err << "broadside: " << error << '\n';
            return 3;
        }
    }
    // A run that asked for a profile and could not write it has failed.
    if (!profile.store->saving()) return 3;
    if (profile.file) {
        std::string backupError;
        if (!platform::keepLastGood(*profile.file, *o.profilePath, backupError))
            err << "broadside: no last-good copy was kept: " << backupError << '\n';
    }
    return 0;
}

int runReplayCommand(const Options& o, std::ostream& out, std::ostream& err) {
    const RecordingParse read = readRecording(o.replayPath);
    if (!read.error.empty()) {
        err << "broadside: " << read.error << '\n';
        return 3;
    }
    const RunRecording& rec = read.recording;
    // Twice, one engine after the other: the second run also shows that
    // nothing of the first (no process-wide state) leaks into it.
    for (int round = 1; round <= 2; ++round) {
        const ReplayOutcome r = replayRecording(rec);
        if (!r.matched) {
            err << "broadside: " << o.replayPath << ": replay " << round << " of 2: " << r.error << '\n';
            return 1;
        }
        out << "replay " << round << " of 2: " << r.frames << " frames, " << r.stepsCompared
            << " fixed steps, every state hash as recorded\n";
    }
    return 0;
}

}  // namespace game
