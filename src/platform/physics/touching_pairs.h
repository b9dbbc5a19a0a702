#pragma once
// Remembers which pairs overlapped at the last pass, so a pass can tell its
// new overlaps from lasting ones without sorting every pair it finds. An
// open-addressed table of pair keys, each stamped with the last pass that saw
// it; stale keys are dropped whenever the table is rebuilt.
#include <cstdint>
#include <vector>

namespace platform {

class TouchingPairs {
public:
    void beginPass();
    // Marks the pair (a, b) as overlapping in this pass; true when it did not
    // overlap in the previous one. Keys are registration numbers, never 0.
    bool touch(std::uint64_t a, std::uint64_t b);

private:
    struct Slot {
        std::uint64_t a = 0, b = 0;  // a == 0: empty
        std::uint32_t pass = 0;
    };
    std::size_t find(std::uint64_t a, std::uint64_t b) const;
    void rebuild();

    std::vector<Slot> slots_;
    std::vector<Slot> kept_;
    std::size_t used_ = 0;
    std::uint32_t pass_ = 1;
};

}  // namespace platform
