#include "content/battle_templates.h"

#include "content/match_exit_ui.h"
#include "content/placeholder_meshes.h"
#include "content/skill_panel_template.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;

struct EffectLook {
    Color color;
    int count;
    float speed, lifetime, size;
};

// Indexed like kEffectTemplates.
constexpr EffectLook kEffectLooks[] = {
    {{0.85f, 0.93f, 1, 0.9f}, 14, 5, 0.8f, 0.35f},   // splash: white water thrown up
    {{0.75f, 0.72f, 0.68f, 0.8f}, 8, 3, 0.6f, 0.5f}, // muzzle smoke
    {{1, 0.55f, 0.15f, 1}, 16, 6, 0.7f, 0.3f},       // hit: splinters and sparks
    {{1, 0.85f, 0.2f, 1}, 18, 4, 0.9f, 0.3f},        // pickup: a gold shower
    {{0.3f, 0.3f, 0.32f, 0.9f}, 34, 3, 2.5f, 0.7f},  // sinking: smoke and foam
};

// A burst that removes itself once its particles have faded.
SceneObject& buildEffect(Engine& engine, const char* name, const EffectLook& look) {
    SceneObject& o = engine.createObject(name);
    auto& burst = o.add<platform::ParticleBurst>();
    burst.color = look.color;
    burst.count = look.count;
    burst.speed = look.speed;
    burst.lifetime = look.lifetime;
    burst.size = look.size;
    burst.seed = static_cast<unsigned>(engine.frameCount());  // varies the pattern without drawing random numbers
    engine.destroy(o, look.lifetime);
    return o;
}

// A wall of radius 1: the match director scales it to the zone's radius.
SceneObject& buildZone(Engine& engine) {
    SceneObject& o = engine.createObject(kZoneTemplate);
    auto& wall = o.add<platform::MeshRenderer>();
    wall.mesh = placeholderCylinder(1, 7, 96, {1, 0.25f, 0.2f, 1}, false);
    wall.material.transparent = true;
    wall.material.unlit = true;
    wall.material.tint = {1, 1, 1, 0.35f};
    return o;
}

// Barrels float with a trigger volume wide enough to sail into.
SceneObject& buildBarrel(Engine& engine, const char* name, Color color) {
    SceneObject& o = engine.createObject(name);
    o.setTag("Item");
    auto& trigger = o.add<platform::SphereCollider>();
    trigger.radius = 0.9f;
    trigger.isTrigger = true;
    auto& look = o.add<platform::MeshRenderer>();
    look.mesh = placeholderCylinder(0.45f, 1.1f, 10, color, true);
    return o;
}

}  // namespace

void registerBattleTemplates(Engine& engine) {
    auto& templates = engine.templates();
    for (std::size_t i = 0; i < kEffectTemplates.size(); ++i) {
        const char* name = kEffectTemplates[i];
        const EffectLook look = kEffectLooks[i];
        templates.add(name, [name, look](Engine& e) -> SceneObject& { return buildEffect(e, name, look); });
    }
    templates.add(kZoneTemplate, buildZone);
    templates.add(kExpBarrelTemplate, [](Engine& e) -> SceneObject& {
        return buildBarrel(e, kExpBarrelTemplate, {0.95f, 0.75f, 0.2f, 1});
    });
    templates.add(kHpBarrelTemplate, [](Engine& e) -> SceneObject& {
        return buildBarrel(e, kHpBarrelTemplate, {0.35f, 0.85f, 0.35f, 1});
    });
    templates.add(kSkillPanelTemplate, buildSkillPanel);
    registerMatchExitTemplates(engine);
}

}  // namespace game
