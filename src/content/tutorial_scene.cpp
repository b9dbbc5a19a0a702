#include "content/tutorial_scene.h"

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/scene_utils/text_fixups.h"
#include "battle/ship_fitting.h"
#include "battle/tutorial_manager.h"
#include "content/arena_loader.h"
#include "content/arena_scene.h"
#include "content/battle_templates.h"
#include "content/sound_clips.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec3;

// Ahead of the player's start, inside the first screen, so the first
// steering already brings it into range.
constexpr Vec3 kDefaultEnemyPosition{0, 0, 28};

SceneObject& instructionPanel(Engine& engine, SceneObject& canvas, const char* name, const char* text) {
    SceneObject& panel = engine.createObject(name, &canvas);
    // Low on the screen, between the joystick and the fire button: the
    // enemy shows up ahead of the player, at the top, where a panel would
    // cover it and its name just as the player is told to sink it.
    auto& rect = panel.add<platform::UiRect>();
    rect.anchor = rect.pivot = {0.5f, 0};
    rect.offset = {0, 36};
    rect.size = {940, 170};
    auto& back = panel.add<platform::Image>();
    back.color = {0.05f, 0.1f, 0.2f, 0.75f};
    back.cornerRadius = 30;
    back.raycastTarget = false;  // the joystick and buttons under it keep working

    SceneObject& caption = engine.createObject("Text", &panel);
    caption.add<platform::UiRect>().stretch = true;
    auto& label = caption.add<platform::Text>();
    label.text = text;
    label.fontSize = 46;
    label.bold = true;
    label.outline = 3;
    caption.add<newLineText>();
    return panel;
}

SceneObject& targetShip(Engine& engine, Vec3 at) {
    SceneObject& ship = engine.instantiate(engine.templates().get(kShipTemplate), at);
    ship.setEulerAngles({0, 90, 0});  // broadside on to the player's start
    if (auto* c = ship.get<Controll>()) c->Bot = true;
    ship.add<SetShipSettingsTutorial>();
    return ship;
}

}  // namespace

ArenaLayout tutorialLayout(Engine& engine) {
    ArenaLoad load = loadArenaFile(arenaFilePath(gameAssetsFolder(), kTutorialScene));
    if (load.layout) return *load.layout;
    engine.log().debug(load.error);
    ArenaLayout open;
    open.theme = "summer";
    open.startRadial = open.minRadial = 200;  // no zone to speak of: nothing here may sink the player
    open.speedZone = 0;
    open.spawnPoints = {{0, 0, 0}};
    open.waypoints = {{0, 0, 20}, {20, 0, 30}, {-20, 0, 30}};
    open.tutorialEnemy = kDefaultEnemyPosition;
    return open;
}

void buildTutorialScene(Engine& engine, const ArenaLayout& layout) {
    buildArenaScene(engine, layout);
    SceneObject* directorObject = engine.find("GameManager");
    if (auto* director = directorObject ? directorObject->get<GameManager>() : nullptr) director->Tutorial = true;

    SceneObject& enemy = targetShip(engine, layout.tutorialEnemy.value_or(kDefaultEnemyPosition));

    SceneObject* canvas = engine.find("Canvas");
    SceneObject& holder = engine.createObject("TutorialManager");
    holder.add<platform::AudioSource>().clip = std::string(clips::kTutorialStep);
    auto& tutorial = holder.add<TutorialManager>();
    tutorial.EnemyShip = &enemy;
    if (canvas) {
        tutorial.STEP1 = &instructionPanel(engine, *canvas, "STEP1", "STEER WITH THE JOYSTICK");
        tutorial.STEP2 = &instructionPanel(engine, *canvas, "STEP2", "SINK THE ENEMY SHIP!*PRESS FIRE WHEN IN RANGE");
        tutorial.STEP3 = &instructionPanel(engine, *canvas, "STEP3", "WELL DONE, CAPTAIN!");
    }
}

}  // namespace game
