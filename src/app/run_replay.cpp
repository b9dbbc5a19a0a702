/*
 * Records a session's input frame by frame, and plays such a recording back while checking it
 * against the stored hashes. The recorder hooks itself into the session's input and step notices,
 * and files each event under the frame that was running or, between frames, under the next one.
 * Playback builds a fresh session, feeds each frame's events at the matching moments and steps it
 * by the recorded time. After each frame the new state hashes are compared, and the first
 * difference or missing button ends the replay.
 */
#include "app/run_replay.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/state_digest.h"
#include "platform/store/memory_store.h"
#include "platform/ui/widgets.h"

namespace game {

using Kind = RecordedEvent::Kind;

RunRecorder::RunRecorder(GameSession& session, std::uint64_t seed, std::string scene) : session_(session) {
    recording_.seed = seed;
    recording_.scene = std::move(scene);
    // The session now holds pointers to this object until the destructor clears them, so the
    // session must outlive the recorder.
    session_.input().setWatch(this);
    session_.setStepObserver(this);
}

RunRecorder::~RunRecorder() {
    session_.input().setWatch(nullptr);
    session_.setStepObserver(nullptr);
}

RunRecording RunRecorder::recording(const StateHashTrail& trail) const {
    // Works on a copy, so recording can go on afterwards. The hashes come from the trail, as the
    // recorder keeps none itself.
    RunRecording r = recording_;
    r.stepHashes = trail.hashes();
    return r;
}

void RunRecorder::beforeStep(float dt) {
    RecordedFrame frame;
    frame.dt = dt;
    frame.before = std::move(between_);
    // A moved-from vector has no promised content, so it is emptied before it collects events for
    // the next frame.
    between_.clear();
    recording_.frames.push_back(std::move(frame));
    // Set after the frame is added: note() then relies on frames.back() being the running frame.
    // afterStep() ends this state.
    inStep_ = true;
}

// Events noted after the last step wait in `between_` and are not part of recording() unless
// another step follows.
void RunRecorder::note(RecordedEvent e) {
    if (inStep_) recording_.frames.back().during.push_back(std::move(e));
    else between_.push_back(std::move(e));
}

void RunRecorder::axisSet(std::string_view name, float value) { note({Kind::Axis, std::string(name), {value, 0}}); }
void RunRecorder::pointerSet(bool held, platform::Vec2 position) {
    RecordedEvent e{Kind::Pointer, {}, position};
    e.held = held;
    note(std::move(e));
}
void RunRecorder::pointerMoved(platform::Vec2 position) { note({Kind::PointerAt, {}, position}); }
void RunRecorder::keyPressed(std::string_view key) { note({Kind::Press, std::string(key)}); }
void RunRecorder::keyReleased(std::string_view key) { note({Kind::Release, std::string(key)}); }
void RunRecorder::textTyped(std::string_view utf8) { note({Kind::Text, std::string(utf8)}); }

void RunRecorder::buttonPressed(const platform::SceneObject& button) {
    platform::Engine& engine = session_.engine();
    RecordedEvent e{Kind::Click, button.name()};
    // Scenes are told apart by address, not by name.
    e.keptScene = &button.scene() == &engine.keptScene();
    const auto& objects = button.scene().objects();
    // Names may repeat within a scene, so the place in the list is stored as well. If the button
    // were not in the list, the index would equal the list's size, which click() refuses on
    // replay.
    const auto at = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == &button; });
    e.index = static_cast<std::uint64_t>(at - objects.begin());
    note(std::move(e));
}

