// Which cannons the showcase keeps on a hull, and how big each hull stands.
#include "hangar/showcase_rules.h"

#include <gtest/gtest.h>

#include "hangar/hangar_fixture.h"

namespace {

using game::BoughtCannons;

// One row: a cannon's name, the counts bought in the order cannons, cnippel, backMine, and whether
// it shows. A bare number is checked against the first count, and a name without a number stands
// for the first of its kind, so {1, 3, 0} shows cnippelCannon3 but not cnippelCannon4.
struct CannonCase {
    const char* name;
    BoughtCannons bought;
    bool shown;
};

TEST(ShowcaseRules, KeepsOnlyTheCannonsTheHullHasBought) {
    const CannonCase cases[] = {
        {"1", {1, 0, 0}, true},
        {"2", {1, 0, 0}, false},
        {"4", {4, 0, 0}, true},
        {"cnippelCannon", {1, 0, 0}, false},
        {"cnippelCannon", {1, 1, 0}, true},
        {"cnippelCannon3", {1, 3, 0}, true},
        {"cnippelCannon4", {1, 3, 0}, false},
        {"mineCannon", {1, 0, 1}, true},
        {"mineCannon2", {1, 0, 1}, false},
        {"mineCannon5", {1, 0, 5}, true},
        {"Flagpole", {0, 0, 0}, true},  // a decoration stays
        {"abc", {9, 9, 9}, false},      // not a number: never a bought cannon
    };
    for (const CannonCase& c : cases)
        EXPECT_EQ(game::showsCannon(c.name, c.bought), c.shown)
            << c.name << " with " << c.bought.cannons << "/" << c.bought.cnippel << "/" << c.bought.backMine;
}

TEST(ShowcaseRules, BiggerHullsStandSmaller) {
    const std::pair<int, float> cases[] = {{0, 0.55f}, {1, 0.55f}, {2, 0.4f}, {3, 0.4f}, {4, 0.35f}, {5, 0.35f}};
    for (const auto& [hull, scale] : cases) EXPECT_EQ(game::showcaseScale(hull), scale) << hull;
    // Only indexes 0 to 5 have a showcase scale; outside them the result tests false on both sides
    // of the range.
    EXPECT_FALSE(game::showcaseScale(6)) << "a hull past the six keeps its own scale";
    EXPECT_FALSE(game::showcaseScale(-1));
}

}  // namespace

namespace hangar_test {
namespace {

// Lists the cannons left under the hull on show, in child order. The hangar must be open with a
// hull standing, since the anchor, its first child and CannonsPos are used without a check.
std::vector<std::string> cannonsOnShow(const Engine& engine) {
    std::vector<std::string> names;
    SceneObject* hull = engine.find("ShipResp")->children()[0];
    for (SceneObject* c : hull->findChild("CannonsPos")->children()) names.push_back(c->name());
    return names;
}

TEST_F(HangarFixture, TheShowcaseShowsTheStoredCannonsOfTheHullOnShow) {
    returningPlayer(0);
    store.setInt(game::shipKey(4), 1);
    store.setInt(keys::CurShips, 4);
    // Counts of 2, 3 and 1 must leave two numbered cannons, three cnippel ones and one mine, six
    // names in all. They are stored before the hangar opens, because the hull is built from them
    // then.
    store.setInt(game::shipStatKey(4, game::ShipStat::cannons), 2);
    store.setInt(game::shipStatKey(4, game::ShipStat::cnippel), 3);
    store.setInt(game::shipStatKey(4, game::ShipStat::backMine), 1);
    openHangar();
    const std::vector<std::string> want = {"1", "2", "cnippelCannon", "cnippelCannon2", "cnippelCannon3", "mineCannon"};
    EXPECT_EQ(cannonsOnShow(engine), want);
    EXPECT_FLOAT_EQ(engine.find("ShipResp")->children()[0]->localScale().x, 0.35f);

    // A browsed hull shows its own stored cannons and the selected captain.
    store.setInt(keys::CurCapitan, 0);
    ASSERT_TRUE(button("b_ships")->click());
    ASSERT_TRUE(pressCell("Ship0"));
    // This test stores no counts for hull 0, so the 2, 3 and 1 of hull 4 must not carry over to
    // it.
    const std::vector<std::string> first = {"1"};
    EXPECT_EQ(cannonsOnShow(engine), first);
}

}  // namespace
}  // namespace hangar_test
