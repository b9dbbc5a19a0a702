/*
 * Builds the widget trees of the hangar's shop cells, upgrade window, loading hint card and
 * tutorial bubbles, and ties them to the components that run them. A builder puts the component on
 * the root object, stores pointers to the child widgets in it and routes button presses to it by
 * handler name. The templates are registered with the engine under their names, while the tutorial
 * is created at once on the canvas it is given. Many texts and pictures are left blank here, so
 * the trees carry layout and wiring, not content.
 */
#include "content/menu_templates.h"

#include <array>
#include <string>

#include "content/menu_scene.h"
#include "content/menu_widgets.h"
#include "hangar/mini_tutor.h"
#include "hangar/skin_shop.h"
#include "hangar/tutorial_menu.h"
#include "hangar/upgrades.h"
#include "platform/ui/widgets.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

// The array's size is written out, so it must change with the list: a larger size would leave null
// pointers that the loop in buildMiniTutor passes on as text.
constexpr std::array<const char*, 4> kHints = {
    "Stay inside the ring:\nthe sea outside it hurts every ship",
    "Pick up barrels: some give experience,\nothers mend your hull",
    "Each level lets you pick one of three skills",
    "Most of your cannons fire from the sides:\nturn your broadside to the enemy",
};

// A cell: its picture, a name, a price badge that goes once the skin is
// owned, and for hulls the number of cannons the hull can carry.
SceneObject& buildCell(Engine& engine, const char* name, Vec2 size, bool hull) {
    SceneObject& cell = engine.createObject(name);
    auto& rect = cell.add<platform::UiRect>();
    rect.size = size;
    auto& back = cell.add<platform::Image>();
    back.cornerRadius = 18;
    auto& grid = cell.add<OnGridButton>();
    // The handler is a string, so renaming the method on OnGridButton means changing it here too;
    // the compiler does not compare the two.
    cell.add<platform::Button>().addHandler(grid, "ButtonPress");

    // A hull's picture is sized from the cell's width and a captain's from its height. A 206 by
    // 236 hull cell gets 166 by about 120, and a 180 by 160 captain cell gets a square of 114.
    const float iconSize = hull ? size.x - 40 : size.y - 46;
    SceneObject& icon =
        widgetObject(engine, "Icon", &cell, {0.5f, 1}, {0, -8}, {iconSize, hull ? iconSize * 0.72f : iconSize});
    icon.add<platform::Image>().raycastTarget = false;
    grid.Icon = &icon;

    SceneObject& title = widgetObject(engine, "Title", &cell, {0.5f, 0}, {0, 50}, {size.x - 10, 40});
    addText(title, "", 30);
    grid.Title = &title;

    SceneObject& badge = widgetObject(engine, "PriceBadge", &cell, {0.5f, 0}, {0, 6}, {size.x - 20, 44});
    auto& badgeBack = badge.add<platform::Image>();
    badgeBack.color = {0, 0, 0, 0.45f};
    badgeBack.cornerRadius = 14;
    badgeBack.raycastTarget = false;
    coinBadge(engine, badge, {0, 0.5f}, {8, 0}, 34);
    // The price box starts 40 from the badge's left edge at either cell width: 186 - 10 - 136 for
    // a hull and 160 - 10 - 110 for a captain. The coin before it ends at 42, and the
    // right-aligned digits grow towards it.
    SceneObject& price = widgetObject(engine, "Price", &badge, {1, 0.5f}, {-10, 0}, {size.x - 70, 44});
    addText(price, "", 32, platform::TextAlign::Right).color = kGoldColor;
    grid.Price = &price;

    // Captain cells get this panel and both pointers as well, since `hull` changes nothing but the
    // icon's size.
    SceneObject& cannons = widgetObject(engine, "CannonPanel", &cell, {1, 1}, {-6, -6}, {74, 40});
    auto& cannonsBack = cannons.add<platform::Image>();
    cannonsBack.color = {0.1f, 0.14f, 0.22f, 0.85f};
    cannonsBack.cornerRadius = 12;
    cannonsBack.raycastTarget = false;
    SceneObject& count = widgetObject(engine, "MaxCannon", &cannons, {0.5f, 0.5f}, {}, {70, 40});
    addText(count, "", 28);
    grid.MaxCannon = &count;
    grid.CannonPanel = &cannons;
    return cell;
}

// The window over the hangar that buys a step: from, arrow, to, and the price.
SceneObject& buildUpgradeWindow(Engine& engine) {
    SceneObject& root = engine.createObject(kUpgradeWindowTemplate);
    root.add<platform::UiRect>().stretch = true;
    root.add<platform::Image>().color = {0, 0, 0, 0.55f};  // nothing behind it takes a press
    auto& window = root.add<UpgradeWindow>();

    SceneObject& card = panelObject(engine, "Card", &root, {0.5f, 0.5f}, {0, 0}, {760, 460});
    card.get<platform::Image>()->color.a = 1;
    card.get<platform::Image>()->cornerRadius = 36;
    addText(widgetObject(engine, "Title", &card, {0.5f, 1}, {0, -24}, {700, 80}), "UPGRADE", 64).color = kGoldColor;
    SceneObject& icon = widgetObject(engine, "ico", &card, {0.5f, 0.5f}, {0, 50}, {120, 120});
    icon.add<platform::Image>().raycastTarget = false;
    window.ico = &icon;
    // The two numbers stand either side of the icon: they cover -310 to -90 and 90 to 310 from the
    // card's middle, and the icon covers -60 to 60, which leaves a gap of 30 on both sides.
    window.t_from = &addTextObject(engine, card, "t_from", {0.5f, 0.5f}, {-200, 50}, {220, 110}, 84);
    window.t_to = &addTextObject(engine, card, "t_to", {0.5f, 0.5f}, {200, 50}, {220, 110}, 84);
    window.t_to->get<platform::Text>()->color = {0.55f, 1, 0.55f, 1};

    SceneObject& buy = labelledButton(engine, "b_buy", card, {0.5f, 0}, {-130, 40}, {380, 130}, kPlayColor, "", 56);
    // The button's own caption is switched off because a label, a coin and a price take its place.
    // This relies on labelledButton making a "Text" child even for an empty caption.
    buy.findChild("Text")->setActive(false);
    addText(widgetObject(engine, "l_buy", &buy, {0, 0.5f}, {26, 0}, {150, 100}), "BUY", 54, platform::TextAlign::Left);
    coinBadge(engine, buy, {0, 0.5f}, {160, 0}, 56);
    window.price = &addTextObject(engine, buy, "price", {1, 0.5f}, {-24, 0}, {150, 100}, 54);
    buy.get<platform::Button>()->addHandler(window, "BuyThis");

    SceneObject& close = labelledButton(engine, "b_close", card, {0.5f, 0}, {230, 40}, {220, 130},
                                        {0.55f, 0.22f, 0.22f, 1}, "CLOSE", 44);
    close.get<platform::Button>()->addHandler(window, "CancelButton");
    return root;
}

