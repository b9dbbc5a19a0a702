#pragma once
// A 64-bit digest of exact bits, for telling whether two runs reached the
// same state: floats go in as their bit patterns, so 0 and -0 differ, and a
// value one bit off changes the digest. Not for security; fast and well mixed.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

class Engine;
class SceneObject;

class StateDigest {
public:
    void add(std::uint64_t v) {
        // One round of a 64-bit finaliser per word: every input bit reaches every output bit.
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdull;
        v ^= v >> 33;
        value_ = std::rotl(value_ ^ v, 29) * 0x9e3779b97f4a7c15ull;
    }
    void add(std::int64_t v) { add(static_cast<std::uint64_t>(v)); }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 2)); }
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(Vec2 v) { add(v.x), add(v.y); }
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(const Quat& q) { add(q.x), add(q.y), add(q.z), add(q.w); }
    void add(std::string_view text);
    // Without it a literal would go in as a bool.
    void add(const char* text) { add(std::string_view(text)); }

    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0x6a09e667f3bcc908ull;
};

// What the engine itself holds of a run: time, frame count, the random
// generator, pending calls and routines, and every object of the kept and the
// loaded scene in list order with its name, tag, layer, activation, local
// transform and behaviours' enabled flags. `perObject` adds what the caller
// knows of the object's behaviours.
void digestEngine(StateDigest& d, Engine& engine,
                  const std::function<void(StateDigest&, const SceneObject&)>& perObject);

// 16 lowercase hex digits.
std::string hexDigest(std::uint64_t value);

}  // namespace platform
