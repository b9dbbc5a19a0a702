#include "platform/physics/trigger_sweep.h"

#include <cmath>

namespace platform {

void TriggerSweep::begin(std::size_t items) {
    if (at_.size() < items) at_.resize(items, kUnlisted);
    if (++pass_ == 0) {  // wrapped: forget the old marks
        for (Entry& e : entries_) e.pass = 0;
        pass_ = 1;
    }
    widest_ = 0;
    tallest_ = 0;
}

void TriggerSweep::relist() {
    for (std::size_t i = 0; i < entries_.size(); ++i) at_[entries_[i].item] = static_cast<std::uint32_t>(i);
}

void TriggerSweep::finish() {
    if (height_ > 0) refresh<true>();
    else refresh<false>();
    // Insertion sort: one order, by band, low edge and then item.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (!before(entries_[i], entries_[i - 1])) continue;
        const Entry e = entries_[i];
        std::size_t j = i;
        for (; j > 0 && before(e, entries_[j - 1]); --j) {
            entries_[j] = entries_[j - 1];
            at_[entries_[j].item] = static_cast<std::uint32_t>(j);
        }
        entries_[j] = e;
        at_[e.item] = static_cast<std::uint32_t>(j);
    }
    if (chooseBandHeight()) {  // every band moved: sorted afresh
        for (Entry& e : entries_) e.band = bandOf(e.shadow.loZ);
        std::sort(entries_.begin(), entries_.end(), before);
        relist();
    }
    findBands();
}

// Those not placed this pass leave; the others, their new shadows already
// in place, take the bands those fall in.
template <bool Banded>
void TriggerSweep::refresh() {
    const std::size_t n = entries_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.pass != pass_) {
            at_[e.item] = kUnlisted;
            continue;
        }
        if (Banded) e.band = bandOf(e.shadow.loZ);
        if (kept != i) {
            entries_[kept] = e;
            at_[e.item] = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    entries_.resize(kept);
}

// Bands of about kPerBand triggers, no lower than the tallest shadow; fewer
// than two bands' worth sweep as one. The height stays while it is within a
// factor of two of what the crowd asks for, so that the bands stay put; the
// crowd's extent is then read off the bands it fills. True when it changed.
bool TriggerSweep::chooseBandHeight() {
    constexpr std::size_t kPerBand = 256;
    const std::size_t n = entries_.size();
    float height = 0;
    if (n >= 2 * kPerBand) {
        const auto perBand = static_cast<float>(n / kPerBand);
        if (height_ > 0) {
            const std::int32_t low = entries_.front().band, high = entries_.back().band;
            if (std::max(-low, high) < kFarthestBand) {
                const float wanted = std::max(static_cast<float>(high - low + 1) * height_ / perBand, tallest_);
                const bool keep = height_ >= tallest_ && height_ >= wanted / 2 && height_ <= wanted * 2;
                height = keep ? height_ : heightFor(wanted);
            }
        } else {
            float lowest = entries_.front().shadow.loZ, highest = lowest;
            for (const Entry& e : entries_)
                lowest = std::min(lowest, e.shadow.loZ), highest = std::max(highest, e.shadow.loZ);
            if (std::isfinite(highest - lowest)) height = heightFor(std::max((highest - lowest) / perBand, tallest_));
            if (height > 0 && std::max(-lowest, highest) >= static_cast<float>(kFarthestBand) * height) height = 0;
        }
    }
    if (height == height_) return false;
    height_ = height;
    perHeight_ = height > 0 ? 1 / height : 0;
    return true;
}

// The power of two at or below wanted, but no lower than the tallest shadow.
float TriggerSweep::heightFor(float wanted) const {
    if (!(wanted > 0) || !std::isfinite(wanted)) return 0;
    int below = 0, above = 0;
    std::frexp(wanted, &below);
    std::frexp(tallest_, &above);
    return std::max(std::ldexp(1.0f, below - 1), tallest_ > 0 ? std::ldexp(1.0f, above) : 0.0f);
}

// Where each band starts, and its floor, from the bands the entries fell in:
// a few bands, each found by halving rather than by a look at every entry.
void TriggerSweep::findBands() {
    const std::size_t n = entries_.size();
    bandStart_.assign(1, 0);
    bandFloor_.clear();
    if (height_ == 0 || n == 0) {
        bandStart_.push_back(n);
        bandFloor_.push_back(0);
        return;
    }
    for (auto at = entries_.begin(); at != entries_.end();) {
        const std::int32_t band = at->band;
        bandFloor_.push_back(static_cast<float>(band) * height_);
        at = std::partition_point(at, entries_.end(), [band](const Entry& e) { return e.band == band; });
        bandStart_.push_back(static_cast<std::size_t>(at - entries_.begin()));
    }
}

}  // namespace platform