namespace {

// Feeds a session what the recording says, at the moments it says.
class Replayer final : public platform::EngineSystem {
public:
    Replayer(GameSession& session, const RunRecording& recording) : session_(session), recording_(recording) {
        session_.engine().addSystem(this);
    }
    ~Replayer() override { session_.engine().removeSystem(this); }
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    void feedBefore(std::size_t frame) {
        // Remembered for afterFrame(), which is not told the frame's number, and for error
        // messages.
        frame_ = frame;
        feed(recording_.frames[frame].before);
    }
    // Where the autopilot feeds its input: at the end of the frame, after
    // the input's own end-of-frame bookkeeping.
    void afterFrame(platform::Engine&) override {
        // The check matters for a recording without frames, where even frame 0 does not exist.
        if (frame_ < recording_.frames.size()) feed(recording_.frames[frame_].during);
    }
    const std::string& error() const { return error_; }

private:
    void feed(const std::vector<RecordedEvent>& events) {
        platform::Input& in = session_.input();
        for (const RecordedEvent& e : events) {
            // After a failed click the remaining events are dropped, so the first error is the one
            // kept.
            if (!error_.empty()) return;
            switch (e.kind) {
                case Kind::Axis:
                    in.setAxis(e.name, e.value.x);
                    break;
                case Kind::Pointer:
                    in.setPointer(e.held, e.value);
                    break;
                case Kind::PointerAt:
                    in.setPointerPosition(e.value);
                    break;
                case Kind::Press:
                    in.pressKey(e.name);
                    break;
                case Kind::Release:
                    in.releaseKey(e.name);
                    break;
                case Kind::Text:
                    in.typeText(e.name);
                    break;
                case Kind::Click:
                    click(e);
                    break;
            }
        }
    }

    void click(const RecordedEvent& e) {
        platform::Engine& engine = session_.engine();
        const platform::Scene& scene = e.keptScene ? engine.keptScene() : engine.activeScene();
        const auto& objects = scene.objects();
        platform::Button* button = nullptr;
        // Both place and name must match: if place 412 now holds another object, the click fails
        // here instead of pressing the wrong button. An object without a Button ends in the same
        // error.
        if (e.index < objects.size() && objects[e.index]->name() == e.name)
            button = objects[e.index]->get<platform::Button>();
        if (!button) {
            error_ = "frame " + std::to_string(frame_) + " presses the button '" + e.name + "', which is not there";
            return;
        }
        button->click();
    }

    GameSession& session_;
    const RunRecording& recording_;
    std::size_t frame_ = 0;
    std::string error_;
};

}  // namespace

ReplayOutcome replayRecording(const RunRecording& recording) {
    ReplayOutcome out;
    platform::MemoryStore store;
    GameSession session(recording.seed, store);
    // Declared after the session, so both are destroyed before it; the replayer's destructor still
    // needs the session's engine.
    Replayer replayer(session, recording);
    StateHashTrail trail(session.engine());
    if (!session.start(recording.scene)) {
        out.error = "there is no scene named '" + recording.scene + "'";
        return out;
    }
    const auto& want = recording.stepHashes;
    // Read again after each step, as the trail grows while the session runs.
    const auto& got = trail.hashes();
    for (std::size_t f = 0; f < recording.frames.size(); ++f) {
        replayer.feedBefore(f);
        session.step(recording.frames[f].dt);
        ++out.frames;
        // Compares only hashes not yet checked. With 5 recorded and 3 reached, indexes up to 2 are
        // checked, and the next frame goes on from 3. Extra or missing steps are left to the count
        // check after the loop.
        const std::size_t n = std::min(got.size(), want.size());
        for (; out.stepsCompared < n; ++out.stepsCompared)
            if (got[out.stepsCompared] != want[out.stepsCompared]) {
                out.firstDifference = out.stepsCompared;
                out.recorded = want[out.stepsCompared];
                out.replayed = got[out.stepsCompared];
                out.error = "fixed step " + std::to_string(out.firstDifference) + " (frame " + std::to_string(f) +
                            ") differs: recorded " + platform::hexDigest(out.recorded) + ", replayed " +
                            platform::hexDigest(out.replayed);
                return out;
            }
        // Looked at after the hashes, so a difference in the same frame is reported first. It
        // covers clicks fed both before and during the frame.
        if (!replayer.error().empty()) {
            out.firstDifference = out.stepsCompared;
            out.error = replayer.error();
            return out;
        }
    }
    // All hashes both sides have are equal here, so only the number of steps can still differ.
    if (got.size() != want.size()) {
        out.firstDifference = out.stepsCompared;
        out.error = "the replay ran " + std::to_string(got.size()) + " fixed steps where the recording has " +
                    std::to_string(want.size());
        return out;
    }
    out.matched = true;
    return out;
}

}  // namespace game
