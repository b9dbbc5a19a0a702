// In a crowd the target scan takes its candidates from the physics grid
// instead of measuring every ship; it must still pick exactly the ship the
// list rule picks: the nearest, and of equally near ones the earliest in the
// list, skipping itself and sunk ships, within the range limits.
#include <algorithm>
#include <vector>

#include "battle_fixture.h"

namespace battle_test {
namespace {

// The list rule, written out independently of the controller.
const SceneObject* listRule(const Controll& scanner, float tempDist) {
    const SceneObject* pick = nullptr;
    for (const auto& ship : scanner.allPlayers) {
        if (!ship || ship->destroyQueued() || ship == &scanner.object()) continue;
        const float e = distance(ship->position(), scanner.object().position());
        if (e < tempDist && e < 1.15f * scanner.attackRange) {
            pick = ship.get();
            tempDist = e;
        }
    }
    return pick;
}

class TargetScanTest : public BattleFixture {
protected:
    // A crowd well past the grid threshold, with rings of ships at exactly
    // equal distances from the first few, in a shuffled list order.
    std::vector<Controll*> crowd() {
        director();
        std::vector<Vec3> spots;
        for (int i = 0; i < 70; ++i)
            spots.push_back({engine.random().range(-60, 60), 0, engine.random().range(-60, 60)});
        for (Vec3 centre : {Vec3{0, 0, 0}, Vec3{30, 0, -10}})
            for (Vec3 d : {Vec3{5, 0, 0}, Vec3{-5, 0, 0}, Vec3{0, 0, 5}, Vec3{0, 0, -5}, Vec3{3, 0, 4}})
                spots.push_back(centre + d);
        spots.push_back({0, 0, 0});
        spots.push_back({30, 0, -10});
        for (std::size_t i = spots.size() - 1; i > 0; --i)
            std::swap(spots[i], spots[static_cast<std::size_t>(engine.random().rangeInt(0, static_cast<int>(i) + 1))]);
        std::vector<Controll*> ships;
        for (Vec3 at : spots) ships.push_back(&ship(at, true));
        frames(1);
        return ships;
    }
};

TEST_F(TargetScanTest, TheGridPicksWhatTheListRulePicks) {
    std::vector<Controll*> ships = crowd();
    ASSERT_GE(ships.front()->allPlayers.size(), Controll::kGridScanFrom);
    // Some ships sink; their objects linger to the end of the frame.
    for (int i = 0; i < 8; ++i) engine.destroy(ships[static_cast<std::size_t>(i * 9 + 3)]->object());
    int compared = 0, ties = 0;
    for (Controll* c : ships) {
        if (c->object().destroyQueued()) continue;
        // A list in another order than the grid's, so the tie rule shows.
        if (compared % 2 == 0) {
            auto& own = c->allPlayers.edit();  // this ship's own copy; the others keep the director's order
            std::reverse(own.begin(), own.end());
        }
        for (float tempDist : {999.0f, 5.0f, 5.0001f, 12.0f}) {
            for (float range : {4.5f, 20.0f}) {
                c->attackRange = range;
                c->targetPlayer.reset();
                const SceneObject* expected = listRule(*c, tempDist);
                c->FindTarget(tempDist);
                EXPECT_EQ(c->targetPlayer.get(), expected) << "tempDist " << tempDist << " range " << range;
                ++compared;
                if (expected && distance(expected->position(), c->object().position()) == 5) ++ties;
            }
        }
    }
    EXPECT_GT(compared, 500);
    EXPECT_GT(ties, 10);  // the equal-distance rings were exercised
}

// Every ship's list starts as the director's, and their scans share one
// index of it; a ship whose list has since changed must not read the index
// of the list the others still have.
TEST_F(TargetScanTest, AShipWhoseListChangedScansItsOwnList) {
    std::vector<Controll*> ships = crowd();
    for (Controll* c : ships) c->attackRange = 20;
    Controll& changed = *ships[0];
    Controll& other = *ships[1];
    other.FindTarget(999);
    changed.FindTarget(999);
    ASSERT_TRUE(changed.targetPlayer);
    const SceneObject* first = changed.targetPlayer.get();
    // The nearest ship leaves this ship's list only, as if it had never been there.
    std::erase_if(changed.allPlayers.edit(), [&](const ObjectRef& s) { return s == first; });
    for (Controll* c : {&changed, &other, &changed}) {
        c->targetPlayer.reset();
        const SceneObject* expected = listRule(*c, 999);
        c->FindTarget(999);
        EXPECT_EQ(c->targetPlayer.get(), expected);
    }
    EXPECT_NE(changed.targetPlayer.get(), first);
}

// When nothing qualifies the old target stays, as with the list.
TEST_F(TargetScanTest, NoCandidateLeavesTheTargetAlone) {
    std::vector<Controll*> ships = crowd();
    Controll& c = *ships[0];
    SceneObject& old = ships[1]->object();
    c.targetPlayer = &old;
    c.FindTarget(0.001f);
    EXPECT_TRUE(c.targetPlayer == &old);
}

}  // namespace
}  // namespace battle_test
