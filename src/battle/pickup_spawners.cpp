#include "battle/pickup_spawners.h"

#include "platform/core/engine.h"

namespace game {

namespace {

// Rides on a barrel to wake its spawn point as the barrel goes, which is
// also when the spawn point's handle to it turns empty.
class BarrelGoneCall final : public platform::Behaviour {
public:
    platform::Handle<PickupRespawn> spawner;
    void onDestroy() override {
        if (PickupRespawn* s = spawner.get()) s->wakeFrames();
    }
};

}  // namespace

// The countdown is held at respawnTime while a barrel floats, so it only
// runs while the spot is empty; the first barrel appears on the first frame.
// Held, it has nothing to do each frame, so the spawn point sleeps until its
// barrel goes.
void PickupRespawn::onFrame() {
    timer -= engine().deltaTime();
    if (timer < 0 && !boxCurrent) {
        platform::SceneObject& barrel = engine().instantiate(box, object().position());
        barrel.setName(barrelName_);
        barrel.add<BarrelGoneCall>().spawner = this;
        boxCurrent = &barrel;
    }
    if (boxCurrent) {
        timer = respawnTime;
        if (boxCurrent->get<BarrelGoneCall>()) sleepFrames();
    }
}

}  // namespace game
