#include "battle/scene_utils/cleanup.h"

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "platform/core/engine.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// ship > body > bar > piece: the piece belongs to the ship, three levels up.
struct Rig {
    explicit Rig(bool match, bool withDirector = true) {
        if (withDirector) engine.createObject("GameManager").add<GameManager>().GameScene = match;
        ship = &engine.createObject("ship");
        body = &engine.createObject("body", ship);
        bar = &engine.createObject("bar", body);
        piece = &engine.createObject("piece", bar);
        cleanup = &piece->add<DelParentNull>();
    }
    platform::Engine engine;
    platform::SceneObject *ship, *body, *bar, *piece;
    DelParentNull* cleanup;
};

TEST(DelParentNull, OutsideAMatchRemovesItsObjectAtOnce) {
    for (bool withDirector : {true, false}) {
        Rig r(false, withDirector);
        const platform::ObjectRef piece(r.piece);
        r.engine.step(kFrame);
        EXPECT_FALSE(piece) << (withDirector ? "hangar director" : "no director");
        EXPECT_TRUE(r.bar->alive());
    }
}

TEST(DelParentNull, InAMatchFollowsItsGreatGrandparent) {
    Rig r(true);
    const platform::ObjectRef piece(r.piece);
    r.engine.step(kFrame);
    EXPECT_TRUE(r.cleanup->prn == r.ship);

    // Losing a nearer parent changes nothing; it hangs on in its new place.
    r.piece->setParent(nullptr);
    r.engine.destroy(*r.bar);
    r.engine.step(kFrame);
    r.engine.step(kFrame);
    EXPECT_TRUE(piece);

    r.engine.destroyImmediate(*r.ship);
    r.engine.step(kFrame);  // found missing on this frame, removed at its end
    EXPECT_FALSE(piece);
}

TEST(DelParentNull, FewerThanThreeLevelsUpHasNothingToFollow) {
    platform::Engine engine;
    engine.createObject("GameManager").add<GameManager>().GameScene = true;
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent);
    child.add<DelParentNull>();
    const platform::ObjectRef ref(&child);
    engine.step(kFrame);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game
