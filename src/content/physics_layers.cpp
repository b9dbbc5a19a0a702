/*
 * Clears contact between every pair of the game's five layers, then turns back on the pairs the
 * game uses.
 */
#include "content/physics_layers.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace game::layers {

void setUpContacts(platform::Engine& engine) {
    auto* physics = engine.service<platform::PhysicsWorld>();
    // With no physics service there is nothing to set.
    if (!physics) return;
    const int all[] = {kShip, kShell, kLand, kItem, kHull};
    for (int a : all)
        for (int b : all) physics->setLayersMeet(a, b, false);
    // These must follow the loop, which would otherwise clear them again.
    physics->setLayersMeet(kShip, kShell, true);
    physics->setLayersMeet(kShip, kItem, true);
    physics->setLayersMeet(kLand, kShell, true);
    physics->setLayersMeet(kHull, kLand, true);
    physics->setLayersMeet(kHull, kHull, true);
    physics->setLayersBlock(kHull, kLand, true);
    physics->setLayersBlock(kHull, kHull, true);
}

}  // namespace game::layers
