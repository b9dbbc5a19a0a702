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
        entries_.push_back(entryOf(&b, false));
    }
    void remove(Behaviour& b) {
        std::uint32_t& slot = b.phaseSlot_[phase_];
        if (slot != kNoSlot) entries_[slot] = 0;
        slot = kNoSlot;
    }
    // An asleep behaviour keeps its place but is passed over without being
    // looked at, until it is woken; then it is called again from its place,
    // this very pass if the walk has not reached it yet. A behaviour not in
    // the list is left as it is.
    void setAsleep(const Behaviour& b, bool asleep) {
        const std::uint32_t slot = b.phaseSlot_[phase_];
        if (slot == kNoSlot || slot >= entries_.size() || !entries_[slot]) return;
        entries_[slot] = asleep ? entries_[slot] | kAsleep : entries_[slot] & ~kAsleep;
    }
    bool asleep(const Behaviour& b) const {
        const std::uint32_t slot = b.phaseSlot_[phase_];
        return slot != kNoSlot && slot < entries_.size() && (entries_[slot] & kAsleep);
    }

    // Calls each started, active, awake behaviour in order, and in the same
    // pass closes the gaps and drops the ones found idle. Behaviours added by
    // the calls were appended; they stay, for the next pass.
    template <class Call, class Idle>
    void run(Call call, Idle idle) {
        // Each behaviour is its own allocation: fetch ahead or wait on memory at every entry.
        constexpr std::size_t kAhead = 8;
        const std::size_t n = entries_.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Most entries are sleepers: with no gap behind them to close,
            // a run of them is passed over in the tightest loop there is.
            if (kept == i) {
                while (i < n && (entries_[i] & kAsleep)) ++i;
                kept = i;
                if (i == n) break;
            }
            // Not a sleeper's: thousands of them would crowd out what is needed.
            if (i + kAhead < n && !(entries_[i + kAhead] & kAsleep))
                __builtin_prefetch(behaviourOf(entries_[i + kAhead]));
            const std::uintptr_t e = entries_[i];
            if (!(e & kAsleep)) {
                if (!e) continue;
                Behaviour* b = reinterpret_cast<Behaviour*>(e);
                if (b->started_ && !b->destroyQueued_ && b->isActiveAndEnabled()) {
                    call(*b);
                    if (!entries_[i]) continue;  // torn down by its own call
                    if (idle(*b)) {
                        b->phaseSlot_[phase_] = kNoSlot;
                        entries_[i] = 0;
                        continue;
                    }
                }
            }
            if (kept != i) [[unlikely]] {  // close the gap; an entry already in place is left untouched
                const std::uintptr_t moving = entries_[i];  // its call may have put it to sleep
                entries_[i] = 0;
                entries_[kept] = moving;
                behaviourOf(moving)->phaseSlot_[phase_] = static_cast<std::uint32_t>(kept);
            }
            ++kept;
        }
        for (std::size_t i = n; i < entries_.size(); ++i)
            if (const std::uintptr_t e = entries_[i]) {
                entries_[kept] = e;
                behaviourOf(e)->phaseSlot_[phase_] = static_cast<std::uint32_t>(kept++);
            }
        entries_.resize(kept);
    }

    std::size_t size() const { return entries_.size(); }

private:
    // An entry is the behaviour's address with its lowest bit set while it
    // sleeps (behaviours are aligned far wider); 0 is a gap left by one torn down.
    static constexpr std::uintptr_t kAsleep = 1;
    static_assert(alignof(Behaviour) > 1);
    static std::uintptr_t entryOf(Behaviour* b, bool asleep) {
        return reinterpret_cast<std::uintptr_t>(b) | (asleep ? kAsleep : 0);
    }
    static Behaviour* behaviourOf(std::uintptr_t e) { return reinterpret_cast<Behaviour*>(e & ~kAsleep); }

    Phase phase_;
    std::vector<std::uintptr_t> entries_;
};

}  // namespace platform
