#include "platform/physics/trigger_sweep.h"

#include <cmath>

namespace platform {

void TriggerSweep::begin() {
    if (++pass_ == 0) {  // wrapped: forget the old marks
        std::fill(placed_.begin(), placed_.end(), 0);
        pass_ = 1;
    }
    joining_.clear();
    widest_ = 0;
    tallest_ = 0;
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
    cutIntoBands();
}

// Bands of about kPerBand triggers, no lower than the tallest shadow; each
// keeps the order along x. Fewer than two bands' worth sweep as one.
void TriggerSweep::cutIntoBands() {
    constexpr std::size_t kPerBand = 256;
    const std::size_t n = sorted_.size();
    bandStart_.assign({0, n});
    bandFloor_.assign({0});
    if (n < 2 * kPerBand) return;
    float lowest = sorted_[0].loZ, highest = lowest;
    for (const Shadow& s : sorted_) lowest = std::min(lowest, s.loZ), highest = std::max(highest, s.loZ);
    const float height = std::max((highest - lowest) / static_cast<float>(n / kPerBand), tallest_);
    if (!(height > 0) || !std::isfinite(highest - lowest)) return;
    const auto bands = std::min(n / kPerBand, static_cast<std::size_t>((highest - lowest) / height) + 1);
    if (bands < 2) return;
    bandFloor_.resize(bands);
    for (std::size_t k = 0; k < bands; ++k) bandFloor_[k] = lowest + static_cast<float>(k) * height;
    // A shadow's band is the last whose floor its low edge reaches, by the
    // floors themselves, so that rounding in the division decides nothing.
    bandOf_.resize(n);
    bandStart_.assign(bands + 1, 0);
    const float perHeight = 1 / height;
    const auto last = static_cast<std::int32_t>(bands - 1);
    for (std::size_t i = 0; i < n; ++i) {
        const float z = sorted_[i].loZ;
        std::int32_t k = std::min(last, static_cast<std::int32_t>((z - lowest) * perHeight));
        while (k < last && z >= bandFloor_[static_cast<std::size_t>(k + 1)]) ++k;
        while (k > 0 && z < bandFloor_[static_cast<std::size_t>(k)]) --k;
        bandOf_[i] = static_cast<std::uint32_t>(k);
        ++bandStart_[static_cast<std::size_t>(k) + 1];
    }
    for (std::size_t k = 0; k < bands; ++k) bandStart_[k + 1] += bandStart_[k];
    banded_.resize(n);
    bandedItems_.resize(n);
    bandFill_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {  // in order along x, so each band keeps it
        const std::size_t at = bandFill_[bandOf_[i]]++;
        banded_[at] = sorted_[i];
        bandedItems_[at] = order_[i];
    }
}

}  // namespace platform
