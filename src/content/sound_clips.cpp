/*
 * Synthesizes the game's sound effects from noise, filters and tones instead of loading
 * recordings. Each generator sets up its sources, then gives renderSamples a length, a sample rate
 * and a function that returns the sample at time t as a sum of enveloped layers. The sources sit
 * outside that function because they carry state from one sample to the next, so a clip's samples
 * must be made in order. The book at the end ties clip names to generators.
 */
#include "content/sound_clips.h"

#include <cmath>
#include <initializer_list>

namespace game::clips {

namespace {

using platform::attack;
using platform::decay;
using platform::LowPass;
using platform::Noise;
using platform::renderSamples;
using platform::Tone;

std::vector<float> cannon(int rate) {
    Noise noise(11);
    LowPass body(900, rate), rumble(160, rate);
    Tone thump;
    return renderSamples(0.9f, rate, [&](float t) {
        // One noise value per sample feeds both filters, so the short blast and the longer rumble
        // come from the same burst.
        const float n = noise.next();
        const float blast = body(n) * decay(t, 0.09f) * 1.6f;
        const float tail = rumble(n) * decay(t, 0.35f) * 2.5f;
        // The pitch falls from 102 at the start toward 32 and is at about 37 by the end, 0.9 s in.
        const float boom = thump(70 * std::exp(-t * 3) + 32, rate) * decay(t, 0.22f);
        return blast + tail + boom * 0.9f;
    });
}

std::vector<float> chainShot(int rate) {
    Noise noise(23);
    LowPass body(1800, rate);
    Tone ring1, ring2, thump;
    return renderSamples(0.7f, rate, [&](float t) {
        const float n = body(noise.next());
        const float crack = n * decay(t, 0.07f) * 1.4f;
        // The chain rattling as it leaves: a clanking ring-modulated hiss.
        const float rattle = n * ring1(930, rate) * ring2(13, rate) * decay(t, 0.25f);
        const float boom = thump(90 * std::exp(-t * 4) + 45, rate) * decay(t, 0.15f);
        return crack + rattle * 0.8f + boom * 0.6f;
    });
}

std::vector<float> mineDrop(int rate) {
    Noise noise(37);
    LowPass wash(1200, rate);
    Tone plunk;
    return renderSamples(0.6f, rate, [&](float t) {
        const float p = plunk(210 * std::exp(-t * 5) + 80, rate) * decay(t, 0.12f);
        // The wash waits until 0.06 s, after the plunk has begun. Its envelopes take t - 0.06 so
        // that they start from zero at that moment.
        const float s = t > 0.06f ? wash(noise.next()) * decay(t - 0.06f, 0.16f) * attack(t - 0.06f, 0.01f) : 0;
        return p + s * 0.9f;
    });
}

std::vector<float> splash(int rate) {
    Noise noise(41);
    LowPass wash(2500, rate), lowWash(600, rate);
    Tone bubble;
    return renderSamples(0.8f, rate, [&](float t) {
        const float n = noise.next();
        const float hiss = (wash(n) - lowWash(n) * 0.5f) * attack(t, 0.012f) * decay(t, 0.22f);
        const float bubbles = bubble(420 + 160 * std::sin(t * 55), rate) * decay(t, 0.18f) * 0.25f;
        return hiss * 1.5f + bubbles;
    });
}

std::vector<float> hit(int rate) {
    Noise noise(53);
    LowPass crackLow(3000, rate), thudLow(250, rate);
    Tone thud;
    return renderSamples(0.45f, rate, [&](float t) {
        const float n = noise.next();
        // What the filter lets through is subtracted, which turns a low-pass into a high-pass and
        // keeps the sharp part above roughly 3000.
        const float crack = (n - crackLow(n)) * decay(t, 0.03f) * 1.2f;  // splintering wood
        const float body = thudLow(n) * decay(t, 0.1f) * 2.0f;
        const float knock = thud(140 * std::exp(-t * 6) + 60, rate) * decay(t, 0.09f);
        return crack + body + knock;
    });
}

std::vector<float> sink(int rate) {
    Noise noise(67);
    LowPass groan(300, rate);
    Tone creak, bubble;
    return renderSamples(2.2f, rate, [&](float t) {
        const float body = groan(noise.next()) * attack(t, 0.15f) * decay(t, 0.9f) * 2.5f;
        const float timber = creak(110 - 30 * t + 6 * std::sin(t * 9), rate) * decay(t, 0.7f) * 0.35f;
        // Bubbles: short upward chirps, each 0.18 s apart.
        const float cycle = std::fmod(t, 0.18f);
        // The pitch climbs from 300 to almost 696 within a chirp and then jumps back; decay(cycle,
        // 0.03f) has quietened the tone by then, so the jump is hardly heard.
        const float chirp = bubble(300 + 2200 * cycle, rate) * decay(cycle, 0.03f) * decay(t, 1.2f) * 0.3f;
        return body + timber + chirp;
    });
}

// Bright notes one after another, each a sine with a little octave shimmer.
std::vector<float> notes(std::initializer_list<float> hz, float spacing, float ring, float seconds, int rate) {
    const std::vector<float> f(hz);
    std::vector<Tone> tones(f.size() * 2);
    return renderSamples(seconds, rate, [&](float t) {
        float sum = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const float start = spacing * static_cast<float>(i);
            if (t < start) {
                // A waiting note's tones are still advanced and the results dropped, so their
                // phase runs from the start of the clip.
                tones[i * 2](f[i], rate);
                tones[i * 2 + 1](f[i] * 2, rate);
                continue;
            }
            const float lt = t - start;
            const float env = attack(lt, 0.004f) * decay(lt, ring);
            sum += (tones[i * 2](f[i], rate) + 0.3f * tones[i * 2 + 1](f[i] * 2, rate)) * env;
        }
        return sum;
    });
}

std::vector<float> click(int rate) {
    Tone tick;
    return renderSamples(0.06f, rate, [&](float t) { return tick(1900 - 9000 * t, rate) * decay(t, 0.012f); });
}

std::vector<float> coins(int rate) {
    // Two tones for each of the four clinks in the loop below; more clinks need a larger vector.
    std::vector<Tone> tones(8);
    return renderSamples(0.75f, rate, [&](float t) {
        float sum = 0;
        for (int i = 0; i < 4; ++i) {
            const float start = 0.07f * static_cast<float>(i);
            // The four pitches are 2400, 2660, 2920 and 2400 again; the partner at 1.52 times each
            // is no whole multiple, which gives a metallic clink.
            const float hz = 2400 + 260 * static_cast<float>(i % 3);
            const auto k = static_cast<std::size_t>(i) * 2;
            const float a = tones[k](hz, rate), b = tones[k + 1](hz * 1.52f, rate);
            if (t < start) continue;
            sum += (a + 0.6f * b) * attack(t - start, 0.002f) * decay(t - start, 0.12f);
        }
        return sum;
    });
}

std::vector<float> skillSelect(int rate) {
    Tone sweep, sparkle;
    return renderSamples(0.55f, rate, [&](float t) {
        // The pitch doubles every 0.3125 s: 520 at the start, about 1761 at 0.55 s.
        const float rise = sweep(520 * std::exp2(t * 3.2f), rate) * attack(t, 0.01f) * decay(t, 0.22f);
        const float top = t > 0.2f ? sparkle(1568, rate) * decay(t - 0.2f, 0.12f) * 0.5f : 0;
        return rise + top;
    });
}

}  // namespace

platform::ClipBook book() {
    return {
        {std::string(kCannon), cannon},
        {std::string(kChainShot), chainShot},
        {std::string(kMineDrop), mineDrop},
        {std::string(kSplash), splash},
        {std::string(kHit), hit},
        {std::string(kSink), sink},
        {std::string(kPickup),
         [](int rate) {
             // The third note starts at 0.14 s, which leaves 0.31 s of the clip for it to fade.
             return notes({1046.5f, 1318.5f, 1568.0f}, 0.07f, 0.09f, 0.45f, rate);
         }},
        {std::string(kClick), click},
        {std::string(kCoins), coins},
        {std::string(kSkillSelect), skillSelect},
        {std::string(kTutorialStep),
         [](int rate) {
             return notes({784.0f, 1046.5f}, 0.12f, 0.16f, 0.6f, rate);
         }},
    };
}

}  // namespace game::clips
