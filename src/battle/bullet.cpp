/*
 * Moves a shell or mine each frame while it is above the water line; a later frame finds it below,
 * shows one splash and destroys it.
 */
#include "battle/bullet.h"

#include "battle/game_manager.h"
#include "platform/core/engine.h"

namespace game {
namespace {
constexpr float kSinkPerSpeed = 0.15f;  // with gravity 12 / range: 1.8 / range units of drop per unit flown
constexpr float kMineFloatHeight = 0.05f;
}  // namespace

void Bullet::onFrame() {
    platform::SceneObject& self = object();
    if (self.destroyQueued()) return;  // already taken by a ship or an island this frame
    const float dt = engine().deltaTime();
    const platform::Vec3 p = self.position();
    if (p.y > kWaterLine) {
        if (!Static) {
            const float step = speed * 10 * dt;
            // Speed scales drop and advance alike, so it cancels out of the slope: gravity 0.1
            // drops 0.015 units per unit flown.
            self.translateSelf({0, -kSinkPerSpeed * bulletGravity * step, step});
            return;
        }
        liveTime -= dt;
        // Exactly zero still floats; after that, gravity 1 takes about 0.25 seconds from 0.05 down
        // to the water line.
        if (!(liveTime < 0)) self.setPosition({p.x, kMineFloatHeight, p.z});
        else self.translateWorld({0, -bulletGravity * dt, 0});
        return;
    }
    if (!off) splash();
}

void Bullet::splash() {
    off = true;
    platform::Engine& e = engine();
    platform::SceneObject& self = object();
    const platform::Vec3 p = self.position();
    if (const GameManager* gm = director.get())
        if (const platform::Template* fx = gm->effect(EffectKind::Splash))
            e.instantiate(*fx, platform::Vec3{p.x, 0, p.z});
    e.destroy(self);
}

}  // namespace game
