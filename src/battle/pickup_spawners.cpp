#include "battle/pickup_spawners.h"

#include "platform/core/engine.h"

namespace game {

// The countdown is held at respawnTime while a barrel floats, so it only
// runs while the spot is empty; the first barrel appears on the first frame.
void PickupRespawn::onFrame() {
    timer -= engine().deltaTime();
    if (timer < 0 && !boxCurrent) {
        platform::SceneObject& barrel = engine().instantiate(box, object().position());
        barrel.setName(barrelName_);
        boxCurrent = &barrel;
    }
    if (boxCurrent) timer = respawnTime;
}

}  // namespace game
