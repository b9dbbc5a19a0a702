#include "platform/physics/trigger_sweep.h"

namespace platform {

void TriggerSweep::begin() {
    if (++pass_ == 0) {  // wrapped: forget the old marks
        std::fill(placed_.begin(), placed_.end(), 0);
        pass_ = 1;
    }
    joining_.clear();
    widest_ = 0;
}

void TriggerSweep::grow(std::uint32_t item) {
    shadows_.resize(item + 1);
    placed_.resize(item + 1, 0);
    listed_.resize(item + 1, 0);
}

void TriggerSweep::finish() {
    // Those not placed this pass leave; newcomers join at the end.
    std::size_t kept = 0;
    for (std::uint32_t item : order_) {
        if (placed_[item] == pass_) order_[kept++] = item;
        else listed_[item] = 0;
    }
    order_.resize(kept);
    order_.insert(order_.end(), joining_.begin(), joining_.end());
    // Insertion sort by low edge, then by item so that the order is one order.
    auto before = [this](std::uint32_t a, std::uint32_t b) {
        const float x = shadows_[a].loX, y = shadows_[b].loX;
        return x < y || (x == y && a < b);
    };
    for (std::size_t i = 1; i < order_.size(); ++i) {
        const std::uint32_t item = order_[i];
        std::size_t j = i;
        for (; j > 0 && before(item, order_[j - 1]); --j) order_[j] = order_[j - 1];
        order_[j] = item;
    }
    sorted_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) sorted_[i] = shadows_[order_[i]];
}

}  // namespace platform
