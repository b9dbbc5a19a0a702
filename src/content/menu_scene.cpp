#include "content/menu_scene.h"

#include <array>
#include <string>

#include "battle/game_manager.h"
#include "battle/scene_utils/motion.h"
#include "content/battle_templates.h"
#include "content/calm_sea.h"
#include "content/skin_catalog.h"
#include "content/ui_builders.h"
#include "hangar/mini_tutor.h"
#include "hangar/start_screen.h"
#include "services/review_controller.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

constexpr Color kGoldColor{1, 0.84f, 0.3f, 1};

constexpr std::array<const char*, 4> kHints = {
    "Stay inside the ring:\nthe sea outside it hurts every ship",
    "Pick up barrels: some give experience,\nothers mend your hull",
    "Each level lets you pick one of three skills",
    "Most of your cannons fire from the sides:\nturn your broadside to the enemy",
};

// The selected hull turns slowly on its anchor, so the whole ship is seen.
void buildShowcase(Engine& engine) {
    buildCalmSea(engine);
    SceneObject& anchor = engine.createObject("ShipResp");
    anchor.setEulerAngles({0, 20, 0});
    anchor.add<Rotate>().RotVector3 = {0, 10, 0};
}

// The hangar holds the director switched off, as the catalogue of hulls.
void buildCatalogue(Engine& engine) {
    auto& catalogue = engine.createObject("GameManager").add<GameManager>();
    catalogue.GameScene = false;
    catalogue.ShipController = engine.templates().get(kShipTemplate);
    fillSkinCatalog(catalogue, engine.templates());
}

void buildHeader(Engine& engine, SceneObject& canvas) {
    platform::Text& title =
        addText(widgetObject(engine, "t_title", &canvas, {0.5f, 1}, {0, -40}, {1200, 170}), "BROADSIDE", 140);
    title.color = {1, 0.96f, 0.85f, 1};
    title.outline = 6;
    title.outlineColor = {0.08f, 0.16f, 0.3f, 1};

    SceneObject& captain = panelObject(engine, "CaptainPanel", &canvas, {0, 1}, {40, -40}, {460, 130});
    addText(widgetObject(engine, "l_nickname", &captain, {0, 1}, {28, -12}, {400, 44}), "CAPTAIN", 32,
            platform::TextAlign::Left)
        .color = {0.7f, 0.8f, 0.9f, 1};
    addText(widgetObject(engine, "t_nickname", &captain, {0, 0}, {28, 14}, {410, 64}), "", 48,
            platform::TextAlign::Left);

    SceneObject& gold = panelObject(engine, "GoldPanel", &canvas, {1, 1}, {-40, -40}, {360, 130});
    addText(widgetObject(engine, "l_gold", &gold, {1, 1}, {-28, -12}, {300, 44}), "GOLD", 32,
            platform::TextAlign::Right)
        .color = {0.7f, 0.8f, 0.9f, 1};
    addText(widgetObject(engine, "t_gold", &gold, {1, 0}, {-28, 14}, {300, 64}), "0", 56, platform::TextAlign::Right)
        .color = kGoldColor;
}

void buildButtons(Engine& engine, SceneObject& canvas, StartScreen& screen) {
    SceneObject& play =
        labelledButton(engine, "b_play", canvas, {0.5f, 0}, {0, 70}, {600, 190}, {0.2f, 0.68f, 0.3f, 1}, "PLAY", 110);
    play.get<platform::Image>()->cornerRadius = 48;
    play.get<platform::Button>()->addHandler(screen, "StartGame");

    SceneObject& sounds = labelledButton(engine, "b_sounds", canvas, {1, 0}, {-40, 40}, {320, 100},
                                         {0.2f, 0.42f, 0.7f, 1}, "SOUND ON", 40);
    sounds.findChild("Text")->setName("t_sounds");
    sounds.get<platform::Button>()->addHandler(screen, "ButtonSounds");
}

// A dimmed screen with a card: the title and one hint that MiniTutor picks.
SceneObject& buildMiniTutor(Engine& engine) {
    SceneObject& root = engine.createObject(kMiniTutorTemplate);
    root.add<platform::UiRect>().stretch = true;
    root.add<platform::Image>().color = {0, 0, 0, 0.5f};
    auto& tutor = root.add<MiniTutor>();

    SceneObject& card = panelObject(engine, "Card", &root, {0.5f, 0.5f}, {0, 0}, {1200, 420});
    auto& cardImage = *card.get<platform::Image>();
    cardImage.color.a = 1;  // nothing of the hangar shows through the hint
    cardImage.cornerRadius = 36;
    addText(widgetObject(engine, "Title", &card, {0.5f, 1}, {0, -40}, {1100, 100}), "SETTING SAIL...", 72)
        .color = kGoldColor;
    for (std::size_t i = 0; i < kHints.size(); ++i) {
        const std::string name = "Tutor" + std::to_string(i);
        SceneObject& hint = widgetObject(engine, name.c_str(), &card, {0.5f, 0}, {0, 60}, {1100, 200});
        addText(hint, kHints[i], 48);
        hint.setActive(false);
        tutor.tutors.emplace_back(&hint);
    }
    return root;
}

}  // namespace

void registerMenuTemplates(Engine& engine) { engine.templates().add(kMiniTutorTemplate, buildMiniTutor); }

void buildMenuScene(Engine& engine) {
    buildShowcase(engine);
    buildCatalogue(engine);
    SceneObject& canvas = buildCanvas(engine);
    buildHeader(engine, canvas);

    SceneObject& manager = engine.createObject("StartScreen");
    auto& screen = manager.add<StartScreen>();
    screen.miniTutor = engine.templates().get(kMiniTutorTemplate);
    screen.showcaseReach = 9;  // the two smallest hulls at full size, bigger ones scaled to match
    buildButtons(engine, canvas, screen);
    engine.createObject("RewieController").add<RewieController>();
}

}  // namespace game
