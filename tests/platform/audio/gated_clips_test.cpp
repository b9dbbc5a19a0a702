// Sound on a device that starts only at the user's first gesture: nothing
// before it, clips made once at the device's rate, volumes, the voice limit.
#include "platform/audio/gated_clips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

// Stands in for the sound hardware: a test sets unlocked, rate and clock by hand, and the calls
// that reach the device are recorded in order for it to check.
class FakeSoundDevice final : public platform::SoundDevice {
public:
    bool unlocked = false;
    int rate = 48000;
    double clock = 0;
    std::vector<std::pair<int, std::size_t>> loaded;  // clip, samples
    struct Started {
        int clip, voice;
        float gain;
    };
    std::vector<Started> started;
    std::vector<int> stopped;

    bool running() override { return unlocked; }
    int sampleRate() override { return rate; }
    double now() override { return clock; }
    // Each clip must arrive made at the device's rate. Only its length is kept, which is enough to
    // tell the two clips apart.
    bool load(int clip, const std::vector<float>& samples, int sampleRate) override {
        EXPECT_EQ(sampleRate, rate);
        loaded.emplace_back(clip, samples.size());
        return true;
    }
    bool start(int clip, int voice, float gain) override {
        started.push_back({clip, voice, gain});
        return true;
    }
    void stop(int voice) override { stopped.push_back(voice); }
};

// Two clips: a tenth of a second and one second long.
platform::ClipBook book() {
    // Gives a recipe that waits for the rate, so the length in samples is settled only when the
    // clip is made: 0.1 seconds at 48000 is 4800 samples.
    const auto seconds = [](float length) {
        return [length](int rate) { return std::vector<float>(static_cast<std::size_t>(length * rate), 0.5f); };
    };
    // A clip's place in the book is the number the device knows it by: click is 0 and boom is 1.
    return {{"click", seconds(0.1f)}, {"boom", seconds(1.0f)}};
}

TEST(GatedClips, NothingSoundsOrIsMadeBeforeTheFirstGesture) {
    FakeSoundDevice device;
    platform::GatedClipOutput out(device, book());
    out.play("click", 1);
    out.play("boom", 1);
    EXPECT_TRUE(device.started.empty());
    EXPECT_TRUE(device.loaded.empty());
    EXPECT_FALSE(out.clipsLoaded());

    device.unlocked = true;
    out.play("boom", 1);
    ASSERT_EQ(device.started.size(), 1u) << "sounds dropped before the gesture do not burst out after it";
    EXPECT_EQ(device.started[0].clip, 1);
    // Only boom was played, yet both clips are loaded: the first play after the gesture makes the
    // whole book.
    ASSERT_EQ(device.loaded.size(), 2u);
    EXPECT_EQ(device.loaded[0].second, 4800u) << "made at the device's own rate";
    EXPECT_EQ(device.loaded[1].second, 48000u);
    out.play("click", 1);
    EXPECT_EQ(device.loaded.size(), 2u) << "each clip is made once";
}

TEST(GatedClips, EachPlayIsItsVolumeTimesTheGlobalVolumeAndSilenceIsNoVoice) {
    FakeSoundDevice device;
    device.unlocked = true;
    platform::GatedClipOutput out(device, book());
    // With the global volume at 0.5, a play at 0.8 gives 0.4. A volume of 7 is held to 1 and gives
    // 0.5, while a negative volume, or a global volume of 0, starts no voice and is not counted as
    // a play.
    out.setGlobalVolume(0.5f);
    out.play("click", 0.8f);
    out.play("click", 7.0f);
    out.play("click", -1.0f);
    out.setGlobalVolume(0);
    out.play("click", 1.0f);
    ASSERT_EQ(device.started.size(), 2u);
    EXPECT_FLOAT_EQ(device.started[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(device.started[1].gain, 0.5f);
    EXPECT_EQ(out.plays(), 2u);
}

TEST(GatedClips, AnUnknownNameIsLoggedOnceAndPlaysNothing) {
    FakeSoundDevice device;
    device.unlocked = true;
    platform::Log log;
    platform::GatedClipOutput out(device, book(), &log);
    out.play("whistle", 1);
    out.play("whistle", 1);
    EXPECT_TRUE(device.started.empty());
    int mentions = 0;
    for (const std::string& line : log.recent()) mentions += line.find("whistle") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST(GatedClips, AllVoicesBusyCutsTheOldestAndEndedVoicesFreeTheirPlace) {
    FakeSoundDevice device;
    device.unlocked = true;
    platform::GatedClipOutput out(device, book());
    // The clock stands at 0 throughout, so each one-second boom is still sounding and this loop
    // fills every voice without cutting one.
    for (std::size_t i = 0; i < platform::GatedClipOutput::kVoices; ++i) out.play("boom", 1);
    EXPECT_TRUE(device.stopped.empty());
    out.play("boom", 1);
    ASSERT_EQ(device.stopped.size(), 1u);
    EXPECT_EQ(device.stopped[0], device.started.front().voice);

    device.clock = 1.5;  // every boom has ended
    // Whether a voice has ended is judged by the device's clock. The booms began at 0 and lasted
    // one second, so at 1.5 a full round of clicks finds room without a second cut.
    for (std::size_t i = 0; i < platform::GatedClipOutput::kVoices; ++i) out.play("click", 1);
    EXPECT_EQ(device.stopped.size(), 1u) << "ended voices are not cut again";
}

}  // namespace
