#include "content/physics_layers.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace game::layers {

void setUpContacts(platform::Engine& engine) {
    auto* physics = engine.service<platform::PhysicsWorld>();
    if (!physics) return;
    physics->setLayersMeet(kShip, kShip, false);
    physics->setLayersMeet(kShip, kLand, false);
}

}  // namespace game::layers