// A dimmed screen with a card: the title and one hint that MiniTutor picks.
SceneObject& buildMiniTutor(Engine& engine) {
    SceneObject& root = engine.createObject(kMiniTutorTemplate);
    root.add<platform::UiRect>().stretch = true;
    root.add<platform::Image>().color = {0, 0, 0, 0.5f};
    auto& tutor = root.add<MiniTutor>();

    SceneObject& card = panelObject(engine, "Card", &root, {0.5f, 0.5f}, {0, 0}, {1200, 420});
    // The upright card is narrower, yet its 920 still holds the title and hints, which are 880
    // wide. Height is tightest in the wide card: of its 420 the title ends 280 above the bottom,
    // just where the hint box (60 + 220) stops.
    placeWhenTall(card, {0.5f, 0.5f}, {0, 0}, {920, 520});
    auto& cardImage = *card.get<platform::Image>();
    cardImage.color.a = 1;  // nothing of the hangar shows through the hint
    cardImage.cornerRadius = 36;
    addText(widgetObject(engine, "Title", &card, {0.5f, 1}, {0, -40}, {880, 100}), "SETTING SAIL...", 72).color =
        kGoldColor;
    // The hints lie on the same spot, so they start hidden and two shown together would overlap. A
    // hint's place in kHints gives both its object name, "Tutor0" to "Tutor3", and its index in
    // `tutors`.
    for (std::size_t i = 0; i < kHints.size(); ++i) {
        const std::string name = "Tutor" + std::to_string(i);
        SceneObject& hint = widgetObject(engine, name.c_str(), &card, {0.5f, 0}, {0, 60}, {880, 220});
        addText(hint, kHints[i], 46);
        hint.setActive(false);
        tutor.tutors.emplace_back(&hint);
    }
    return root;
}

// A hint bubble that points at a control, with a pulsing marker on it.
SceneObject& hintOverlay(Engine& engine, SceneObject& parent, const char* name, const char* text, Vec2 anchor,
                         Vec2 offset, Vec2 tallAnchor, Vec2 tallOffset) {
    SceneObject& overlay = panelObject(engine, name, &parent, anchor, offset, {620, 150});
    placeWhenTall(overlay, tallAnchor, tallOffset, {620, 150});
    overlay.get<platform::Image>()->color = {0.98f, 0.84f, 0.32f, 0.97f};
    // The bubble takes no presses itself, so its background does not block a control beneath it.
    overlay.get<platform::Image>()->raycastTarget = false;
    platform::Text& t = addText(widgetObject(engine, "Text", &overlay, {0.5f, 0.5f}, {}, {590, 140}), text, 38);
    t.color = {0.1f, 0.12f, 0.2f, 1};
    t.outline = 0;
    overlay.setActive(false);
    return overlay;
}

}  // namespace

// A template builder receives just the engine, so the lambdas fix the cell's size and kind. The
// sizes go with the grid steps in menu_widgets.h: a hull step of 222 by 250 leaves gaps of 16 and
// 14 around a 206 by 236 cell, so change them together.
void registerMenuTemplateSet(Engine& engine) {
    engine.templates().add(kMiniTutorTemplate, buildMiniTutor);
    engine.templates().add(kUpgradeWindowTemplate, buildUpgradeWindow);
    engine.templates().add(kHullCellTemplate, [](Engine& e) -> SceneObject& {
        return buildCell(e, "Cell", {206, 236}, true);
    });
    engine.templates().add(kCapitanCellTemplate, [](Engine& e) -> SceneObject& {
        return buildCell(e, "Cell", {180, 160}, false);
    });
}

void buildMenuTutorial(Engine& engine, SceneObject& canvas) {
    SceneObject& holder = engine.createObject("TutorialMenu", &canvas);
    holder.add<platform::UiRect>().stretch = true;
    auto& tutorial = holder.add<TutorialMenu>();
    // The holder fills the canvas, so these anchors are corners and edges of the screen. The
    // second bubble's right edge sits 620 in from the right side, and in an upright window it
    // moves to the bottom centre, 830 up.
    tutorial.step1 = &hintOverlay(engine, holder, "step1", "A gift of 300 gold!\nOpen SHIPS to spend it", {0, 0},
                                  {400, 300}, {0, 0}, {40, 430});
    tutorial.step2 = &hintOverlay(engine, holder, "step2", "Tap a lit upgrade row\nto make your ship stronger", {1, 1},
                                  {-620, -300}, {0.5f, 0}, {0, 830});
}

}  // namespace game
