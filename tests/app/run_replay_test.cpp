// Recording an autopilot run and playing it again: every fixed step reaches
// the recorded state hash, twice in one process, and a recording changed in
// one input, one press or one frame time is caught at the step it shows.
#include "app/run_replay.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/headless_run.h"
#include "app/state_hash.h"
#include "platform/store/memory_store.h"
#include "support/case_names.h"

namespace {

using game::RecordedEvent;
using game::RunRecording;

// The session, the recorder and the autopilot all take this seed, so the recorded run is the same
// each time the tests are run.
constexpr std::uint64_t kSeed = 3;
constexpr long long kFrames = 36000;  // 600 s at 1/60 s: 30,000 fixed steps

// An autopilot run on arena 1, recorded as `--headless --record` records it.
const RunRecording& recordedRun() {
    // The run is played once, on first use, and then shared by the tests that need it. It is
    // const, so a test that wants to change something works on a copy.
    static const RunRecording run = [] {
        platform::MemoryStore store;
        game::GameSession session(kSeed, store);
        // The recorder, the autopilot and the hash trail are all set up before the session starts,
        // so they are in place for the first frame. The recording is taken while the session and
        // the trail still exist.
        game::RunRecorder recorder(session, kSeed, "1");
        game::Autopilot pilot(session.engine(), session.input(), kSeed);
        game::StateHashTrail trail(session.engine());
        EXPECT_TRUE(session.start("1"));
        game::runHeadless(session, {kFrames, {}, {}}, [] { return 0; });
        return recorder.recording(trail);
    }();
    return run;
}

TEST(RunReplay, EveryFixedStepMatchesTwiceOverInOneProcess) {
    const RunRecording& run = recordedRun();
    ASSERT_EQ(run.frames.size(), static_cast<std::size_t>(kFrames));
    // 36000 frames of 1/60 s are 600 s, and 600 s in steps of 0.02 s are 30000 steps.
    ASSERT_GE(run.stepHashes.size(), 30000u);
    std::size_t presses = 0, feeds = 0;
    for (const auto& f : run.frames) {
        feeds += f.during.size();
        // The comparison adds 1 for a click and 0 for anything else. Together with the feeds count
        // it makes sure the recording holds real input, since replaying an idle run would prove
        // little.
        for (const RecordedEvent& e : f.during) presses += e.kind == RecordedEvent::Kind::Click;
    }
    EXPECT_GT(presses, 0u) << "the autopilot presses on-screen buttons";
    EXPECT_GT(feeds, 100u);
    // The second round catches state that the first replay leaves behind in the process, such as a
    // static variable that is not reset.
    for (int round = 0; round < 2; ++round) {
        const game::ReplayOutcome r = game::replayRecording(run);
        EXPECT_TRUE(r.matched) << "round " << round << ": " << r.error;
        // A match counts only if every recorded hash was compared, not just those up to some early
        // end.
        EXPECT_EQ(r.stepsCompared, run.stepHashes.size());
        EXPECT_EQ(r.frames, run.frames.size());
    }
}

// The two sessions take turns frame by frame, so anything their engines shared, such as one random
// generator, would be advanced by both and drive them apart.
TEST(RunReplay, TwoEnginesSideBySideGiveTheSameHashes) {
    platform::MemoryStore storeA, storeB;
    game::GameSession a(kSeed, storeA), b(kSeed, storeB);
    game::Autopilot pilotA(a.engine(), a.input(), kSeed), pilotB(b.engine(), b.input(), kSeed);
    ASSERT_TRUE(a.start("2") && b.start("2"));
    for (int frame = 0; frame < 3000; ++frame) {
        a.step(game::kHeadlessFrameTime);
        b.step(game::kHeadlessFrameTime);
        // Checking after each frame stops at the first frame that differs, which is far easier to
        // trace than a difference at the end.
        ASSERT_EQ(game::simulationStateHash(a.engine()), game::simulationStateHash(b.engine())) << "frame " << frame;
    }
}

// A change to a copy of the recording, and the first frame it can show in.
struct Tamper {
    const char* description;
    // The returned frame is what the expected step range is worked out from, so it has to be the
    // place where the change takes effect.
    std::function<std::size_t(RunRecording&)> change;  // returns the frame changed
};

// Finds the frame that holds the nth event of a kind, counting from zero and looking only at
// events fed during frames. Two events in one frame count as two. With fewer than n + 1 such
// events it returns the number of frames.
std::size_t nthFrameWith(const RunRecording& r, RecordedEvent::Kind kind, int n) {
    for (std::size_t f = 0; f < r.frames.size(); ++f)
        for (const RecordedEvent& e : r.frames[f].during)
            if (e.kind == kind && n-- == 0) return f;
    return r.frames.size();
}

class RunReplayTampered : public ::testing::TestWithParam<Tamper> {};

TEST_P(RunReplayTampered, DiffersAtTheFirstStepAfterTheChange) {
    // This is a copy, so the shared recording stays intact for the other tests.
    RunRecording run = recordedRun();
    const std::size_t frame = GetParam().change(run);
    ASSERT_LT(frame, run.frames.size());
    const game::ReplayOutcome r = game::replayRecording(run);
    EXPECT_FALSE(r.matched);
    EXPECT_FALSE(r.error.empty());
    // Fixed steps of 0.02 s under frames of 1/60 s: step k runs in frame
    // about 1.2 k. What is fed at a frame's end reaches the next frame's steps.
    EXPECT_GE(r.firstDifference, frame * 5 / 6 - 1) << r.error;
    // The 300 extra steps are 6 s of game time, because a tiny change in input may take a while to
    // show in the hashed state.
    EXPECT_LE(r.firstDifference, frame * 5 / 6 + 300) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Changes, RunReplayTampered,
                         ::testing::Values(Tamper{"one stick value a bit off",
                                                  [](RunRecording& r) {
                                                      const std::size_t f =
                                                          nthFrameWith(r, RecordedEvent::Kind::Axis, 400);
                                                      // Changes the first axis event in the frame. It need
                                                      // not be the one counted, but it lies in the same
                                                      // frame, and that is all the expected range depends
                                                      // on.
                                                      for (RecordedEvent& e : r.frames[f].during)
                                                          if (e.kind == RecordedEvent::Kind::Axis) {
                                                              // For a value below 2 this is the next larger float,
                                                              // the smallest increase that can be recorded.
                                                              e.value.x = std::nextafter(e.value.x, 2.0f);
                                                              break;
                                                          }
                                                      return f;
                                                  }},
                                           Tamper{"one button press left out",
                                                  [](RunRecording& r) {
                                                      const std::size_t f =
                                                          nthFrameWith(r, RecordedEvent::Kind::Click, 2);
                                                      auto& during = r.frames[f].during;
                                                      // Removes every click of that frame, so a second
                                                      // click on the same frame cannot stand in for the
                                                      // missing one.
                                                      std::erase_if(during, [](const RecordedEvent& e) {
                                                          return e.kind == RecordedEvent::Kind::Click;
                                                      });
                                                      return f;
                                                  }},
                                           Tamper{"one frame a little longer",
                                                  [](RunRecording& r) {
                                                      // The frame grows by a single float step, which
                                                      // shows that frame times are replayed to the bit and
                                                      // not rounded.
                                                      r.frames[5000].dt = std::nextafter(r.frames[5000].dt, 1.0f);
                                                      return std::size_t{5000};
                                                  }},
                                           Tamper{"one recorded hash wrong",
                                                  [](RunRecording& r) {
                                                      // Flipping one bit leaves the simulation as it was,
                                                      // so the replay differs at step 20000 itself.
                                                      r.stepHashes[20000] ^= 1;
                                                      // Step 20000 belongs to frame 24000, since 24000 * 5
                                                      // / 6 = 20000.
                                                      return std::size_t{24000};
                                                  }}),
                         test_names::byDescription);

TEST(RunReplay, ARecordingCutShortOrRunOnIsNotAMatch) {
    RunRecording shorter = recordedRun();
    // With the last hash gone, the replay makes one step more than the recording lists.
    shorter.stepHashes.pop_back();
    EXPECT_FALSE(game::replayRecording(shorter).matched);
    RunRecording longer = recordedRun();
    // Dropping 100 frames takes away about 1.67 s, or some 83 steps. The steps that are left all
    // match, so only the comparison of the totals can reveal the difference.
    longer.frames.resize(longer.frames.size() - 100);
    const game::ReplayOutcome r = game::replayRecording(longer);
    EXPECT_FALSE(r.matched);
    EXPECT_NE(r.error.find("fixed steps where the recording has"), std::string::npos) << r.error;
}

TEST(RunReplay, AnUnknownSceneIsSaidSo) {
    RunRecording r = recordedRun();
    r.scene = "no such scene";
    // The full message is compared, so the scene name must be quoted in it and nothing may be
    // added about steps or hashes.
    EXPECT_EQ(game::replayRecording(r).error, "there is no scene named 'no such scene'");
}

}  // namespace
