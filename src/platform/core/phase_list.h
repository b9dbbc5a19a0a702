#pragma once
// The behaviours one phase of the loop (fixed step or frame) calls, in
// creation order. Walked thousands of times a second, so an entry is a bare
// pointer: a behaviour knows its own slot and clears it when torn down, which
// keeps the list free of anything about to be freed without a handle check.
// Beside the entries, one bit per slot says whether it is to be called (set
// and awake): the walk goes from set bit to set bit, so the many sleepers of
// a crowd cost a few instructions per 64 of them rather than a look each.
#include <bit>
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
        const auto slot = static_cast<std::uint32_t>(entries_.size());
        b.phaseSlot_[phase_] = slot;
        entries_.push_back(&b);
        if (slot / 64 >= awake_.size()) awake_.push_back(0);
        awake_[slot / 64] |= bitOf(slot);
    }
    void remove(Behaviour& b) {
        std::uint32_t& slot = b.phaseSlot_[phase_];
        if (slot != kNoSlot) drop(slot);
        slot = kNoSlot;
    }
    // An asleep behaviour keeps its place but is passed over without being
    // looked at, until it is woken; then it is called again from its place,
    // this very pass if the walk has not reached it yet. A behaviour not in
    // the list is left as it is.
    void setAsleep(const Behaviour& b, bool asleep) {
        const std::uint32_t slot = b.phaseSlot_[phase_];
        if (slot == kNoSlot || slot >= entries_.size() || !entries_[slot]) return;
        std::uint64_t& word = awake_[slot / 64];
        word = asleep ? word & ~bitOf(slot) : word | bitOf(slot);
    }
    bool asleep(const Behaviour& b) const {
        const std::uint32_t slot = b.phaseSlot_[phase_];
        return slot != kNoSlot && slot < entries_.size() && entries_[slot] && !(awake_[slot / 64] & bitOf(slot));
    }

    // Calls each started, active, awake behaviour in order, and drops the
    // ones found idle. Behaviours added by the calls were appended; they
    // stay, for the next pass. The bits are read afresh after every call, so
    // one woken or put to sleep by a call ahead of the walk is seen.
    template <class Call, class Idle>
    void run(Call call, Idle idle) {
        if (gaps_ > 0 && gaps_ >= entries_.size() / 4) closeGaps();
        const std::size_t n = entries_.size();
        const std::size_t words = (n + 63) / 64;
        for (std::size_t w = 0; w < words; ++w) {
            // Slots past the last of this pass's are left for the next.
            const std::uint64_t inPass = w + 1 < words || n % 64 == 0 ? ~std::uint64_t{0} : bitOf(n) - 1;
            std::uint64_t passed = 0;  // this word's slots the walk has reached
            for (;;) {
                const std::uint64_t due = awake_[w] & inPass & ~passed;
                if (!due) break;
                passed |= due ^ (due - 1);  // the lowest due slot and all below it
                const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(due));
                // Each behaviour is its own allocation: fetch the next one while this one runs.
                if (const std::uint64_t later = due & (due - 1))
                    __builtin_prefetch(entries_[w * 64 + static_cast<std::size_t>(std::countr_zero(later))]);
                Behaviour* b = entries_[i];
                if (!b->started_ || b->destroyQueued_ || !b->isActiveAndEnabled()) continue;
                call(*b);
                if (!entries_[i]) continue;  // torn down by its own call
                if (idle(*b)) {
                    b->phaseSlot_[phase_] = kNoSlot;
                    drop(static_cast<std::uint32_t>(i));
                }
            }
        }
    }

    std::size_t size() const { return entries_.size() - gaps_; }

private:
    static std::uint64_t bitOf(std::size_t slot) { return std::uint64_t{1} << (slot % 64); }
    void drop(std::uint32_t slot) {
        entries_[slot] = nullptr;
        awake_[slot / 64] &= ~bitOf(slot);
        ++gaps_;
    }
    // Moves every entry down over the gaps before it, in order, each with
    // its sleep. Done between passes once a quarter of the slots are gaps,
    // so a list where something is torn down every pass is not rewritten
    // every pass.
    void closeGaps() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Behaviour* b = entries_[i];
            if (!b) continue;
            const bool isAwake = (awake_[i / 64] & bitOf(i)) != 0;
            awake_[i / 64] &= ~bitOf(i);
            entries_[kept] = b;
            if (isAwake) awake_[kept / 64] |= bitOf(kept);
            b->phaseSlot_[phase_] = static_cast<std::uint32_t>(kept++);
        }
        entries_.resize(kept);
        awake_.resize((kept + 63) / 64);
        gaps_ = 0;
    }

    Phase phase_;
    std::vector<Behaviour*> entries_;   // null: a gap left by one torn down or dropped
    std::vector<std::uint64_t> awake_;  // by slot: an entry there, and awake
    std::size_t gaps_ = 0;
};

}  // namespace platform
