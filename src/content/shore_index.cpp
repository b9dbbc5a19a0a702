#include "content/shore_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

// Cells an island may cover before it is kept in the list every query
// looks at instead: a few huge islands cost little that way, and no
// island can make the grid itself huge.
constexpr double kMostCellsPerIsland = 64;
// Cell coordinates are held to this range so that far-off positions still
// land in a cell (the outermost ones) rather than overflowing.
constexpr double kFarthestCell = 1 << 30;

double halfWidth(const IslandPlacement& i) { return 0.5 * static_cast<double>(i.size.x); }
double halfDepth(const IslandPlacement& i) {
    return 0.5 * static_cast<double>(i.shape == IslandShape::Round ? i.size.x : i.size.z);
}

std::int64_t cellOf(double v, double cellSize) {
    return static_cast<std::int64_t>(std::clamp(std::floor(v / cellSize), -kFarthestCell, kFarthestCell));
}

std::int64_t key(std::int64_t cx, std::int64_t cz) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz));
}

}  // namespace

float shoreDistance(platform::Vec3 p, const IslandPlacement& island) {
    const float dx = p.x - island.position.x;
    const float dz = p.z - island.position.z;
    if (island.shape == IslandShape::Round) return std::sqrt(dx * dx + dz * dz) - island.size.x * 0.5f;
    const float qx = std::fabs(dx) - island.size.x * 0.5f;
    const float qz = std::fabs(dz) - island.size.z * 0.5f;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qz, 0.0f) * std::max(qz, 0.0f));
    return outside + std::min(std::max(qx, qz), 0.0f);
}

ShoreIndex::ShoreIndex(const std::vector<IslandPlacement>& islands, float reach) : islands_(islands) {
    if (islands.empty()) return;
    // Cells about as wide as a typical island with its margin, so most
    // islands cover one to four cells.
    std::vector<double> widths;
    widths.reserve(islands.size());
    for (const IslandPlacement& i : islands) widths.push_back(2 * std::max(halfWidth(i), halfDepth(i)));
    std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
    cellSize_ = std::max(1.0, widths[widths.size() / 2] + 2 * static_cast<double>(reach));
    cells_.reserve(islands.size() * 2);
    for (std::size_t n = 0; n < islands.size(); ++n) {
        const IslandPlacement& i = islands[n];
        const double x = i.position.x, z = i.position.z, r = reach;
        const std::int64_t x0 = cellOf(x - halfWidth(i) - r, cellSize_), x1 = cellOf(x + halfWidth(i) + r, cellSize_);
        const std::int64_t z0 = cellOf(z - halfDepth(i) - r, cellSize_), z1 = cellOf(z + halfDepth(i) + r, cellSize_);
        const auto index = static_cast<std::uint32_t>(n);
        if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(z1 - z0 + 1) > kMostCellsPerIsland) {
            wide_.push_back(index);
            continue;
        }
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cz = z0; cz <= z1; ++cz) cells_[key(cx, cz)].push_back(index);
    }
}

std::int64_t ShoreIndex::cellKey(double x, double z) const { return key(cellOf(x, cellSize_), cellOf(z, cellSize_)); }

std::pair<std::size_t, float> ShoreIndex::nearestWithin(platform::Vec3 p, float clearance) const {
    std::pair<std::size_t, float> best{islands_.size(), std::numeric_limits<float>::infinity()};
    auto consider = [&](std::uint32_t n) {
        const float d = shoreDistance(p, islands_[n]);
        if (d < clearance && (d < best.second || (d == best.second && n < best.first))) best = {n, d};
    };
    if (auto it = cells_.find(cellKey(p.x, p.z)); it != cells_.end())
        for (std::uint32_t n : it->second) consider(n);
    for (std::uint32_t n : wide_) consider(n);
    return best;
}

}  // namespace game
