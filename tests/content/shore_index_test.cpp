#include "content/shore_index.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using game::IslandPlacement;
using game::IslandShape;

// The answer the index must give, by looking at every island.
std::pair<std::size_t, float> everyIsland(const std::vector<IslandPlacement>& islands, platform::Vec3 p,
                                          float clearance) {
    std::pair<std::size_t, float> best{islands.size(), std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < islands.size(); ++i) {
        const float d = game::shoreDistance(p, islands[i]);
        if (d < best.second) best = {i, d};
    }
    if (best.second >= clearance) return {islands.size(), std::numeric_limits<float>::infinity()};
    return best;
}

struct Mix {
    const char* name;
    float spread;     // positions within +-spread
    float largest;    // island widths up to this
    int hugeEvery;    // every n-th island is vast (0: none)
    int nearAtLeast;  // answers naming an island, so the mix proves something
};

class ShoreIndexAgrees : public ::testing::TestWithParam<Mix> {};

TEST_P(ShoreIndexAgrees, WithALookAtEveryIsland) {
    const Mix& m = GetParam();
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> pos(-m.spread, m.spread), width(0.5f, m.largest);
    std::vector<IslandPlacement> islands;
    for (int i = 0; i < 400; ++i) {
        IslandPlacement s;
        s.shape = i % 3 == 0 ? IslandShape::Block : IslandShape::Round;
        s.position = {pos(draw), 0, pos(draw)};
        const float w = m.hugeEvery && i % m.hugeEvery == 0 ? 1e30f : width(draw);
        s.size = {w, 2, s.shape == IslandShape::Round ? w : width(draw)};
        islands.push_back(s);
    }
    islands.push_back(islands[5]);  // an exact twin: the first of the two is named
    const game::ShoreIndex index(islands, 4);
    int near = 0;
    for (int q = 0; q < 4000; ++q) {
        const platform::Vec3 p{pos(draw), 0, pos(draw)};
        for (const float clearance : {0.0f, 4.0f}) {
            const auto expected = everyIsland(islands, p, clearance);
            const auto got = index.nearestWithin(p, clearance);
            ASSERT_EQ(got.first, expected.first) << "at " << p.x << ", " << p.z << " clearance " << clearance;
            if (got.first == islands.size()) continue;
            ASSERT_EQ(got.second, expected.second);
            ++near;
        }
    }
    EXPECT_GE(near, m.nearAtLeast);
}

const Mix kMixes[] = {
    {"small_islands_close_together", 100, 12, 0, 1000},
    {"mixed_sizes_far_apart", 3000, 400, 0, 1000},
    {"a_few_vast_islands", 200, 10, 50, 1000},
    // Distances overflow to infinity here, so hardly a point is near: this
    // mix shows that the grid's cells neither overflow nor lose an island.
    {"positions_at_the_float_limit", 3e38f, 3e38f, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Mixes, ShoreIndexAgrees, ::testing::ValuesIn(kMixes),
                         [](const ::testing::TestParamInfo<Mix>& info) { return std::string(info.param.name); });

}  // namespace
