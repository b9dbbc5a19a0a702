/*
 * Turns one 64-bit seed into a repeatable sequence. Floats and integers draw from the same state,
 * one step each, so an extra draw anywhere shifts all later results; an empty integer range draws
 * nothing.
 */
#include "platform/core/random.h"

namespace platform {
namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// splitMix is one-to-one and x differs between the two calls, so the words are never both zero, a
// state nextBits could not leave.
void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    state_[0] = splitMix(x);
    state_[1] = splitMix(x);
}

// xorshift128+: fast, small state, identical everywhere.
std::uint64_t Random::nextBits() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

float Random::value() {
    // 24 bits over (2^24 - 1) so that both 0 and 1 can come out exactly.
    constexpr std::uint32_t kMax = (1u << 24) - 1u;
    const auto bits = static_cast<std::uint32_t>(nextBits() >> 40);
    return static_cast<float>(static_cast<double>(bits) / kMax);
}

float Random::range(float a, float b) { return static_cast<float>(a + (static_cast<double>(b) - a) * value()); }

int Random::rangeInt(int a, int b) {
    if (b <= a) return a;
    // Widened first, as b - a can overflow an int: the full int range spans 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(nextBits() % span));
}

}  // namespace platform
