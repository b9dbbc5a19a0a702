/*
 * Lays out the results screen and paints the play icon for its video button. buildRewardScene
 * readies the icon, the sea and the canvas, then creates the RewardScene component, and only then
 * the card and the buttons. Buttons are tied to their components by method name, so a component
 * must exist before the button that calls it is wired, and renaming a method means changing the
 * string here too.
 */
#include "content/reward_scene.h"

#include <algorithm>
#include <cmath>

#include "content/calm_sea.h"
#include "content/menu_widgets.h"
#include "content/sound_clips.h"
#include "content/ui_builders.h"
#include "platform/audio/audio.h"
#include "results/reward_scene.h"
#include "services/banner_ad.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

constexpr Color kCaption{0.7f, 0.8f, 0.9f, 1};
constexpr Color kGold{1, 0.84f, 0.3f, 1};

// A caption over a big number, in one column of the card.
platform::Text& figure(Engine& engine, SceneObject& card, const char* captionName, const char* caption,
                       const char* name, float x) {
    // Caption and number share the column's x. The number's text is returned so that the caller
    // can restyle it, as the gold column does.
    addText(widgetObject(engine, captionName, &card, {0.5f, 0.5f}, {x, 40}, {360, 60}), caption, 44).color = kCaption;
    return addText(widgetObject(engine, name, &card, {0.5f, 0.5f}, {x, -60}, {360, 140}), "0", 120);
}

// A caption and its value side by side on the card's footer line.
void ledger(Engine& engine, SceneObject& card, const char* captionName, const char* caption, const char* name,
            float x) {
    // The caption is aligned right and the value left, so the two meet near x however long either
    // text grows.
    addText(widgetObject(engine, captionName, &card, {0.5f, 0}, {x - 170, 56}, {320, 60}), caption, 38,
            platform::TextAlign::Right)
        .color = kCaption;
    addText(widgetObject(engine, name, &card, {0.5f, 0}, {x + 120, 56}, {220, 60}), "0", 46, platform::TextAlign::Left)
        .color = kGold;
}

SceneObject& actionButton(Engine& engine, const char* name, SceneObject& canvas, float x, Color color,
                          const char* label) {
    // The buttons are 480 wide and stand at x = -560, 0 and 560, which leaves gaps of 80.
    SceneObject& b = labelledButton(engine, name, canvas, {0.5f, 0}, {x, 60}, {480, 160}, color, label, 64);
    b.get<platform::Image>()->cornerRadius = 44;
    return b;
}

void buildDoublingButton(Engine& engine, SceneObject& canvas) {
    // The button's own label stays empty because the icon and the "x2" text are laid over it as
    // children.
    SceneObject& x2 = actionButton(engine, "b_x2", canvas, 0, kVideoColor, "");
    auto& label = addText(widgetObject(engine, "t_x2", &x2, {0.5f, 0.5f}, {50, 0}, {260, 150}), "x2", 96);
    label.color = {1, 1, 1, 1};
    auto& icon = widgetObject(engine, "i_video", &x2, {0.5f, 0.5f}, {-110, 0}, {110, 110}).add<platform::Image>();
    icon.sprite = kVideoIcon;
    // The icon covers part of the button, so it is kept out of raycasts and leaves the press to
    // the button beneath.
    icon.raycastTarget = false;
    auto& rw = x2.add<RW>();
    rw.RwButtonl = &x2;
    x2.get<platform::Button>()->addHandler(rw, "Showx2RW");
}

}  // namespace

platform::Picture videoIconPicture(int size) {
    platform::Picture p(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, which keeps the disc symmetric: at size
            // 128 the first column is at -63.5 and the last at 63.5.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            // Alpha falls from 1 to 0 across the outermost pixel, which smooths the rim; a pixel
            // 63.5 from the centre of a 64 radius gets 0.5.
            const float disc = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // The triangle points right, its tip 0.55 r out, its back at -0.35 r.
            const float u = dx / r, v = std::fabs(dy / r);
            // The half-height shrinks evenly toward the tip: 0.54 at the back edge, 0.33 at u = 0
            // and nothing at 0.55.
            const bool play = u > -0.35f && u < 0.55f && v < (0.55f - u) * 0.6f;
            const Color c = play ? Color{0.95f, 0.5f, 0.1f, disc} : Color{1, 1, 1, disc};
            p.set(x, y, c);
        }
    return p;
}

void addVideoIcon(Engine& engine) {
    auto* pictures = engine.service<platform::PictureLibrary>();
    // The scene can be built many times, so the icon is painted only if the library lacks it. With
    // no library the call does nothing.
    if (pictures && !pictures->find(kVideoIcon)) pictures->add(kVideoIcon, videoIconPicture(128));
}

void buildRewardScene(Engine& engine) {
    // Comes first so that the picture is there before the doubling button names it as its sprite.
    addVideoIcon(engine);
    buildCalmSea(engine, {{0, 9, -30}, 8});
    SceneObject& canvas = buildCanvas(engine);

    SceneObject& holder = engine.createObject("RewardScene");
    auto& screen = holder.add<RewardScene>();
    holder.add<platform::AudioSource>().clip = clips::kClick;
    holder.add<BannerAd>().callBanner = true;  // the banner comes back after a match hid it

    SceneObject& card = panelObject(engine, "ResultCard", &canvas, {0.5f, 0.5f}, {0, 90}, {1240, 640});
    card.get<platform::Image>()->cornerRadius = 48;
    platform::Text& status =
        addText(widgetObject(engine, "t_status", &card, {0.5f, 1}, {0, -40}, {1100, 150}), "VICTORY!", 120);
    status.color = kGold;
    figure(engine, card, "l_place", "PLACE", "t_place", -400);
    figure(engine, card, "l_kills", "KILLS", "t_kills", 0);
    figure(engine, card, "l_goldCount", "GOLD", "t_goldCount", 400).color = kGold;
    auto& rule = widgetObject(engine, "Rule", &card, {0.5f, 0}, {0, 140}, {1100, 4}).add<platform::Image>();
    rule.color = {1, 1, 1, 0.15f};
    rule.raycastTarget = false;
    ledger(engine, card, "l_gold", "THIS MATCH", "t_gold", -250);
    ledger(engine, card, "l_goldTotal", "YOUR GOLD", "t_goldTotal", 300);

    SceneObject& menu = actionButton(engine, "b_menu", canvas, -560, {0.25f, 0.4f, 0.62f, 1}, "HANGAR");
    menu.get<platform::Button>()->addHandler(screen, "ButtonMainMenu");
    buildDoublingButton(engine, canvas);
    SceneObject& next = actionButton(engine, "b_next", canvas, 560, {0.2f, 0.68f, 0.3f, 1}, "NEXT");
    next.get<platform::Button>()->addHandler(screen, "ButtonNext");
    // Lies exactly over b_next and calls the same method, so just one of the two should be visible
    // at a time.
    SceneObject& again = actionButton(engine, "b_tryagain", canvas, 560, {0.2f, 0.68f, 0.3f, 1}, "TRY AGAIN");
    again.get<platform::Button>()->addHandler(screen, "ButtonNext");
}

}  // namespace game
