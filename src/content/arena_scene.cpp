/*
 * Fills an engine with the objects of one match, checking none of the layout's values itself. The
 * theme picks the look of light, sea and camera, while the placements become islands with
 * colliders, tagged markers and barrel spawners. The director follows, given its templates and the
 * zone's numbers, and is passed on to the match interface. Sea and zone edge get meshes only when
 * the engine is presenting; colliders, markers and the director are made in every run.
 */
#include "content/arena_scene.h"

#include "battle/camera_movement.h"
#include "battle/game_manager.h"
#include "battle/on_island_bullet_destroy.h"
#include "battle/pickup_spawners.h"
#include "content/battle_templates.h"
#include "content/match_exit_ui.h"
#include "content/match_ui.h"
#include "content/models/arena_looks.h"
#include "content/models/effect_looks.h"
#include "content/physics_layers.h"
#include "content/skill_panel_template.h"
#include "content/skin_catalog.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec3;

// The camera trails the player's ship from this offset, looking down on it.
constexpr Vec3 kCameraOffset{0, 78, -51.5f};

void buildWorld(Engine& engine, const ArenaLook& look) {
    SceneObject& sun = engine.createObject("Sun");
    sun.setEulerAngles(look.sunEuler);
    auto& light = sun.add<platform::DirectionalLight>();
    light.color = look.sun;
    light.intensity = look.sunIntensity;
    light.ambient = look.ambient;

    SceneObject& sea = engine.createObject("Sea");
    if (engine.presenting()) {  // the sea is only to be seen
        auto& water = sea.add<platform::MeshRenderer>();
        water.mesh = seaModel();
        water.material.water = true;
        water.material.tint = look.sea;
        water.material.setFloat("_WaveHeight", look.waveHeight);
        water.material.setFloat("_Glossiness", look.seaGloss);
    }

    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    // The offset is used as a world position here, so with the pitch below the camera first looks
    // at the arena's origin.
    cameraObject.setPosition(kCameraOffset);
    cameraObject.setEulerAngles({56.6f, 0, 0});  // atan(78 / 51.5): aimed at the point it trails
    auto& camera = cameraObject.add<platform::Camera>();
    camera.background = look.sky;
    camera.fog = look.fog;
    camera.fogStart = look.fogStart;
    camera.fogEnd = look.fogEnd;
    cameraObject.add<CameraMovement>();
}

// The mesh closure copies the theme and the placement because it runs at first drawing, when the
// caller's layout may be gone: buildArenaFromFile keeps its layout in a local that ends with the
// call.
void buildIslands(Engine& engine, const std::vector<IslandPlacement>& islands, const std::string& theme) {
    for (const IslandPlacement& placed : islands) {
        SceneObject& island = engine.createObject("Island");
        island.setPosition(placed.position);
        island.setLayer(layers::kLand);
        island.add<OnIslandBulletDestroy>();
        // Built when first drawn: a run with no window never needs it, and it
        // was most of the time a headless match took to set up.
        island.add<platform::MeshRenderer>().buildMesh = [theme, placed] { return islandModel(theme, placed); };
        if (placed.shape == IslandShape::Round) {
            auto& collider = island.add<platform::SphereCollider>();
            // Only the width counts for a round island: a width of 20 gives a radius of 10,
            // whatever its height and depth.
            collider.radius = placed.size.x * 0.5f;
        } else {
            // The block stands its height above the water and reaches a unit
            // below it, so shells at deck height and the bots' rays along the
            // water both meet it.
            auto& collider = island.add<platform::BoxCollider>();
            // Relative to the island's position, a block 6 high gets a box 7 high centred at 2.5,
            // which spans -1 to 6.
            collider.size = placed.size + Vec3{0, 1, 0};
            collider.center = {0, (placed.size.y - 1) * 0.5f, 0};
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
        // The casts give both branches one type, PickupRespawn, so the template and respawn time
        // are set once for either kind. A kind other than Exp gets the hit-point spawner.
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
    // Effects are appended in the order of kEffectTemplates, so reordering that list reorders them
    // here too.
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
    buildWorld(engine, arenaLook(layout.theme));
    buildIslands(engine, layout.islands, layout.theme);
    buildMarkers(engine, layout);

    // Scaled with the zone by the director: the zone's edge drawn on the water.
    SceneObject& edge = engine.createObject("_PivotEnemy");
    // The object itself is made even without a window, since the director scales it; only its mesh
    // is left out.
    if (engine.presenting()) edge.add<platform::MeshRenderer>().mesh = zoneEdgeModel();

    SceneObject& pickSound = engine.createObject("s_pickItem");
    pickSound.add<platform::AudioSource>().clip = "pickup";

    GameManager& director = buildDirector(engine, layout);
    buildMatchUi(engine, director);
    buildSkillSound(engine);
    // The canvas is looked up by name once the match interface is built; if there is none, the
    // exit buttons are skipped.
    if (SceneObject* canvas = engine.find("Canvas")) buildMatchExitButtons(engine, *canvas);
}

}  // namespace game
