#pragma once
// Arc tangent, sine and cosine from plain float arithmetic: the same bits on
// every machine, whatever its maths library, and several times quicker than
// the general library versions. Moving objects turn with these every frame;
// a run replayed from its seed on a phone or in a browser must turn them
// alike. Accurate to a few units in the last place over the angles of headings.
#include <cmath>

namespace platform {

// The angle of (x, y) from the x axis, in radians in [-pi, pi], as
// std::atan2(y, x) gives it; (0, 0) gives 0.
inline float steadyAtan2(float y, float x);

// Sine and cosine of an angle in radians. Angles beyond about +-10^5 rad
// (far more than any heading) are handed to the library.
inline void steadySinCos(float radians, float& sine, float& cosine);

// ---- definitions, inline: movers call these every frame ---------------------
namespace steady_detail {

constexpr float kHalfPi = 1.57079632679489662f;
constexpr float kQuarterPi = 0.785398163397448310f;
constexpr float kPiF = 3.14159265358979324f;
constexpr float kTanEighthPi = 0.414213562373095049f;

// atan(t) for |t| <= tan(pi/8) by its series: the first term left out is
// below 2e-8 of the result there. Summed in pairs of terms (Estrin's
// scheme) rather than one after another: the same terms, but a chain half as
// long, and every turning object waits on this chain every frame.
inline float atanSmall(float t) {
    const float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    const float p01 = -1.0f / 3 + t2 * (1.0f / 5);
    const float p23 = -1.0f / 7 + t2 * (1.0f / 9);
    const float p45 = -1.0f / 11 + t2 * (1.0f / 13);
    const float p6 = -1.0f / 15;
    const float p = (p01 + t4 * p23) + t8 * (p45 + t4 * p6);
    return t + t * t2 * p;
}

// sin and cos on [-pi/4, pi/4] by their series, summed in pairs as above.
inline float sinSmall(float r) {
    const float r2 = r * r, r4 = r2 * r2;
    const float p01 = -1.0f / 6 + r2 * (1.0f / 120);
    const float p23 = -1.0f / 5040 + r2 * (1.0f / 362880);
    const float p4 = -1.0f / 39916800;
    const float p = p01 + r4 * (p23 + r4 * p4);
    return r + r * r2 * p;
}
inline float cosSmall(float r) {
    const float r2 = r * r, r4 = r2 * r2;
    const float p01 = -0.5f + r2 * (1.0f / 24);
    const float p23 = -1.0f / 720 + r2 * (1.0f / 40320);
    const float p45 = -1.0f / 3628800 + r2 * (1.0f / 479001600);
    const float p = p01 + r4 * (p23 + r4 * p45);
    return 1 + r2 * p;
}

}  // namespace steady_detail

inline float steadyAtan2(float y, float x) {
    using namespace steady_detail;
    if (!std::isfinite(x) || !std::isfinite(y)) return std::atan2(y, x);  // the library's edge rules
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0 && ay == 0) return std::signbit(x) ? std::copysign(kPiF, y) : std::copysign(0.0f, y);
    // The angle of the steeper side's ratio, in [0, pi/4], then unfolded.
    // Past pi/8 it is pi/4 plus the angle of (a - 1) / (a + 1) for the ratio
    // a = lo / hi, worked out as (lo - hi) / (lo + hi): one division, not two.
    const bool steep = ay > ax;
    float lo = steep ? ax : ay, hi = steep ? ay : ax;
    if (hi > 1e37f) lo *= 0x1p-64f, hi *= 0x1p-64f;  // exact, and keeps lo + hi finite
    float angle = lo > kTanEighthPi * hi ? kQuarterPi + atanSmall((lo - hi) / (lo + hi)) : atanSmall(lo / hi);
    if (steep) angle = kHalfPi - angle;
    if (x < 0) angle = kPiF - angle;
    return std::copysign(angle, y);
}

inline void steadySinCos(float radians, float& sine, float& cosine) {
    using namespace steady_detail;
    if (!(std::fabs(radians) < 1e5f)) {
        sine = std::sin(radians);
        cosine = std::cos(radians);
        return;
    }
    // Quadrant, then the remainder in three parts of pi/2 so it stays exact.
    // Rounded by hand: the library's rounding is a call without SSE4.1.
    const float scaled = radians * (2 / kPiF);
    const float k = static_cast<float>(static_cast<int>(scaled + (scaled >= 0 ? 0.5f : -0.5f)));
    constexpr float kPart1 = 1.5703125f, kPart2 = 4.83751297e-4f, kPart3 = 7.54978995e-8f;
    const float r = ((radians - k * kPart1) - k * kPart2) - k * kPart3;
    const float s = sinSmall(r), c = cosSmall(r);
    switch (static_cast<int>(k) & 3) {
        case 0:
            sine = s, cosine = c;
            break;
        case 1:
            sine = c, cosine = -s;
            break;
        case 2:
            sine = -s, cosine = -c;
            break;
        default:
            sine = -c, cosine = s;
            break;
    }
}

}  // namespace platform
