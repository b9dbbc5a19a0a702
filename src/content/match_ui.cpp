/*
 * Lays out the match interface on a new canvas: counters at the top left, the experience bar at
 * the top centre, and two buttons at the bottom right. The texts are created with starting values
 * under fixed object names, while the buttons send their presses to the director by handler name.
 * Renaming an object or a handler here therefore has to be matched where that name is used.
 */
#include "content/match_ui.h"

#include "battle/level_progress.h"
#include "content/ui_builders.h"
#include "platform/ui/widgets.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

void buildCounters(Engine& engine, SceneObject& canvas) {
    // Anchor y is 1 at the top, so negative offsets go down. Captions start at 40, their values at
    // 260, and the second row lies 70 lower.
    constexpr Vec2 topLeft{0, 1};
    addText(widgetObject(engine, "l_players", &canvas, topLeft, {40, -40}, {220, 60}), "SHIPS", 40,
            platform::TextAlign::Left);
    addText(widgetObject(engine, "t_players", &canvas, topLeft, {260, -40}, {160, 60}), "0", 48,
            platform::TextAlign::Left);
    addText(widgetObject(engine, "l_kills", &canvas, topLeft, {40, -110}, {220, 60}), "KILLS", 40,
            platform::TextAlign::Left);
    addText(widgetObject(engine, "t_kills", &canvas, topLeft, {260, -110}, {160, 60}), "0", 48,
            platform::TextAlign::Left);
}

void buildExperience(Engine& engine, SceneObject& canvas) {
    constexpr Vec2 top{0.5f, 1};
    SceneObject& frame = widgetObject(engine, "levelFrame", &canvas, top, {0, -36}, {640, 34});
    auto& back = frame.add<platform::Image>();
    back.color = {0, 0, 0, 0.45f};
    back.cornerRadius = 8;
    // Ten units narrower than the frame behind it, which leaves 5 units of the dark frame showing
    // at each end.
    SceneObject& bar = widgetObject(engine, "levelProgress", &canvas, top, {0, -40}, {630, 26});
    auto& fill = bar.add<platform::Image>();
    fill.color = {1, 0.82f, 0.25f, 1};
    fill.fill = platform::FillMethod::Horizontal;
    // The bar is revealed horizontally by this fraction, and starts empty to match the caption's
    // level 0.
    fill.fillAmount = 0;
    fill.cornerRadius = 6;
    bar.add<LevelProgress>();
    addText(widgetObject(engine, "textLevel", &canvas, top, {0, -80}, {400, 56}), "LEVEL 0", 40,
            platform::TextAlign::Center);
}

void buildButtons(Engine& engine, SceneObject& canvas, GameManager& director) {
    constexpr Vec2 bottomRight{1, 0};
    // The toggle's two texts and its image take the on/off colour together.
    SceneObject& autoButton = widgetObject(engine, "ButtonAuto", &canvas, bottomRight, {-60, 300}, {220, 110});
    // No colour is set here, unlike on the fire button, because it depends on the toggle's state.
    auto& autoImage = autoButton.add<platform::Image>();
    autoImage.cornerRadius = 20;
    autoButton.add<platform::Button>().addHandler(director, "ButtonAutoAttack");
    addText(widgetObject(engine, "Textaaa", &autoButton, {0.5f, 1}, {0, -8}, {200, 50}), "AUTO", 36,
            platform::TextAlign::Center);
    addText(widgetObject(engine, "textAuto", &autoButton, {0.5f, 0}, {0, 8}, {200, 50}), "OFF", 36,
            platform::TextAlign::Center);

    SceneObject& fire = widgetObject(engine, "ButtonFire", &canvas, bottomRight, {-60, 60}, {220, 200});
    auto& fireImage = fire.add<platform::Image>();
    fireImage.color = {0.85f, 0.2f, 0.15f, 0.9f};
    // Half the button's height of 200, so the ends are fully round.
    fireImage.cornerRadius = 100;
    fire.add<platform::Button>().addHandler(director, "ButtonFire");
    addText(widgetObject(engine, "t_fire", &fire, {0.5f, 0.5f}, {0, 0}, {200, 80}), "FIRE", 48,
            platform::TextAlign::Center);
}

}  // namespace

void buildMatchUi(Engine& engine, GameManager& director) {
    // The canvas comes first because the three builders below parent their objects to it.
    SceneObject& canvas = buildCanvas(engine);
    buildCounters(engine, canvas);
    buildExperience(engine, canvas);
    buildButtons(engine, canvas, director);
}

}  // namespace game
