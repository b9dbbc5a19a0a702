#include "content/scene_catalog.h"

#include "content/arena_scenes.h"
#include "content/battle_templates.h"
#include "content/tutorial_scene.h"
#include "content/shell_catalog.h"
#include "content/skin_catalog.h"

namespace game {
namespace {

// The first scene of a run: it only hands over to the hangar.
class BootLoader : public platform::Behaviour {
public:
    void onStart() override { engine().loadScene("Menu"); }
};

void buildBoot(platform::Engine& engine) {
    engine.createObject("Boot").add<BootLoader>();
}

void buildMenu(platform::Engine& engine) {
    engine.createObject("MenuManager");
}

// Stands in for the results screen until it is built, so a finished match
// has somewhere to go.
void buildReward(platform::Engine& engine) {
    engine.createObject("Reward");
}

}  // namespace

void registerContent(platform::Engine& engine) {
    registerBattleTemplates(engine);
    registerShellTemplates(engine);
    registerHullTemplates(engine);
    registerCapitanTemplates(engine);
    registerShipTemplate(engine);

    auto& scenes = engine.scenes();
    scenes.add(kBootScene, buildBoot);
    scenes.add("Menu", buildMenu);
    scenes.add(kTutorialScene, [](platform::Engine& e) { buildTutorialScene(e, tutorialLayout(e)); });
    registerArenaScenes(engine);
    scenes.add("Reward", buildReward);
}

}  // namespace game
