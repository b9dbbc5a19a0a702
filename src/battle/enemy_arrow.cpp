/*
 * Remembers the parent ship before detaching from it, then reads its position and current target
 * through that reference each frame; losing the ship or its controller destroys the pointer.
 */
#include "battle/enemy_arrow.h"

#include "battle/controll.h"
#include "platform/core/engine.h"

namespace game {

void EnemyArrow::onStart() {
    platform::SceneObject* ship = object().parent();
    heroObj = ship;
    if (ship) object().setParent(nullptr);
    const Controll* c = ship ? ship->get<Controll>() : nullptr;
    if (c && c->Bot) engine().destroy(object());
}

void EnemyArrow::onFrame() {
    const platform::SceneObject* ship = heroObj.get();
    const Controll* c = ship ? ship->get<Controll>() : nullptr;
    if (!c) {
        engine().destroy(object());
        return;
    }
    const platform::SceneObject* target = c->targetPlayer.get();
    if (!target) {
        // Parked far above rather than destroyed, so the pointer returns on the frame a target is
        // chosen again.
        object().setPosition({0, kHideHeight, 0});
        return;
    }
    const platform::Vec3 from = ship->position();
    const platform::Vec3 to = target->position();
    object().setPosition(from);
    object().setRotation(platform::Quat::euler(0, platform::yawToward(to.x - from.x, to.z - from.z), 0));
}

}  // namespace game
