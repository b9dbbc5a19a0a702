// A ship's hull spheres are listed once and kept: the list must follow the
// hull it was made from, refitted with another hull or losing a collider.
#include <vector>

#include "battle/combat_rig.h"

namespace battle_test {
namespace {

using HullSpheresTest = HullFixture;

TEST_F(HullSpheresTest, TheKeptListFollowsARefitAndALostCollider) {
    Controll& c = ship({0, 0, 0}, true);
    c.SetShipSkin(0);
    const std::vector<SphereCollider*> first = modelSpheres(c);
    ASSERT_GE(first.size(), 2u) << "a hull of several spheres";
    EXPECT_EQ(c.hullSpheres(), first);

    c.SetShipSkin(1);  // the first hull stays where it was, colliders and all
    const std::vector<SphereCollider*> second = modelSpheres(c);
    ASSERT_GE(second.size(), 2u);
    EXPECT_NE(second, first);
    EXPECT_EQ(c.hullSpheres(), second) << "refitted: the new hull's spheres, not the old";

    engine.destroy(*second.front());
    frames(1);
    const std::vector<SphereCollider*> left = modelSpheres(c);
    ASSERT_EQ(left.size(), second.size() - 1);
    EXPECT_EQ(c.hullSpheres(), left) << "a collider gone: listed afresh";
}

}  // namespace
}  // namespace battle_test
