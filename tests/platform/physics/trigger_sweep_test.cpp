// The triggers' sweep against testing every pair: shadows that drift, grow,
// come and go over many passes.
#include "platform/physics/trigger_sweep.h"

#include <algorithm>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace platform {
namespace {

using Shadow = TriggerSweep::Shadow;

bool meet(const Shadow& a, const Shadow& b) {
    return a.loX <= b.hiX && b.loX <= a.hiX && a.loZ <= b.hiZ && b.loZ <= a.hiZ;
}

TEST(TriggerSweep, FindsWhatTestingEveryPairFinds) {
    Random random(17);
    TriggerSweep sweep;
    std::vector<Shadow> shadows(120);
    std::vector<bool> present(120, false);
    auto reshape = [&](Shadow& s, float x, float z) {
        const float rx = random.range(0.2f, 4), rz = random.range(0.2f, 4);
        s = {x - rx, x + rx, z - rz, z + rz};
    };
    for (std::size_t i = 0; i < shadows.size(); ++i) reshape(shadows[i], random.range(-60, 60), random.range(-60, 60));
    for (int pass = 0; pass < 200; ++pass) {
        sweep.begin();
        for (std::size_t i = 0; i < shadows.size(); ++i) {
            if (random.value() < 0.03f) present[i] = !present[i];  // comes or goes
            Shadow& s = shadows[i];
            const float dx = random.range(-0.8f, 0.8f), dz = random.range(-0.8f, 0.8f);
            s = {s.loX + dx, s.hiX + dx, s.loZ + dz, s.hiZ + dz};
            if (i == 7 && pass % 50 == 0) s = {-100, 100, -1, 1};  // now and then a giant
            else if (i == 7 && pass % 50 == 1) reshape(s, 0, 0);
            if (present[i]) sweep.place(static_cast<std::uint32_t>(i), s);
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

        const Shadow query{random.range(-60, 40), 0, random.range(-60, 40), 0};
        const Shadow box{query.loX, query.loX + 20, query.loZ, query.loZ + 20};
        std::set<std::uint32_t> inWant, inGot;
        for (std::uint32_t a = 0; a < shadows.size(); ++a)
            if (present[a] && meet(shadows[a], box)) inWant.insert(a);
        sweep.forEachOverlapping(box, [&](std::uint32_t a) { inGot.insert(a); });
        ASSERT_EQ(inGot, inWant) << "pass " << pass;
        ASSERT_EQ(sweep.items().size(), static_cast<std::size_t>(std::count(present.begin(), present.end(), true)));
    }
}

}  // namespace
}  // namespace platform
