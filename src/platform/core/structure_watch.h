#pragma once
// One count of changes to the structure of watched objects and behaviours:
// an object's layer, parents or destruction, a behaviour's being enabled or
// its destruction, a collider's trigger flag. Whoever keeps facts worked out
// from such a structure marks what it read as watched, notes the count, and
// knows it all still holds while the count stays: it need not read the
// objects again to learn that nothing changed. Marks are never taken back,
// so something watched once and no longer of interest only costs a look
// more when it changes.
#include <cstdint>

namespace platform {

class StructureWatch {
public:
    static std::uint64_t changes() { return changes_; }
    static void note() { ++changes_; }

private:
    // Objects live on the frame thread.
    static inline std::uint64_t changes_ = 0;
};

}  // namespace platform
