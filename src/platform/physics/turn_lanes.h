#pragma once
// One turn applied to many offsets, each then placed from one point: the
// very products and sums of at + turn.rotate(offset), worked four floats at
// a time where the machine has the lanes for it. Each lane rounds as the
// one-number operation does, in the same order, so a finite answer keeps
// Quat::rotate's bits, signed zeros included; a posing that meets a number
// that is not finite is thrown away by its caller whatever it holds.
#include "platform/core/math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

class TurnLanes {
public:
    TurnLanes(const Quat& turn, Vec3 from);
    // from + turn.rotate(offset), written into out; the offset as four
    // floats, read in one go, the fourth no part of it.
    void place(const float (&offset)[4], Vec3& out) const;

private:
#if defined(__SSE2__)
    __m128 yzx_, zxy_, w_, from_;
#else
    Quat turn_;
    Vec3 from_;
#endif
};

#if defined(__SSE2__)

// The lanes (y, z, x) and (z, x, y) of a cross product's operands: cross(a, b)
// is a.yzx * b.zxy - a.zxy * b.yzx, lane by lane as math.h writes it.
inline TurnLanes::TurnLanes(const Quat& turn, Vec3 from)
    : yzx_(_mm_setr_ps(turn.y, turn.z, turn.x, 0)),
      zxy_(_mm_setr_ps(turn.z, turn.x, turn.y, 0)),
      w_(_mm_set1_ps(turn.w)),
      from_(_mm_setr_ps(from.x, from.y, from.z, 0)) {}

inline void TurnLanes::place(const float (&offset)[4], Vec3& out) const {
    const __m128 v = _mm_loadu_ps(offset);
    const __m128 vYzx = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 vZxy = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2));
    // t = cross(q, v) * 2
    const __m128 t = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(yzx_, vZxy), _mm_mul_ps(zxy_, vYzx)), _mm_set1_ps(2.0f));
    const __m128 tYzx = _mm_shuffle_ps(t, t, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 tZxy = _mm_shuffle_ps(t, t, _MM_SHUFFLE(3, 1, 0, 2));
    // v + t * w + cross(q, t), then from + that
    const __m128 turned =
        _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(t, w_)), _mm_sub_ps(_mm_mul_ps(yzx_, tZxy), _mm_mul_ps(zxy_, tYzx)));
    const __m128 placed = _mm_add_ps(from_, turned);
    _mm_storel_pi(reinterpret_cast<__m64*>(&out.x), placed);
    _mm_store_ss(&out.z, _mm_movehl_ps(placed, placed));
}

#else

inline TurnLanes::TurnLanes(const Quat& turn, Vec3 from) : turn_(turn), from_(from) {}

inline void TurnLanes::place(const float (&offset)[4], Vec3& out) const {
    out = from_ + turn_.rotate({offset[0], offset[1], offset[2]});
}

#endif

}  // namespace platform
