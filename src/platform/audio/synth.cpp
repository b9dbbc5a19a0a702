/*
 * Turns a recipe into a finished clip: synthesizeClip runs the recipe at the asked rate, then
 * finish fades and scales the samples in place. The remaining functions are pieces for recipes to
 * build on.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// 4 ms fades in and out, then the peak brought to 0.9.
void finish(std::vector<float>& s, int rate) {
    // At 44100 Hz the fade is 44100 / 250 = 176 samples; half the clip's length caps it, so the
    // two fades never overlap.
    const std::size_t fade = std::min(s.size() / 2, static_cast<std::size_t>(rate / 250));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // A peak this close to zero gives gain 0, which avoids the division and leaves silence.
    const float gain = peak > 1e-6f ? 0.9f / peak : 0;
    for (float& v : s) v *= gain;
}

}  // namespace

LowPass::LowPass(float cutoff, int rate) : a_(1 - std::exp(-kTwoPi * cutoff / static_cast<float>(rate))) {}

float Tone::operator()(float hz, int rate) {
    phase_ += hz / static_cast<float>(rate);
    // Keeping only the fraction of a cycle stops the phase from growing and losing float precision
    // over a long tone.
    phase_ -= std::floor(phase_);
    return std::sin(phase_ * kTwoPi);
}

float decay(float t, float seconds) { return std::exp(-t / seconds); }
float attack(float t, float seconds) { return std::min(t / seconds, 1.0f); }

std::vector<float> renderSamples(float seconds, int rate, const std::function<float(float t)>& fn) {
    const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = fn(static_cast<float>(i) / static_cast<float>(rate));
    return out;
}

std::vector<float> synthesizeClip(const ClipRecipe& recipe, int rate) {
    if (rate < 8000 || !recipe) return {};
    std::vector<float> s = recipe(rate);
    finish(s, rate);
    return s;
}

std::vector<float> synthesizeClip(const ClipBook& book, std::string_view name, int rate) {
    for (const NamedClip& clip : book)
        if (clip.name == name) return synthesizeClip(clip.make, rate);
    return {};
}

}  // namespace platform
