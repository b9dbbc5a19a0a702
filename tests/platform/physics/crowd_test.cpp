// Many colliders of mixed shapes and sizes: the grid must find exactly the new
// pairs that testing every pair against every other finds, whatever the cell size.
#include <map>
#include <set>

#include "platform/core/random.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/world_shape.h"
#include "support/case_names.h"

namespace physics_test {
namespace {

using PairSet = std::set<std::pair<std::string, std::string>>;

class Crowd : public PhysicsFixture, public ::testing::WithParamInterface<float> {
protected:
    Crowd() : PhysicsFixture(GetParam()) {}

    void populate(int count) {
        for (int i = 0; i < count; ++i) {
            std::string name = "o";  // appended, not "o" + ...: GCC 12 at -O3 warns falsely on that
            name += std::to_string(i);
            const Vec3 at{rng.range(-40, 40), rng.range(-3, 3), rng.range(-40, 40)};
            const bool trigger = rng.value() < 0.5f;
            SceneObject& o = rng.value() < 0.6f
                                 ? sphere(name, at, rng.range(0.2f, 3), trigger)
                                 : box(name, at, {rng.range(0.5f, 6), rng.range(0.5f, 6), rng.range(0.5f, 6)},
                                       rng.range(0, 360), trigger);
            objects.push_back(&o);
        }
        // Shapes far wider than a cell, and one beyond the grid's reach.
        objects.push_back(&sphere("huge", {0, 0, 0}, 300, true));
        objects.push_back(&box("wall", {10, 0, -20}, {400, 4, 3}, 30, false));
        objects.push_back(&sphere("outcast", {3e7f, 0, 0}, 2, true));
        objects.push_back(&sphere("outcast2", {3e7f, 0, 1}, 2, false));
    }

    // Every overlapping pair of the objects' colliders, tested one against another.
    PairSet bruteForce() const {
        std::vector<WorldShape> shapes;
        for (SceneObject* o : objects) shapes.push_back(worldShapeOf(*o->get<Collider>()));
        PairSet out;
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t j = i + 1; j < objects.size(); ++j) {
                const bool trigger = objects[i]->get<Collider>()->isTrigger || objects[j]->get<Collider>()->isTrigger;
                if (trigger && overlaps(shapes[i], shapes[j]))
                    out.insert(ordered(objects[i]->name(), objects[j]->name()));
            }
        return out;
    }

    // The pairs told during the last step; each must have reached both sides exactly once.
    PairSet told() {
        std::map<std::pair<std::string, std::string>, int> sides;
        for (const std::string& line : takeLog()) {
            const auto cut = line.find("<-");
            ++sides[ordered(line.substr(0, cut), line.substr(cut + 2))];
        }
        PairSet out;
        for (const auto& [pair, n] : sides) {
            EXPECT_EQ(n, 2) << pair.first << " / " << pair.second;
            out.insert(pair);
        }
        return out;
    }

    static std::pair<std::string, std::string> ordered(std::string a, std::string b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }

    Random rng{GetParam() > 1 ? 11u : 29u};
    std::vector<SceneObject*> objects;
};

TEST_P(Crowd, GridFindsExactlyTheNewPairs) {
    populate(400);
    step();
    PairSet before = bruteForce();
    ASSERT_GT(before.size(), 200u) << "the crowd should be dense enough to mean something";
    EXPECT_EQ(told(), before);

    for (int round = 0; round < 3; ++round) {
        for (SceneObject* o : objects) {
            if (o->name() == "huge" || o->name() == "wall") continue;
            o->translateWorld({rng.range(-2, 2), 0, rng.range(-2, 2)});
            o->setEulerAngles({0, rng.range(0, 360), 0});
        }
        step();
        const PairSet now = bruteForce();
        PairSet fresh;
        for (const auto& p : now)
            if (!before.count(p)) fresh.insert(p);
        EXPECT_EQ(told(), fresh) << "round " << round;
        before = now;
    }
}

INSTANTIATE_TEST_SUITE_P(CellSizes, Crowd, ::testing::Values(0.5f, 3.0f, 8.0f, 1000.0f),
                         [](const auto& info) { return test_names::words("cell", info.param); });

}  // namespace
}  // namespace physics_test
