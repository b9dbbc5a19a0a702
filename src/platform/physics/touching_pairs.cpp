#include "platform/physics/touching_pairs.h"

namespace platform {

void TouchingPairs::beginPass() {
    if (++pass_ == 0) {  // after four billion passes: forget everything rather than misread old stamps
        slots_.assign(slots_.size(), Slot{});
        used_ = 0;
        pass_ = 2;
    }
}

std::size_t TouchingPairs::find(std::uint64_t a, std::uint64_t b) const {
    const std::size_t mask = slots_.size() - 1;
    std::uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 29;
    for (std::size_t i = h & mask;; i = (i + 1) & mask)
        if (slots_[i].a == 0 || (slots_[i].a == a && slots_[i].b == b)) return i;
}

// Keeps only the pairs seen in this pass or the last, in a table at most a quarter full.
void TouchingPairs::rebuild() {
    kept_.clear();
    for (const Slot& s : slots_)
        if (s.a != 0 && s.pass + 1 >= pass_) kept_.push_back(s);
    std::size_t size = 64;
    while (size < kept_.size() * 4) size *= 2;
    slots_.assign(size, Slot{});
    for (const Slot& s : kept_) slots_[find(s.a, s.b)] = s;
    used_ = kept_.size();
}

bool TouchingPairs::touch(std::uint64_t a, std::uint64_t b) {
    if ((used_ + 1) * 2 > slots_.size()) rebuild();
    Slot& s = slots_[find(a, b)];
    if (s.a == 0) {
        s = {a, b, pass_};
        ++used_;
        return true;
    }
    const bool lasting = s.pass + 1 >= pass_;
    s.pass = pass_;
    return !lasting;
}

}  // namespace platform
