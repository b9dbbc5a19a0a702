/*
 * Synthesizes the game's sound clips and judges the samples themselves: length, loudness, quiet
 * ends and repeatability. The name list clips::kAll drives the tests: the book must follow its
 * order, one parameterized case runs for each name, and every pair of names is compared. The tests
 * share one book, built on first use.
 */
#include "content/sound_clips.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/case_names.h"

namespace {

using namespace game;

constexpr int kRate = 22050;

// The largest distance from zero on either side, or 0 for an empty clip.
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::fmax(p, std::fabs(v));
    return p;
}

const platform::ClipBook& book() {
    static const platform::ClipBook b = clips::book();
    return b;
}

TEST(SoundClips, TheBookHoldsEveryNameInOrder) {
    ASSERT_EQ(book().size(), clips::kAll.size());
    for (std::size_t i = 0; i < clips::kAll.size(); ++i) EXPECT_EQ(book()[i].name, clips::kAll[i]);
}

class EveryClip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryClip, IsAudibleShortAndClickFree) {
    const std::vector<float> s = platform::synthesizeClip(book(), GetParam(), kRate);
    ASSERT_FALSE(s.empty());
    const double seconds = static_cast<double>(s.size()) / kRate;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 3.0);
    EXPECT_NEAR(peak(s), 0.9f, 1e-3f);
    // A clip that began or ended far from zero would jump against the silence around it, which is
    // heard as a click.
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
    // Builds a fresh book instead of using the shared one, so the book and the synthesis must both
    // be repeatable, sample for sample.
    EXPECT_EQ(s, platform::synthesizeClip(clips::book(), GetParam(), kRate)) << "the same clip every start";
}

INSTANTIATE_TEST_SUITE_P(All, EveryClip, ::testing::ValuesIn(clips::kAll), test_names::byDescription);

TEST(SoundClips, ClipsDifferFromEachOther) {
    for (std::size_t i = 0; i < clips::kAll.size(); ++i)
        for (std::size_t j = i + 1; j < clips::kAll.size(); ++j)
            EXPECT_NE(platform::synthesizeClip(book(), clips::kAll[i], kRate),
                      platform::synthesizeClip(book(), clips::kAll[j], kRate))
                << clips::kAll[i] << " and " << clips::kAll[j];
}

TEST(SoundClips, UnknownNameOrRateGivesNothing) {
    EXPECT_TRUE(platform::synthesizeClip(book(), "trumpet", kRate).empty());
    EXPECT_TRUE(platform::synthesizeClip(book(), clips::kCannon, 0).empty());
    // The duration must not depend on the rate, so twice the rate gives exactly twice the samples.
    EXPECT_EQ(platform::synthesizeClip(book(), clips::kCannon, 44100).size(),
              2 * platform::synthesizeClip(book(), clips::kCannon, kRate).size());
}

}  // namespace
