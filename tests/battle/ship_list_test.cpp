/*
 * Checks how a list of ships shares its storage between copies. The fixture's engine creates the
 * ship objects, and each test builds lists that refer to them. Comparing the address of ships()
 * tells two lists that share storage from two that merely hold the same ships. The tests then
 * change one holder, through edit(), emplace_back() or clear(), and look at what the others still
 * see.
 */
#include "battle/ship_list.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

using game::ShipList;
using platform::Engine;
using platform::ObjectRef;

class ShipListTest : public ::testing::Test {
protected:
    ShipList three() {
        ShipList l;
        for (const char* name : {"a", "b", "c"}) l.emplace_back(&engine.createObject(name));
        return l;
    }
    Engine engine;
};

TEST_F(ShipListTest, CopiesShareOneListUntilOneOfThemChanges) {
    const ShipList director = three();
    ShipList ship = director, other = director;
    EXPECT_EQ(&ship.ships(), &director.ships()) << "a copy holds no ships of its own";
    EXPECT_EQ(&other.ships(), &director.ships());

    // Three lists share the storage here, so edit() has to give this one its own before "c" is
    // dropped.
    ship.edit().pop_back();
    EXPECT_EQ(ship.size(), 2u);
    EXPECT_EQ(director.size(), 3u) << "the change stays with the one that made it";
    EXPECT_EQ(other.size(), 3u);
    EXPECT_EQ(&other.ships(), &director.ships());
    EXPECT_FALSE(ship == director);
    EXPECT_TRUE(other == director);
}

TEST_F(ShipListTest, ALaterChangeToTheSourceLeavesEarlierCopiesAsTheyWere) {
    ShipList director = three();
    const ShipList started = director;
    director.emplace_back(&engine.createObject("d"));
    director.clear();
    EXPECT_TRUE(director.empty());
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0]->name(), "a");
    EXPECT_EQ(started[2]->name(), "c");
}

TEST_F(ShipListTest, EqualByShipsInOrderNotOnlyBySharing) {
    const ShipList a = three();
    ShipList b;
    // Filling b ship by ship gives equal contents without sharing, so equality must come from
    // comparing elements. The swap below turns a, b, c into c, b, a: the same ships, but no longer
    // equal.
    for (const ObjectRef& s : a) b.emplace_back(s);
    EXPECT_TRUE(a == b);
    std::swap(b.edit().front(), b.edit().back());
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(ShipList{} == ShipList{});
    EXPECT_EQ(ShipList{}.begin(), ShipList{}.end());
}

TEST_F(ShipListTest, AnEditOfTheOnlyHolderChangesInPlace) {
    ShipList l = three();
    const auto* before = &l.ships();
    l.edit().pop_back();
    EXPECT_EQ(&l.ships(), before) << "no copy when no one else shares the list";
}

}  // namespace
