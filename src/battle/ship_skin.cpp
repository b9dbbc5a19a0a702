// Controll's two look operations, kept with the fitting that uses them:
// the hull model under the body and the captain on its mount.
#include <algorithm>

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/on_model_ship.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::SceneObject;

constexpr float kBotMetallic = 0.3f;
constexpr float kPlayerHullGloss = 0.3f, kPlayerSailGloss = 0.5f;

void setFloatOn(SceneObject& o, std::string_view property, float value) {
    if (auto* r = o.get<platform::MeshRenderer>()) r->material.setFloat(property, value);
}

// Bots' hulls look metallic, the player's glossy with brighter sails, so the
// player's own ship stands out in a crowd.
void applySurfaceLook(SceneObject& hull, bool bot) {
    if (bot) {
        setFloatOn(hull, "_Metallic", kBotMetallic);
        return;
    }
    setFloatOn(hull, "_Glossiness", kPlayerHullGloss);
    for (SceneObject* child : hull.children())
        if (child->name() == "Sail" || child->name() == "Sail (1)" || child->name() == "Sail (2)")
            setFloatOn(*child, "_Glossiness", kPlayerSailGloss);
}

// Two hulls that meet give way by size: the body weighs what its hull's
// solid outline covers, so a big hull shoves a small one.
void giveBodyHullMass(SceneObject& hull) {
    auto* body = hull.parent() ? hull.root().get<platform::PhysicsBody>() : nullptr;
    if (!body) return;
    std::vector<platform::SphereCollider*> spheres;
    hull.getAllInChildren(spheres);
    float covered = 0;
    for (const auto* s : spheres)
        if (!s->isTrigger) covered += s->radius * s->radius;
    if (covered > 0) body->mass = covered;
}

template <class T>
bool inRange(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace

void Controll::SetShipSkin(int num) {
    GameManager* dm = director();
    SceneObject* body = Body ? Body.get() : object().findChild("Body");
    if (!dm || !body || !inRange(dm->skinShip, num)) {
        engine().log().debug("no hull model " + std::to_string(num) + " for " + object().name());
        return;
    }
    platform::Engine& e = engine();
    SceneObject& hull =
        e.instantiate(dm->skinShip[static_cast<std::size_t>(num)], body->position(), body->rotation(), body);
    hull.setLocalEulerAngles({0, -90, 0});  // hulls are authored bow along +x
    if (auto* model = hull.get<OnModelShip>()) {
        model->SetCannonsPos();
        // A bigger hull is a bigger target.
        if (model->hitRadius > 0)
            if (auto* trigger = object().get<platform::SphereCollider>()) trigger->radius = model->hitRadius;
    }
    giveBodyHullMass(hull);
    applySurfaceLook(hull, Bot);
    cannons = std::min(cannons, maxCannons);
    backMineCount = std::min(backMineCount, maxBackMine);
    cnippelCount = std::min(cnippelCount, maxCnippel);
}

void Controll::SetCapitanSkin(int num) {
    GameManager* dm = director();
    SceneObject* mount = Capitan ? Capitan.get() : object().findChild("Capitan");
    if (!dm || !mount || !inRange(dm->skinCapitan, num)) {
        engine().log().debug("no captain model " + std::to_string(num) + " for " + object().name());
        return;
    }
    SceneObject& captain = engine().instantiate(dm->skinCapitan[static_cast<std::size_t>(num)], mount->position(),
                                                mount->rotation(), mount);
    captain.setLocalEulerAngles({0, 0, 0});
}

}  // namespace game
