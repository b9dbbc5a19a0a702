#include "battle/on_island_bullet_destroy.h"

#include "battle/game_manager.h"
#include "platform/core/engine.h"

namespace game {
namespace {
constexpr int kImpactEffect = 2;
}  // namespace

void OnIslandBulletDestroy::onTriggerEnter(platform::SceneObject& other) {
    if (!other.compareTag("Bullet") || other.destroyQueued()) return;
    platform::Engine& e = engine();
    if (!director_)
        if (platform::SceneObject* o = e.find("GameManager")) director_ = o->get<GameManager>();
    if (GameManager* dm = director_.get(); dm && dm->Effects.size() > kImpactEffect)
        e.instantiate(dm->Effects[kImpactEffect], other.position() + platform::Vec3{0, 0.5f, 0});
    e.destroy(other);
}

}  // namespace game
