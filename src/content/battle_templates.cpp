#include "content/battle_templates.h"

#include "content/match_exit_ui.h"
#include "content/models/effect_looks.h"
#include "content/models/prop_models.h"
#include "content/physics_layers.h"
#include "content/skill_panel_template.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;

// A burst that removes itself once its particles have faded.
SceneObject& buildEffect(Engine& engine, const char* name, EffectKind kind) {
    SceneObject& o = engine.createObject(name);
    // Varies the pattern without drawing random numbers.
    const float seconds = addEffectLook(engine, o, kind, static_cast<unsigned>(engine.frameCount()));
    engine.destroy(o, seconds);
    return o;
}

// A wall of radius 1: the match director scales it to the zone's radius.
SceneObject& buildZone(Engine& engine) {
    SceneObject& o = engine.createObject(kZoneTemplate);
    if (!engine.presenting()) return o;  // only to be seen
    auto& wall = o.add<platform::MeshRenderer>();
    wall.mesh = dangerZoneModel();
    wall.material.transparent = true;
    wall.material.unlit = true;
    return o;
}

// Barrels float with a trigger volume wide enough to sail into.
SceneObject& buildBarrel(Engine& engine, const char* name, BarrelLook kind) {
    SceneObject& o = engine.createObject(name);
    o.setTag("Item");
    o.setLayer(layers::kItem);
    auto& trigger = o.add<platform::SphereCollider>();
    trigger.radius = 0.9f;
    trigger.isTrigger = true;
    // The look bobs on a child, so the barrel's own position stays put.
    SceneObject& model = engine.createObject("Model", &o);
    model.setLocalPosition({0, -0.4f, 0});
    if (engine.presenting()) model.add<platform::MeshRenderer>().mesh = barrelModel(kind);
    model.add<FloatingBob>();
    return o;
}

}  // namespace

void registerBattleTemplates(Engine& engine) {
    auto& templates = engine.templates();
    for (std::size_t i = 0; i < kEffectTemplates.size(); ++i) {
        const char* name = kEffectTemplates[i];
        const auto kind = static_cast<EffectKind>(i);
        templates.add(name, [name, kind](Engine& e) -> SceneObject& { return buildEffect(e, name, kind); });
    }
    templates.add(kZoneTemplate, buildZone);
    templates.add(kExpBarrelTemplate,
                  [](Engine& e) -> SceneObject& { return buildBarrel(e, kExpBarrelTemplate, BarrelLook::Experience); });
    templates.add(kHpBarrelTemplate,
                  [](Engine& e) -> SceneObject& { return buildBarrel(e, kHpBarrelTemplate, BarrelLook::Health); });
    templates.add(kSkillPanelTemplate, buildSkillPanel);
    registerMatchExitTemplates(engine);
}

}  // namespace game
