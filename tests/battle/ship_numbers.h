#pragma once
// A ship's fighting and sailing numbers as a test sets them, on a controller
// that is switched off, so nothing but the test touches its fields. What a
// test leaves out keeps the controller's own value.
#include <optional>

#include "battle/controll.h"
#include "platform/core/scene_object.h"

namespace battle_test {

struct ShipNumbers {
    std::optional<float> maxHp{}, attackDelay{}, bulletSpeed{}, accuracy{}, attackRange{}, speed{}, mobility{},
        damage{};
    std::optional<int> numberShots{}, cannons{};
};

inline game::Controll& idleShip(platform::SceneObject& object, const ShipNumbers& n) {
    auto& c = object.add<game::Controll>();
    c.setEnabled(false);
    auto set = [](auto& field, const auto& value) {
        if (value) field = *value;
    };
    set(c.maxHp, n.maxHp);
    set(c.attackDelay, n.attackDelay);
    set(c.bulletSpeed, n.bulletSpeed);
    set(c.accuracy, n.accuracy);
    set(c.attackRange, n.attackRange);
    set(c.speed, n.speed);
    set(c.mobility, n.mobility);
    set(c.damage, n.damage);
    set(c.numberShots, n.numberShots);
    set(c.cannons, n.cannons);
    return c;
}

}  // namespace battle_test
