#pragma once
// Clips made in code at start-up, from a few building blocks: noise, a
// one-pole low-pass, a sine of changing pitch, envelopes. The caller hands
// the back-end a book of named recipes; each recipe fills the samples at the
// rate asked for, and synthesizeClip finishes them the same way for every
// clip: mono, short fades at both ends so they never click, the peak brought
// to 0.9. The same recipe gives the same samples.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr float kTwoPi = 6.2831853f;

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / 8388607.5f - 1.0f;
    }

private:
    std::uint32_t s_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
public:
    LowPass(float cutoff, int rate);
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_, y_ = 0;
};

// A sine whose frequency the caller may change every sample.
class Tone {
public:
    float operator()(float hz, int rate);

private:
    float phase_ = 0;
};

// Envelopes, t and seconds in seconds: falling from 1, rising to 1.
float decay(float t, float seconds);
float attack(float t, float seconds);

// `seconds` of samples at `rate`, each fn(time of the sample).
std::vector<float> renderSamples(float seconds, int rate, const std::function<float(float t)>& fn);

using ClipRecipe = std::function<std::vector<float>(int sampleRate)>;
struct NamedClip {
    std::string name;
    ClipRecipe make;
};
using ClipBook = std::vector<NamedClip>;

// The finished clip of a recipe; empty below 8 kHz.
std::vector<float> synthesizeClip(const ClipRecipe& recipe, int sampleRate);
// The same by name; an unknown name gives an empty clip.
std::vector<float> synthesizeClip(const ClipBook& book, std::string_view name, int sampleRate);

}  // namespace platform
