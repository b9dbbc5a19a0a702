#pragma once
// The behaviours one phase of the loop (fixed step or frame) calls, in
// creation order. Walked thousands of times a second, so an entry is a bare
// pointer: a behaviour knows its own slot and clears it when torn down, which
// keeps the list free of anything about to be freed without a handle check.
#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"

namespace platform {

class PhaseList {
public:
    enum Phase : int { FixedStep = 0, Frame = 1 };
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

    explicit PhaseList(Phase phase) : phase_(phase) {}

    void add(Behaviour& b) {
        b.phaseSlot_[phase_] = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(&b);
    }
    void remove(Behaviour& b) {
        std::uint32_t& slot = b.phaseSlot_[phase_];
        if (slot != kNoSlot) entries_[slot] = nullptr;
        slot = kNoSlot;
    }

    // Calls each started, active behaviour in order, and in the same pass
    // closes the gaps and drops the ones found idle. Behaviours added by the
    // calls were appended; they stay, for the next pass.
    template <class Call, class Idle>
    void run(Call call, Idle idle) {
        // Each behaviour is its own allocation: fetch ahead or wait on memory at every entry.
        constexpr std::size_t kAhead = 8;
        const std::size_t n = entries_.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(entries_[i + kAhead]);
            Behaviour* b = entries_[i];
            if (!b) continue;
            if (b->started_ && !b->destroyQueued_ && b->isActiveAndEnabled()) {
                call(*b);
                if (!entries_[i]) continue;  // torn down by its own call
                if (idle(*b)) {
                    b->phaseSlot_[phase_] = kNoSlot;
                    entries_[i] = nullptr;
                    continue;
                }
            }
            if (kept != i) {  // close the gap; an entry already in place is left untouched
                entries_[i] = nullptr;
                entries_[kept] = b;
                b->phaseSlot_[phase_] = static_cast<std::uint32_t>(kept);
            }
            ++kept;
        }
        for (std::size_t i = n; i < entries_.size(); ++i)
            if (Behaviour* b = entries_[i]) {
                entries_[kept] = b;
                b->phaseSlot_[phase_] = static_cast<std::uint32_t>(kept++);
            }
        entries_.resize(kept);
    }

    std::size_t size() const { return entries_.size(); }

private:
    Phase phase_;
    std::vector<Behaviour*> entries_;  // null: a gap left by a torn-down behaviour
};

}  // namespace platform
