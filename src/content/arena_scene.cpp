#include "content/arena_scene.h"

#include "battle/camera_movement.h"
#include "battle/game_manager.h"
#include "battle/on_island_bullet_destroy.h"
#include "battle/pickup_spawners.h"
#include "content/battle_templates.h"
#include "content/match_exit_ui.h"
#include "content/match_ui.h"
#include "content/placeholder_meshes.h"
#include "content/skin_catalog.h"
#include "content/skill_panel_template.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;
using platform::Vec3;

struct ThemeLook {
    Color sea, island, sky, fog;
};

ThemeLook themeLook(const std::string& theme) {
    if (theme == "summer")
        return {{0.15f, 0.55f, 0.7f, 1}, {0.85f, 0.78f, 0.5f, 1}, {0.45f, 0.72f, 0.92f, 1}, {0.7f, 0.85f, 0.95f, 1}};
    if (theme == "storm")
        return {{0.12f, 0.25f, 0.32f, 1}, {0.35f, 0.36f, 0.38f, 1}, {0.3f, 0.34f, 0.4f, 1}, {0.35f, 0.38f, 0.42f, 1}};
    // "ice", and anything unknown.
    return {{0.2f, 0.42f, 0.6f, 1}, {0.92f, 0.96f, 1, 1}, {0.62f, 0.75f, 0.88f, 1}, {0.8f, 0.87f, 0.94f, 1}};
}

// The camera trails the player's ship from this offset, looking down on it.
constexpr Vec3 kCameraOffset{0, 78, -51.5f};

void buildWorld(Engine& engine, const ThemeLook& look) {
    SceneObject& sun = engine.createObject("Sun");
    sun.setEulerAngles({50, 30, 0});
    sun.add<platform::DirectionalLight>();

    SceneObject& sea = engine.createObject("Sea");
    auto& water = sea.add<platform::MeshRenderer>();
    water.mesh = placeholderBox({600, 0.01f, 600}, look.sea);
    water.material.water = true;

    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.setPosition(kCameraOffset);
    cameraObject.setEulerAngles({56.6f, 0, 0});  // atan(78 / 51.5): aimed at the point it trails
    auto& camera = cameraObject.add<platform::Camera>();
    camera.background = look.sky;
    camera.fog = look.fog;
    cameraObject.add<CameraMovement>();
}

void buildIslands(Engine& engine, const std::vector<IslandPlacement>& islands, const ThemeLook& look) {
    for (const IslandPlacement& placed : islands) {
        SceneObject& island = engine.createObject("Island");
        island.setPosition(placed.position);
        island.add<OnIslandBulletDestroy>();
        auto& renderer = island.add<platform::MeshRenderer>();
        if (placed.shape == IslandShape::Round) {
            const float radius = placed.size.x * 0.5f;
            renderer.mesh = placeholderCylinder(radius, placed.size.y, 12, look.island, true);
            auto& collider = island.add<platform::SphereCollider>();
            collider.radius = radius;
        } else {
            renderer.mesh = placeholderBox(placed.size, look.island);
            auto& collider = island.add<platform::BoxCollider>();
            collider.size = placed.size;
        }
    }
}

void buildMarkers(Engine& engine, const ArenaLayout& layout) {
    for (Vec3 at : layout.spawnPoints) {
        SceneObject& point = engine.createObject("Respawn");
        point.setTag("Respawn");
        point.setPosition(at);
    }
    for (Vec3 at : layout.waypoints) {
        SceneObject& point = engine.createObject("Pivot");
        point.setTag("Pivot");
        point.setPosition(at);
    }
    for (const BarrelPlacement& barrel : layout.barrels) {
        const bool exp = barrel.kind == BarrelKind::Exp;
        SceneObject& spawner = engine.createObject(exp ? "BoxRespawn" : "HpRespawn");
        spawner.setPosition(barrel.position);
        PickupRespawn& respawn = exp ? static_cast<PickupRespawn&>(spawner.add<BoxRespawn>())
                                     : static_cast<PickupRespawn&>(spawner.add<HpRespawn>());
        respawn.box = engine.templates().get(exp ? kExpBarrelTemplate : kHpBarrelTemplate);
        respawn.respawnTime = barrel.respawnTime;
    }
}

GameManager& buildDirector(Engine& engine, const ArenaLayout& layout) {
    auto& dm = engine.createObject("GameManager").add<GameManager>();
    const auto& templates = engine.templates();
    dm.GameScene = true;
    dm.ShipController = templates.get(kShipTemplate);
    fillSkinCatalog(dm, templates);
    for (const char* name : kEffectTemplates) dm.Effects.push_back(templates.get(name));
    dm.SkillPanel = templates.get(kSkillPanelTemplate);
    dm.dangeonZone = templates.get(kZoneTemplate);
    dm.startRadial = layout.startRadial;
    dm.minRadial = layout.minRadial;
    dm.speedZone = layout.speedZone;
    return dm;
}

}  // namespace

void buildArenaScene(Engine& engine, const ArenaLayout& layout) {
    const ThemeLook look = themeLook(layout.theme);
    buildWorld(engine, look);
    buildIslands(engine, layout.islands, look);
    buildMarkers(engine, layout);

    // Scaled with the zone by the director: the zone's edge drawn on the water.
    SceneObject& edge = engine.createObject("_PivotEnemy");
    edge.setPosition({0, 0.05f, 0});
    edge.add<platform::MeshRenderer>().mesh = placeholderRing(0.985f, 1, 128, {1, 0.3f, 0.25f, 0.8f});

    SceneObject& pickSound = engine.createObject("s_pickItem");
    pickSound.add<platform::AudioSource>().clip = "pickup";

    GameManager& director = buildDirector(engine, layout);
    buildMatchUi(engine, director);
    buildSkillSound(engine);
    if (SceneObject* canvas = engine.find("Canvas")) buildMatchExitButtons(engine, *canvas);
}

}  // namespace game
