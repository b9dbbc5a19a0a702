#include "platform/physics/cell_grid.h"

#include <algorithm>
#include <cmath>

namespace platform {

CellGrid::CellGrid(float cellSize)
    : cellSize_(std::isfinite(cellSize) && cellSize > 0 ? cellSize : 8.0f), inverse_(1.0f / cellSize_) {}

void CellGrid::insert(std::uint32_t item, const Span& span) {
    for (std::int32_t x = span.lo.x; x <= span.hi.x; ++x)
        for (std::int32_t z = span.lo.z; z <= span.hi.z; ++z) staged_.push_back({{x, z}, item});
}

std::uint32_t CellGrid::bucketOf(Cell c) const {
    std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(c.x)} << 32) | static_cast<std::uint32_t>(c.z);
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(key >> (64 - bits_));
}

// Counting sort of the staged entries into buckets: linear, no per-build allocation
// once the vectors have grown to the working size.
void CellGrid::build() {
    bits_ = 6;
    while ((std::size_t{1} << bits_) < staged_.size()) ++bits_;  // about one entry per bucket
    const std::size_t buckets = std::size_t{1} << bits_;
    bucketStart_.assign(buckets + 1, 0);
    stagedBucket_.resize(staged_.size());
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        stagedBucket_[i] = bucketOf(staged_[i].cell);
        ++bucketStart_[stagedBucket_[i] + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    entries_.resize(staged_.size());
    for (std::size_t i = 0; i < staged_.size(); ++i) entries_[bucketStart_[stagedBucket_[i]]++] = staged_[i];
    // The scatter advanced every start to the next bucket's; shift them back.
    for (std::size_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

}  // namespace platform
