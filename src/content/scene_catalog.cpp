#include "content/scene_catalog.h"

#include <string>

#include "content/arena_scenes.h"
#include "content/battle_templates.h"
#include "content/icons/game_pictures.h"
#include "content/menu_scene.h"
#include "content/models/arena_looks.h"
#include "content/models/captain_models.h"
#include "content/models/effect_looks.h"
#include "content/models/hull_models.h"
#include "content/models/marker_models.h"
#include "content/models/prop_models.h"
#include "content/physics_layers.h"
#include "content/reward_scene.h"
#include "content/shell_catalog.h"
#include "content/skin_catalog.h"
#include "content/tutorial_scene.h"
#include "hangar/sound_setting.h"
#include "services/ads_manager.h"
#include "services/analytics_reporter.h"

namespace game {
namespace {

// The first scene of a run: the analytics host and the ads manager, which
// each keep their object for the whole run (so a run that starts in another
// scene has neither); the host hands over to the hangar.
void buildBoot(platform::Engine& engine) {
    engine.createObject(kAnalyticsHostName).add<EventAnalyticsReporter>();
    engine.createObject("AdsManager").add<AdsManager>();
}

// Sound follows the player's switch from the moment any scene is built, so
// a muted player stays muted in every scene, whichever one a run starts in;
// and a run that draws has the game's painted icons before any scene shows one.
void followSoundSetting(platform::SceneRegistry& scenes) {
    for (const std::string& name : scenes.names()) {
        platform::SceneBuilder build = *scenes.find(name);
        scenes.add(name, [build](platform::Engine& e) {
            applySoundSetting(e);
            drawPaintedPictures(e);
            build(e);
        });
    }
}

// The models every match shares are built once, at start-up, so that the
// first match does not stall while its ships take their hulls, guns and
// captains. Each call builds its whole family. A run with no window needs
// only the hulls' measurements (their meshes come with them); it never
// gives the rest to anything.
void buildSharedModels(bool presenting) {
    for (int i = 0; i < hullModelCount(); ++i) hullModel(i);
    if (!presenting) return;
    captainModel(0);
    shellModel(ShellKind::Cannonball);
    barrelModel(BarrelLook::Experience);
    seaModel();
    dangerZoneModel();
    zoneEdgeModel();
    cannonModel(CannonKind::Broadside);
    rangeRingModel();
    steeringArrowModel();
}

}  // namespace

void registerContent(platform::Engine& engine) {
    buildSharedModels(engine.presenting());
    layers::setUpContacts(engine);
    registerBattleTemplates(engine);
    registerShellTemplates(engine);
    registerHullTemplates(engine);
    registerCapitanTemplates(engine);
    registerShipTemplate(engine);
    registerMenuTemplates(engine);

    auto& scenes = engine.scenes();
    scenes.add(kBootScene, buildBoot);
    scenes.add(kMenuScene, buildMenuScene);
    registerMenuShopViews(scenes);
    scenes.add(kTutorialScene, [](platform::Engine& e) { buildTutorialScene(e, tutorialLayout(e)); });
    registerArenaScenes(engine);
    scenes.add(kRewardScene, buildRewardScene);
    followSoundSetting(scenes);
}

}  // namespace game
