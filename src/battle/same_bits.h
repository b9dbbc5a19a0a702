#pragma once
// Exact equality of vectors and rotations, to the bit: unlike ==, it tells
// 0 from -0, and a NaN equals itself. A value worked out from inputs that
// compare so is the value worked out before.
#include <bit>
#include <cstdint>

#include "platform/core/math.h"

namespace game {

inline bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

inline bool sameBits(platform::Vec2 a, platform::Vec2 b) {
    static_assert(sizeof(platform::Vec2) == 8);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool sameBits(platform::Vec3 a, platform::Vec3 b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// Compared as two 64-bit halves rather than float by float: every ship asks
// this of its rotation every frame.
inline bool sameBits(const platform::Quat& a, const platform::Quat& b) {
    static_assert(sizeof(platform::Quat) == 16);
    struct Halves {
        std::uint64_t lo, hi;
    };
    const auto x = std::bit_cast<Halves>(a), y = std::bit_cast<Halves>(b);
    return ((x.lo ^ y.lo) | (x.hi ^ y.hi)) == 0;
}

}  // namespace game
