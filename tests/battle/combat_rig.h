#pragma once
// A bare gun platform for cannon and shell tests: a ship object whose
// controller is switched off (no scans, no orders of its own), its battery,
// and cannons added by hand or as the ship template has them. The test gives
// the orders and moves the targets.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/cannons.h"
#include "battle/on_cannon.h"
#include "battle_fixture.h"
#include "content/shell_catalog.h"
#include "content/skin_catalog.h"
#include "ship_numbers.h"

namespace battle_test {

enum class CannonKind { Main, Cnippel, Mine };

struct GunShip {
    SceneObject* object = nullptr;
    Controll* controll = nullptr;
    SceneObject* battery = nullptr;
    game::Cannons& cannons() const { return *battery->get<game::Cannons>(); }
};

class CombatFixture : public BattleFixture {
protected:
    // Stationary, with the template's kind of numbers: 20 range, one shot.
    GunShip gunShip(const std::string& name, Vec3 at = {}, float yaw = 0) {
        GunShip g;
        g.object = &engine.createObject(name);
        g.object->setTag("Player");
        g.object->setPosition(at);
        g.object->setEulerAngles({0, yaw, 0});
        g.controll = &idleShip(
            *g.object,
            {.bulletSpeed = 2, .accuracy = 0, .attackRange = 20, .damage = 10, .numberShots = 1, .cannons = 10});
        Controll& c = *g.controll;
        g.battery = &engine.createObject("Cannons", g.object);
        g.battery->add<game::Cannons>();
        c.Cannons = g.battery;
        return g;
    }

    game::OnCannon& cannon(GunShip& g, CannonKind kind, int ordinal = 1, Vec3 local = {}) {
        std::string name = std::to_string(ordinal);
        const char* shell = game::kCannonballTemplate;
        if (kind == CannonKind::Cnippel) {
            name = ordinal == 1 ? "cnippelCannon" : "cnippelCannon" + std::to_string(ordinal);
            shell = game::kChainShotTemplate;
        } else if (kind == CannonKind::Mine) {
            name = ordinal == 1 ? "mineCannon" : "mineCannon" + std::to_string(ordinal);
            shell = game::kMineTemplate;
        }
        SceneObject& o = engine.createObject(name, g.battery);
        o.setLocalPosition(local);
        if (kind == CannonKind::Mine) o.setLocalEulerAngles({0, 180, 0});
        auto& c = o.add<game::OnCannon>();
        c.Cnippel = kind == CannonKind::Cnippel;
        c.BackMine = kind == CannonKind::Mine;
        c.angleCannon = 45;
        c.NumOtherCannon = ordinal;
        c.bullet = engine.templates().get(shell);
        o.add<platform::AudioSource>().clip = "cannon";
        if (kind == CannonKind::Cnippel) g.controll->cnippel = true, g.controll->cnippelCount = 5;
        if (kind == CannonKind::Mine) g.controll->backMine = true, g.controll->backMineCount = 5;
        return c;
    }

    SceneObject& target(Vec3 at) {
        SceneObject& o = engine.createObject("Target");
        o.setPosition(at);
        return o;
    }

    // Live objects tagged "Bullet" that carry this name.
    std::vector<SceneObject*> shellsOf(const std::string& name) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine.findAllWithTag("Bullet"))
            if (o->name() == name && !o->destroyQueued()) out.push_back(o);
        return out;
    }
    // Shells that have appeared since the last call, in scene order.
    std::vector<SceneObject*> newShells() {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine.findAllWithTag("Bullet")) {
            const ObjectRef ref(o);
            if (std::find(seen_.begin(), seen_.end(), ref) != seen_.end()) continue;
            seen_.push_back(ref);
            out.push_back(o);
        }
        return out;
    }
    // One order to this cannon alone, stepped until its first shell is out.
    SceneObject* fireOne(game::OnCannon& gun) {
        gun.shotWide = true;  // as if the target were in its arc
        gun.Fire();
        const long long before = fired();
        for (int f = 0; f < 60 && fired() == before; ++f) frames(1);
        const auto shells = newShells();
        return shells.empty() ? nullptr : shells.back();
    }
    long long fired() const { return reporter.current().shellsFired; }

private:
    std::vector<ObjectRef> seen_;
};

// A fight whose ships can be fitted with the real hulls of the skin catalog.
class HullFixture : public CombatFixture {
protected:
    HullFixture() { game::fillSkinCatalog(director(), engine.templates()); }
    // The sphere colliders the ship's model holds right now, walked afresh.
    static std::vector<SphereCollider*> modelSpheres(const Controll& c) {
        std::vector<SphereCollider*> out;
        if (c.Model) c.Model->getAllInChildren(out);
        return out;
    }
};

}  // namespace battle_test
