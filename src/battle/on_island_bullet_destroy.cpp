/*
 * When something tagged Bullet enters this object's trigger, spawns the director's hit effect half
 * a unit above it, if there is one, and destroys it either way.
 */
#include "battle/on_island_bullet_destroy.h"

#include "battle/game_manager.h"
#include "platform/core/engine.h"

namespace game {
void OnIslandBulletDestroy::onTriggerEnter(platform::SceneObject& other) {
    // A bullet already queued for destruction is skipped, so it does not burst twice.
    if (!other.compareTag("Bullet") || other.destroyQueued()) return;
    platform::Engine& e = engine();
    if (!director_)
        if (platform::SceneObject* o = e.find("GameManager")) director_ = o->get<GameManager>();
    const GameManager* dm = director_.get();
    if (const platform::Template* hit = dm ? dm->effect(EffectKind::Hit) : nullptr)
        e.instantiate(*hit, other.position() + platform::Vec3{0, 0.5f, 0});
    e.destroy(other);
}

}  // namespace game
