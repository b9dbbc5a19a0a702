#pragma once
// Recording a run and playing it again. The recorder watches the session's
// input and frames; the replayer feeds a fresh session the same input at the
// same moments (what was fed between frames before the frame, what was fed
// during a frame where the autopilot feeds it, at the frame's end) and
// compares the state hash after every fixed step with the recorded one.
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/run_recording.h"
#include "app/state_hash.h"
#include "platform/input/input.h"

namespace game {

class RunRecorder final : public platform::InputWatch, public StepObserver {
public:
    // Create it before anything feeds the session's input (the autopilot).
    RunRecorder(GameSession& session, std::uint64_t seed, std::string scene);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // The recording so far, with the hashes a trail kept over the same run.
    RunRecording recording(const StateHashTrail& trail) const;

    void beforeStep(float dt) override;
    void afterStep() override { inStep_ = false; }

    void axisSet(std::string_view name, float value) override;
    void pointerSet(bool held, platform::Vec2 position) override;
    void pointerMoved(platform::Vec2 position) override;
    void keyPressed(std::string_view key) override;
    void keyReleased(std::string_view key) override;
    void textTyped(std::string_view utf8) override;
    void buttonPressed(const platform::SceneObject& button) override;

private:
    void note(RecordedEvent e);

    GameSession& session_;
    RunRecording recording_;
    std::vector<RecordedEvent> between_;  // fed since the last frame ended
    bool inStep_ = false;
};

struct ReplayOutcome {
    std::size_t frames = 0;           // frames played
    std::size_t stepsCompared = 0;    // fixed steps whose hashes matched the recording
    bool matched = false;             // every recorded step reached, every hash the same
    std::size_t firstDifference = 0;  // the fixed step (from 0) that differed, when not matched
    std::uint64_t recorded = 0, replayed = 0;
    std::string error;  // why the replay stopped or differs, in words
};

// Plays the recording in a fresh session on a fresh profile kept in memory.
ReplayOutcome replayRecording(const RunRecording& recording);

}  // namespace game
