#pragma once
// One seedable generator for the whole game, with our own mapping to ranges so
// that a seed gives the same sequence on every machine and standard library.
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform float in [a, b], both ends possible; also fine when a > b.
    float range(float a, float b);
    // Uniform integer in [a, b); returns a when the range is empty.
    int rangeInt(int a, int b);
    // Uniform float in [0, 1], both ends possible.
    float value();

    std::uint64_t nextBits();

    // Where the sequence stands, for comparing two runs to the bit.
    std::uint64_t stateWord(int i) const { return state_[i & 1]; }

private:
    std::uint64_t seed_ = 1;
    std::uint64_t state_[2] = {0, 0};
};

}  // namespace platform
