/*
 * Relays a ship's target and fire orders to the cannons among the battery's direct children, and
 * looks up the match director on first need.
 */
#include "battle/cannons.h"

#include "battle/game_manager.h"
#include "battle/on_cannon.h"
#include "platform/core/engine.h"

namespace game {

void Cannons::SetTargetCannons(platform::ObjectRef target) {
    target_ = target;
    for (platform::SceneObject* child : object().children())
        if (auto* cannon = child->get<OnCannon>()) cannon->SetTarget(target);
}

void Cannons::Fire() {
    ++fireOrders_;
    for (platform::SceneObject* child : object().children())
        if (auto* cannon = child->get<OnCannon>()) cannon->Fire();
}

GameManager* Cannons::director() {
    // A failed search is not remembered, so the next call searches again; the result can be null.
    if (!director_)
        if (platform::SceneObject* o = engine().find("GameManager")) director_ = o->get<GameManager>();
    return director_.get();
}

}  // namespace game
