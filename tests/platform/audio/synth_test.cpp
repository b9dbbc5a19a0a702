#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/clip_names.h"
#include "platform/core/log.h"
#include "support/case_names.h"

#if BROADSIDE_HAS_WINDOW
#include "platform/audio/sdl/mixer_audio.h"
#endif

namespace {

using namespace platform;

constexpr int kRate = 22050;

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::fmax(p, std::fabs(v));
    return p;
}

class EveryClip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryClip, IsAudibleShortAndClickFree) {
    const std::vector<float> s = synthesizeClip(GetParam(), kRate);
    ASSERT_FALSE(s.empty());
    const double seconds = static_cast<double>(s.size()) / kRate;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 3.0);
    EXPECT_NEAR(peak(s), 0.9f, 1e-3f);
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
    EXPECT_EQ(s, synthesizeClip(GetParam(), kRate)) << "the same clip every start";
}

INSTANTIATE_TEST_SUITE_P(All, EveryClip, ::testing::ValuesIn(clips::kAll),
                         test_names::byDescription);

TEST(Synth, ClipsDifferFromEachOther) {
    for (std::size_t i = 0; i < clips::kAll.size(); ++i)
        for (std::size_t j = i + 1; j < clips::kAll.size(); ++j)
            EXPECT_NE(synthesizeClip(clips::kAll[i], kRate), synthesizeClip(clips::kAll[j], kRate))
                << clips::kAll[i] << " and " << clips::kAll[j];
}

TEST(Synth, UnknownNameOrRateGivesNothing) {
    EXPECT_TRUE(synthesizeClip("trumpet", kRate).empty());
    EXPECT_TRUE(synthesizeClip(clips::kCannon, 0).empty());
    EXPECT_EQ(synthesizeClip(clips::kCannon, 44100).size(), 2 * synthesizeClip(clips::kCannon, kRate).size());
}

#if BROADSIDE_HAS_WINDOW
// SDL's dummy driver plays into nothing, so the mixer runs on any machine.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        if (!audio.open(error)) GTEST_SKIP() << "no audio back-end: " << error;
    }
    Log log;
    MixerAudio audio{&log};
};

TEST_F(Mixer, SynthesizesEveryClipAndPlaysByName) {
    EXPECT_EQ(audio.clipCount(), clips::kAll.size());
    audio.play(std::string(clips::kCannon), 1);
    audio.play(std::string(clips::kCoins), 0.5f);
    EXPECT_EQ(audio.playCount(), 2u);
}

TEST_F(Mixer, UnknownClipIsLoggedOnceAndSilentVolumePlaysNothing) {
    audio.play("trumpet", 1);
    audio.play("trumpet", 1);
    EXPECT_EQ(audio.playCount(), 0u);
    int lines = 0;
    for (const auto& l : log.recent()) lines += l.find("trumpet") != std::string::npos;
    EXPECT_EQ(lines, 1);
    audio.setGlobalVolume(0);
    audio.play(std::string(clips::kClick), 1);
    EXPECT_EQ(audio.playCount(), 0u);
}

TEST_F(Mixer, MoreSoundsThanChannelsCutTheOldest) {
    for (int i = 0; i < MixerAudio::kChannels + 8; ++i) audio.play(std::string(clips::kSink), 1);
    EXPECT_EQ(audio.playCount(), static_cast<std::size_t>(MixerAudio::kChannels + 8));
}
#endif

}  // namespace
