// World transforms are kept between changes. However a tree is moved, turned,
// scaled or re-parented, every object must report exactly what composing its
// local transforms up the parent chain gives at that moment.
#include <random>

#include "platform/core/core_fixture.h"

namespace core_test {
namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose from the locals alone, the same sums in the same order.
Pose composed(const SceneObject& o) {
    if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
    const Pose p = composed(*o.parent());
    return {p.position + p.rotation.rotate(p.scale.scaled(o.localPosition())),
            (p.rotation * o.localRotation()).normalized(), p.scale.scaled(o.localScale())};
}

bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

class WorldTransformCache : public CoreFixture {};

TEST_F(WorldTransformCache, MatchesTheComposedPoseAfterEveryKindOfChange) {
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto value = [&] { return std::uniform_real_distribution<float>(-5, 5)(rng); };
    auto vec = [&] { return Vec3{value(), value(), value()}; };
    auto scale = [&] { return Vec3{1 + value() / 10, 1 + value() / 10, 1 + value() / 10}; };
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 6; ++i) objects.push_back(&engine.createObject("root"));

    for (int op = 0; op < 3000; ++op) {
        SceneObject& o = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
        SceneObject& other = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
        switch (pick(11)) {
            case 0:
                objects.push_back(&engine.createObject("child", &o));
                break;
            case 1:
                o.setLocalPosition(vec());
                break;
            case 2:
                o.setLocalEulerAngles(vec() * 30);
                break;
            case 3:
                o.setLocalRotation(Quat::euler(vec() * 30));
                break;
            case 4:
                o.setLocalScale(scale());
                break;
            case 5:
                o.setPosition(vec());
                break;
            case 6:
                o.setRotation(Quat::euler(vec() * 30));
                break;
            case 7:
                o.translateSelf(vec());
                break;
            case 8:
                o.setParent(&other, pick(2) == 0);
                break;  // refused when it would make a cycle
            case 9:
                o.setParent(nullptr, pick(2) == 0);
                break;
            case 10:
                o.setEulerAngles(vec() * 30);
                break;
        }
        // Read in a random order: a child read first must not leave its parent stale.
        std::shuffle(objects.begin(), objects.end(), rng);
        for (const SceneObject* x : objects) {
            const Pose want = composed(*x);
            ASSERT_TRUE(same(x->position(), want.position)) << "op " << op;
            ASSERT_TRUE(same(x->rotation(), want.rotation)) << "op " << op;
            ASSERT_TRUE(same(x->lossyScale(), want.scale)) << "op " << op;
        }
    }
}

// A reader that finds an object's transform version as it was at its last
// read may keep what it read then: the physics does so for every body at
// every pass. Objects are read at random, so many are stale at any time.
TEST_F(WorldTransformCache, AnUnchangedVersionMeansAnUnchangedPose) {
    std::mt19937 rng(23);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto value = [&] { return std::uniform_real_distribution<float>(-5, 5)(rng); };
    auto vec = [&] { return Vec3{value(), value(), value()}; };
    struct Seen {
        std::uint64_t version = 0;
        Pose pose;
        bool read = false;
    };
    std::vector<SceneObject*> objects;
    std::vector<Seen> seen;
    for (int i = 0; i < 4; ++i) objects.push_back(&engine.createObject("root")), seen.emplace_back();
    int kept = 0;
    for (int op = 0; op < 4000; ++op) {
        SceneObject& o = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
        SceneObject& other = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
        switch (pick(7)) {
            case 0:
                if (objects.size() < 30) objects.push_back(&engine.createObject("child", &o)), seen.emplace_back();
                break;
            case 1:
                o.setLocalPosition(vec());
                break;
            case 2:
                o.setRotation(Quat::euler(vec() * 30));
                break;
            case 3:
                o.setLocalScale({1 + value() / 10, 1, 1});
                break;
            case 4:
                o.setParent(&other, pick(2) == 0);
                break;
            case 5:
                o.setParent(nullptr, pick(2) == 0);
                break;
            case 6:
                break;  // nothing moves
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const SceneObject& x = *objects[i];
            Seen& s = seen[i];
            if (s.read && x.transformVersion() == s.version) {
                ++kept;
                ASSERT_TRUE(same(x.position(), s.pose.position)) << "op " << op;
                ASSERT_TRUE(same(x.rotation(), s.pose.rotation)) << "op " << op;
                ASSERT_TRUE(same(x.lossyScale(), s.pose.scale)) << "op " << op;
            }
            if (pick(3) == 0) s = {x.transformVersion(), {x.position(), x.rotation(), x.lossyScale()}, true};
        }
    }
    EXPECT_GT(kept, 10000) << "the check ran";
}

TEST_F(WorldTransformCache, AGrandchildFollowsWhenOnlyItsGrandparentMoves) {
    SceneObject& ship = engine.createObject("ship");
    SceneObject& deck = engine.createObject("deck", &ship);
    SceneObject& cannon = engine.createObject("cannon", &deck);
    cannon.setLocalPosition({0, 0, 2});
    EXPECT_EQ(cannon.position().z, 2);  // cached now
    ship.setPosition({5, 0, 0});
    EXPECT_EQ(cannon.position().x, 5);
    ship.setEulerAngles({0, 90, 0});
    EXPECT_NEAR(cannon.position().x, 7, 1e-5);
    EXPECT_NEAR(cannon.position().z, 0, 1e-5);
    deck.setParent(nullptr, false);  // the ship no longer carries it
    ship.setPosition({100, 0, 0});
    EXPECT_EQ(cannon.position().x, 0);
}

}  // namespace
}  // namespace core_test
