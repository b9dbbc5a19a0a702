#include "content/reward_scene.h"

#include "content/calm_sea.h"
#include "content/sound_clips.h"
#include "content/ui_builders.h"
#include "platform/audio/audio.h"
#include "results/results_summary.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

constexpr platform::Color kCaption{0.7f, 0.8f, 0.9f, 1};

// A caption over a big number, in one column of the card.
void figure(Engine& engine, SceneObject& card, const char* captionName, const char* caption, const char* name,
            float x) {
    addText(widgetObject(engine, captionName, &card, {0.5f, 0.5f}, {x, 0}, {400, 60}), caption, 44)
        .color = kCaption;
    addText(widgetObject(engine, name, &card, {0.5f, 0.5f}, {x, -95}, {400, 120}), "0", 110);
}

}  // namespace

void buildRewardScene(Engine& engine) {
    buildCalmSea(engine, {{0, 9, -30}, 8});
    SceneObject& canvas = buildCanvas(engine);

    SceneObject& holder = engine.createObject("ResultsSummary");
    auto& summary = holder.add<ResultsSummary>();
    holder.add<platform::AudioSource>().clip = clips::kClick;

    SceneObject& card = panelObject(engine, "ResultCard", &canvas, {0.5f, 0.5f}, {0, 80}, {1000, 480});
    card.get<platform::Image>()->cornerRadius = 40;
    platform::Text& status =
        addText(widgetObject(engine, "t_status", &card, {0.5f, 1}, {0, -30}, {900, 130}), "", 100);
    status.color = {1, 0.84f, 0.3f, 1};
    figure(engine, card, "l_place", "PLACE", "t_place", -220);
    figure(engine, card, "l_kills", "KILLS", "t_kills", 220);

    SceneObject& next = labelledButton(engine, "b_continue", canvas, {0.5f, 0}, {0, 70}, {600, 170},
                                       {0.2f, 0.68f, 0.3f, 1}, "CONTINUE", 80);
    next.get<platform::Image>()->cornerRadius = 44;
    next.get<platform::Button>()->addHandler(summary, "ButtonMainMenu");
}

}  // namespace game
