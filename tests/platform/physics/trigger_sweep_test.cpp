// The triggers' sweep against testing every pair: shadows that drift, grow,
// come and go over many passes.
#include "platform/physics/trigger_sweep.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace platform {
namespace {

using Shadow = TriggerSweep::Shadow;

bool meet(const Shadow& a, const Shadow& b) {
    return a.loX <= b.hiX && b.loX <= a.hiX && a.loZ <= b.hiZ && b.loZ <= a.hiZ;
}

// A sea of triggers: how many, how far they spread each way from the
// middle, whether they start out all there, and the giant that now and then
// covers a long stretch; where the middle lies, and how much of its way to
// the middle each trigger makes in a pass.
struct Sea {
    const char* name;
    std::size_t count;
    float spread;
    bool allThere;
    Shadow giant;
    int passes;
    float middle = 0;
    float gathering = 0;
};

void PrintTo(const Sea& sea, std::ostream* os) { *os << sea.name; }

class TriggerSweepSea : public ::testing::TestWithParam<Sea> {};

// The word an item is placed with in a pass: another in every pass, so
// that one kept from an earlier pass shows.
std::uint32_t wordOf(std::size_t item, int pass) {
    return static_cast<std::uint32_t>(item * 2654435761u) ^ static_cast<std::uint32_t>(pass);
}

TEST_P(TriggerSweepSea, FindsWhatTestingEveryPairFinds) {
    const Sea& sea = GetParam();
    Random random(17);
    TriggerSweep sweep;
    std::vector<Shadow> shadows(sea.count);
    std::vector<bool> present(sea.count, sea.allThere);
    auto reshape = [&](Shadow& s, float x, float z) {
        const float rx = random.range(0.2f, 4), rz = random.range(0.2f, 4);
        s = {x - rx, x + rx, z - rz, z + rz};
    };
    for (std::size_t i = 0; i < shadows.size(); ++i)
        reshape(shadows[i], sea.middle + random.range(-sea.spread, sea.spread),
                sea.middle + random.range(-sea.spread, sea.spread));
    for (int pass = 0; pass < sea.passes; ++pass) {
        sweep.begin(shadows.size());
        for (std::size_t i = 0; i < shadows.size(); ++i) {
            if (random.value() < 0.03f) present[i] = !present[i];  // comes or goes
            Shadow& s = shadows[i];
            const float dx = random.range(-0.8f, 0.8f) - (s.loX - sea.middle) * sea.gathering;
            const float dz = random.range(-0.8f, 0.8f) - (s.loZ - sea.middle) * sea.gathering;
            s = {s.loX + dx, s.hiX + dx, s.loZ + dz, s.hiZ + dz};
            if (i == 7 && pass % 50 == 0)
                s = {sea.giant.loX + sea.middle, sea.giant.hiX + sea.middle, sea.giant.loZ + sea.middle,
                     sea.giant.hiZ + sea.middle};
            else if (i == 7 && pass % 50 == 1) reshape(s, sea.middle, sea.middle);
            if (present[i]) sweep.place(static_cast<std::uint32_t>(i), s, wordOf(i, pass));
        }
        sweep.finish();

        std::set<std::pair<std::uint32_t, std::uint32_t>> want, got;
        for (std::uint32_t a = 0; a < shadows.size(); ++a)
            for (std::uint32_t b = a + 1; b < shadows.size(); ++b)
                if (present[a] && present[b] && meet(shadows[a], shadows[b])) want.insert({a, b});
        sweep.forEachOverlappingPair([&](std::uint32_t a, std::uint32_t b) {
            ASSERT_TRUE(got.insert({std::min(a, b), std::max(a, b)}).second) << "a pair twice";
        });
        ASSERT_EQ(got, want) << "pass " << pass;

        const float corner = sea.spread * 2 / 3;
        const Shadow query{sea.middle + random.range(-sea.spread, corner), 0,
                           sea.middle + random.range(-sea.spread, corner), 0};
        const Shadow box{query.loX, query.loX + 20, query.loZ, query.loZ + 20};
        std::set<std::uint32_t> inWant, inGot;
        for (std::uint32_t a = 0; a < shadows.size(); ++a)
            if (present[a] && meet(shadows[a], box)) inWant.insert(a);
        sweep.forEachOverlapping(box, [&](std::uint32_t a) { inGot.insert(a); });
        ASSERT_EQ(inGot, inWant) << "pass " << pass;
        std::set<std::uint32_t> placed, items;
        for (std::uint32_t a = 0; a < shadows.size(); ++a)
            if (present[a]) placed.insert(a);
        sweep.forEachItem([&](std::uint32_t a) { ASSERT_TRUE(items.insert(a).second) << "an item twice"; });
        ASSERT_EQ(items, placed) << "pass " << pass;
        std::set<std::uint32_t> worded;
        sweep.forEachItemWithMeets([&](std::uint32_t a, std::uint32_t word) {
            ASSERT_EQ(word, wordOf(a, pass)) << "item " << a << " handed back a word not placed in this pass";
            worded.insert(a);
        });
        ASSERT_EQ(worded, placed) << "pass " << pass;
    }
}

// Seas of a few hundred sweep as one; a crowd on a wide sea is cut into
// bands across z, and a tall giant makes the bands as tall as itself. A crowd
// drawing together has its bands cut anew as they grow too tall for it, and
// one far from the middle of the sea has bands numbered far from zero.
INSTANTIATE_TEST_SUITE_P(
    Seas, TriggerSweepSea,
    ::testing::Values(Sea{"AFewOnASmallSea", 120, 60, false, {-100, 100, -1, 1}, 200},
                      Sea{"ACrowdOnAWideSea", 1500, 300, true, {-300, 300, -1, 1}, 60},
                      Sea{"ACrowdPackedTight", 1500, 40, true, {-40, 40, -1, 1}, 30},
                      Sea{"ACrowdWithATallGiant", 1500, 300, true, {-1, 1, -250, 250}, 60},
                      Sea{"ACrowdDrawingTogether", 1500, 300, true, {-40, 40, -1, 1}, 80, 0, 0.03f},
                      Sea{"ACrowdFarFromTheMiddle", 1500, 300, true, {-300, 300, -1, 1}, 40, -30000}),
    [](const ::testing::TestParamInfo<Sea>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
