// The pushes between solid shapes, and the quick test that turns away two
// spheres that are apart before any push is worked out: it must agree with
// the push itself, in the plane and in space, down to a hair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/solid_push.h"

namespace {

using namespace platform;

struct SpherePair {
    const char* name;
    Vec3 a;
    float ra;
    Vec3 b;
    float rb;
    bool planar;
    bool apart;
};

class SpheresApart : public ::testing::TestWithParam<SpherePair> {};

TEST_P(SpheresApart, AgreesWithThePush) {
    const SpherePair& c = GetParam();
    const WorldShape a = WorldShape::sphere(c.a, c.ra), b = WorldShape::sphere(c.b, c.rb);
    EXPECT_EQ(spheresApart(a, b, c.planar), c.apart);
    EXPECT_EQ(spheresApart(b, a, c.planar), c.apart) << "either way round";
    EXPECT_EQ(pushToClear(a, b, c.planar).has_value(), !c.apart) << "a push exactly where they are not apart";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SpheresApart,
    ::testing::Values(SpherePair{"overlapping", {0, 0, 0}, 1, {1.5f, 0, 0}, 1, false, false},
                      SpherePair{"just_touching_counts_as_apart", {0, 0, 0}, 1, {2, 0, 0}, 1, false, true},
                      SpherePair{"a_hair_inside", {0, 0, 0}, 1, {std::nextafter(2.0f, 0.0f), 0, 0}, 1, false, false},
                      SpherePair{"far_apart", {0, 0, 0}, 1, {0, 0, 30}, 2, true, true},
                      SpherePair{"one_above_the_other_in_space", {0, 0, 0}, 1, {0.5f, 5, 0}, 1, false, true},
                      SpherePair{"one_above_the_other_on_the_water", {0, 0, 0}, 1, {0.5f, 5, 0}, 1, true, false},
                      SpherePair{"apart_on_the_water_though_level", {0, 0, 0}, 1, {1.5f, 0, 1.5f}, 0.1f, true, true},
                      SpherePair{"same_centre", {3, 1, 3}, 1, {3, 1, 3}, 0.5f, true, false},
                      SpherePair{"far_out_at_sea", {4000, 0, -3000}, 1.1f, {4002.19f, 0, -3000}, 1.1f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
