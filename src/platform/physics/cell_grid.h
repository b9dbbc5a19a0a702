#pragma once
// A uniform grid of square cells on the water plane (x, z). Only occupied
// cells are stored, hashed into buckets, so the plane needs no bounds and
// empty stretches cost nothing. Items are listed in every cell their square covers.
// The grid is refilled in place: its storage is kept from one build to the next.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class CellGrid {
public:
    struct Cell {
        std::int32_t x = 0, z = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Span {  // inclusive range of cells
        Cell lo, hi;
        bool operator==(const Span&) const = default;
        std::int64_t cellCount() const { return (std::int64_t{hi.x} - lo.x + 1) * (std::int64_t{hi.z} - lo.z + 1); }
    };
    // Cells further than this from the origin are not stored; far-off items go elsewhere.
    static constexpr std::int32_t kReach = 1 << 20;

    explicit CellGrid(float cellSize);
    float cellSize() const { return cellSize_; }

    // The cells under the x-z rectangle around center reaching reachX and
    // reachZ each way; false when it is not finite or leaves the grid's reach.
    // Inline, like cellAt: every body and query asks at every pass, and a
    // call made the span travel through memory.
    bool span(Vec3 center, float reachX, float reachZ, Span& out) const {
        if (!(reachX >= 0) || !(reachZ >= 0)) return false;
        return coordinate(center.x - reachX, out.lo.x) && coordinate(center.z - reachZ, out.lo.z) &&
               coordinate(center.x + reachX, out.hi.x) && coordinate(center.z + reachZ, out.hi.z);
    }
    bool span(Vec3 center, float radius, Span& out) const { return span(center, radius, radius, out); }
    // The cell holding the point (x, z); false outside the reach.
    bool cellAt(float x, float z, Cell& out) const { return coordinate(x, out.x) && coordinate(z, out.z); }

    void clear() { staged_.clear(); }
    // Lists the item in every cell of span.
    void insert(std::uint32_t item, const Span& span);
    void build();

    // fn(item) for every item listed in the cell.
    template <class F>
    void forEachInCell(Cell cell, F&& fn) const {
        if (entries_.empty()) return;
        const std::uint32_t bucket = bucketOf(cell);
        for (std::uint32_t i = bucketStart_[bucket]; i < bucketStart_[bucket + 1]; ++i)
            if (entries_[i].cell == cell) fn(entries_[i].item);
    }

private:
    struct Entry {
        Cell cell;
        std::uint32_t item = 0;
    };
    std::uint32_t bucketOf(Cell c) const;
    bool coordinate(float v, std::int32_t& out) const {
        const float c = v * inverse_;
        if (!(std::fabs(c) < static_cast<float>(kReach))) return false;  // also rejects NaN
        // Floor by hand: without SSE4.1 std::floor is a library call, and this runs per cell edge.
        const auto truncated = static_cast<std::int32_t>(c);
        out = static_cast<float>(truncated) > c ? truncated - 1 : truncated;
        return true;
    }

    float cellSize_;
    float inverse_;
    int bits_ = 1;
    std::vector<Entry> staged_;  // in insertion order
    std::vector<std::uint32_t> stagedBucket_;
    std::vector<Entry> entries_;  // grouped by bucket, insertion order kept within each
    std::vector<std::uint32_t> bucketStart_;
};

}  // namespace platform
