#include "platform/core/handle.h"

namespace platform {

HandleRegistry::Id HandleRegistry::add(void* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.target = target;
    if (++s.generation == 0) s.generation = 1;
    return {index, s.generation};
}

void HandleRegistry::remove(Id id) {
    if (lookup(id) == nullptr) return;
    Slot& s = slots_[id.index];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

}  // namespace platform
