/*
 * Checks that recipes become finished clips and that the mixer plays those clips by name. One
 * small book of two recipes serves both halves: the synthesis tests render it directly at a fixed
 * rate, and the mixer tests hand it to an audio output on SDL's dummy driver. The mixer half is
 * compiled only in builds with a window. The driver is picked through environment variables, so
 * these must be set before the output is opened.
 */
#include "platform/audio/synth.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "support/case_names.h"

#if PLATFORM_HAS_WINDOW
#include "platform/audio/sdl/mixer_audio.h"
#endif

namespace {

using namespace platform;

constexpr int kRate = 22050;

// The largest distance from zero, so a negative swing counts like a positive one; an empty clip
// gives 0.
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::fmax(p, std::fabs(v));
    return p;
}

// Two recipes of the kinds a game writes: a falling tone and a filtered hiss,
// both loud at their first sample, so only the finishing fade quiets it.
std::vector<float> beep(int rate) {
    Tone tone;
    // The gain of 3 and the offset of 2 carry the raw curve past 1, so finishing has to turn this
    // clip down to reach its peak.
    return renderSamples(0.2f, rate, [&](float t) { return 3 * tone(880 - 400 * t, rate) * decay(t, 0.1f) + 2; });
}
std::vector<float> hiss(int rate) {
    // The noise and the filter carry state from one sample to the next. Building them anew in each
    // call, with a fixed seed, makes the recipe give the same samples every time.
    Noise noise(7);
    LowPass low(2000, rate);
    return renderSamples(0.5f, rate, [&](float t) { return low(noise.next()) * attack(t, 0.01f); });
}
const ClipBook kBook = {{"beep", beep}, {"hiss", hiss}};

TEST(Synth, FinishedClipsPeakAtNineTenthsAndFadeAtBothEnds) {
    for (const NamedClip& clip : kBook) {
        SCOPED_TRACE(clip.name);
        const std::vector<float> s = synthesizeClip(clip.make, kRate);
        // Finishing changes the levels but not the length.
        ASSERT_EQ(s.size(), clip.make(kRate).size());
        EXPECT_NEAR(peak(s), 0.9f, 1e-3f);
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
        EXPECT_EQ(s, synthesizeClip(kBook, clip.name, kRate)) << "the same clip by name and every start";
    }
}

TEST(Synth, SilenceStaysSilent) {
    const std::vector<float> s =
        synthesizeClip([](int rate) { return std::vector<float>(static_cast<std::size_t>(rate), 0.0f); }, kRate);
    // With a peak of 0 there is nothing to scale up to 0.9, and the clip keeps its full length of
    // one second.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
    EXPECT_EQ(peak(s), 0.0f);
}

TEST(Synth, UnknownNameOrRateGivesNothing) {
    EXPECT_TRUE(synthesizeClip(kBook, "trumpet", kRate).empty());
    EXPECT_TRUE(synthesizeClip(kBook, "beep", 0).empty());
    EXPECT_TRUE(synthesizeClip(ClipRecipe{}, kRate).empty());
    // The length follows the rate: 0.2 seconds is 4410 samples at 22050 and 8820 at 44100.
    EXPECT_EQ(synthesizeClip(kBook, "beep", 44100).size(), 2 * synthesizeClip(kBook, "beep", kRate).size());
}

TEST(Synth, BlocksAreDeterministicAndInRange) {
    Noise a(3), b(3), zero(0);
    for (int i = 0; i < 1000; ++i) {
        const float v = a.next();
        ASSERT_EQ(v, b.next());
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_TRUE(std::isfinite(zero.next())) << "a zero seed must not stick at zero";
    }
    EXPECT_FLOAT_EQ(decay(0, 0.5f), 1);
    // After one time constant the decay has fallen to 1/e, about 0.37. The attack is a straight
    // ramp, 0.005 / 0.01 = 0.5, that stays at 1 once its time has passed.
    EXPECT_NEAR(decay(0.5f, 0.5f), std::exp(-1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(attack(0.005f, 0.01f), 0.5f);
    EXPECT_FLOAT_EQ(attack(1, 0.01f), 1);
}

#if PLATFORM_HAS_WINDOW
// SDL's dummy driver plays into nothing, so the mixer runs on any machine.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        audio.setClips(kBook);
        if (!audio.open(error)) GTEST_SKIP() << "no audio back-end: " << error;
    }
    // Declared before audio, which holds its address, so the log is destroyed after it.
    Log log;
    MixerAudio audio{&log};
};

TEST_F(Mixer, SynthesizesEveryClipAndPlaysByName) {
    EXPECT_EQ(audio.clipCount(), kBook.size());
    audio.play("beep", 1);
    audio.play("hiss", 0.5f);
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
    audio.play("beep", 1);
    EXPECT_EQ(audio.playCount(), 0u);
}

TEST_F(Mixer, MoreSoundsThanChannelsCutTheOldest) {
    // Eight sounds more than there are channels. Each one counts as played, including those that
    // had to cut another off.
    for (int i = 0; i < MixerAudio::kChannels + 8; ++i) audio.play("hiss", 1);
    EXPECT_EQ(audio.playCount(), static_cast<std::size_t>(MixerAudio::kChannels + 8));
}

// Everything written to the standard error while fn runs.
template <class F>
std::string standardErrorOf(F&& fn) {
    // Text already buffered goes to the real standard error first, so that it is not taken for
    // output of fn.
    std::fflush(stderr);
    const std::string path = ::testing::TempDir() + "mixer_stderr_" + std::to_string(getpid()) + ".txt";
    // The descriptor is redirected rather than the stream, so output from a C library is caught
    // too. The saved copy is what brings the real one back.
    const int saved = dup(2);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    fn();
    // Flushed before the descriptor is switched back, or buffered text from fn would miss the
    // file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) out += buf;
        std::fclose(f);
    }
    std::remove(path.c_str());
    return out;
}

TEST(MixerWithoutADevice, SaysWhyAndTheSoundLibraryPrintsNothing) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "no_such_card_for_the_test", 1);
    MixerAudio audio;
    std::string error;
    bool opened = false;
    const std::string printed = standardErrorOf([&] { opened = audio.open(error); });
    // Both variables are cleared before the skip below can leave the test, so later tests do not
    // inherit them.
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    if (opened) GTEST_SKIP() << "a sound device opened after all";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(printed, "");
}
#endif

}  // namespace
