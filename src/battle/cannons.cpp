#include "battle/cannons.h"

#include "battle/on_cannon.h"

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

}  // namespace game
