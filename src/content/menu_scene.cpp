/*
 * Assembles the hangar scene: the 3D stage, a catalogue of hulls, and a canvas with a main view,
 * two shops, a cannons page, a buy button, a top bar and a popup. A single menu manager ties them
 * together. The panel builders store pointers to their roots in it, and the buttons call it back
 * by handler name, so it must exist before the panels are built. Templates are looked up by name
 * during the build and have to be registered beforehand. Two extra scenes open the same hangar
 * directly on a shop.
 */
#include "content/menu_scene.h"

#include <string>

#include "battle/game_manager.h"
#include "content/balance.h"
#include "content/battle_templates.h"
#include "content/menu_stage.h"
#include "content/menu_templates.h"
#include "content/menu_widgets.h"
#include "content/reward_scene.h"
#include "content/skin_catalog.h"
#include "content/sound_clips.h"
#include "hangar/info_plane.h"
#include "hangar/menu_manager.h"
#include "hangar/pulse.h"
#include "hangar/skin_shop.h"
#include "hangar/tutorial_menu.h"
#include "hangar/upgrades.h"
#include "hangar/video_offer.h"
#include "platform/audio/audio.h"
#include "results/reward_scene.h"
#include "services/review_controller.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

// The hangar holds the director switched off, as the catalogue of hulls.
void buildCatalogue(Engine& engine) {
    auto& catalogue = engine.createObject("GameManager").add<GameManager>();
    catalogue.GameScene = false;
    // Looked up by name, so the ship template must be registered before this scene is built.
    catalogue.ShipController = engine.templates().get(kShipTemplate);
    fillSkinCatalog(catalogue, engine.templates());
}

// Under the sound switch, on the main view only (the shops' panels reach up
// there): a video that pays gold, pressable while one is loaded.
void buildGoldVideoButton(Engine& engine, SceneObject& main) {
    addVideoIcon(engine);
    const std::string label = "+" + std::to_string(balance::goldVideoReward);
    // The helper's own label stays empty because the face has three parts: the video icon at the
    // left, the reward in the middle and a coin at the right.
    SceneObject& video =
        labelledButton(engine, "b_goldVideo", main, {1, 1}, {-40, -290}, {360, 84}, kVideoColor, "", 36);
    addText(widgetObject(engine, "t_goldVideo", &video, {0.5f, 0.5f}, {0, 0}, {160, 84}), label.c_str(), 40);
    auto& icon = widgetObject(engine, "i_video", &video, {0, 0.5f}, {52, 0}, {60, 60}).add<platform::Image>();
    icon.sprite = kVideoIcon;
    // The icon lets presses through to the button it lies on.
    icon.raycastTarget = false;
    coinBadge(engine, video, {1, 0.5f}, {-52, 0}, 48);
    // The component that answers the press sits on the button itself, not on the menu manager.
    video.get<platform::Button>()->addHandler(video.add<RW>(), "ShowRWad");
    video.add<VideoOffer>();
}

// Always on screen: the captain's name, the gold and the sound switch. The
// top-left corner is left to the banner strip.
void buildTopBar(Engine& engine, SceneObject& canvas, MenuManager& mm) {
    // The offset of -420 is the gold panel's -40 less its width of 360 and a gap of 20, so
    // changing that width means moving this panel too.
    SceneObject& captain = panelObject(engine, "CaptainPanel", &canvas, {1, 1}, {-420, -40}, {470, 130});
    // A second anchor, offset and size for tall screens, where the panel moves to the left edge
    // and lower down.
    placeWhenTall(captain, {0, 1}, {40, -140}, {470, 130});
    addText(widgetObject(engine, "l_nickname", &captain, {0, 1}, {28, -10}, {300, 40}), "CAPTAIN", 30,
            platform::TextAlign::Left)
        .color = kCaptionColor;
    SceneObject& field = widgetObject(engine, "InputField", &captain, {0, 0}, {20, 12}, {430, 70});
    field.add<platform::Image>().color = {1, 1, 1, 0.08f};
    field.get<platform::Image>()->cornerRadius = 12;
    addText(field, "", 44, platform::TextAlign::Left);
    // The image, the text and the input field share one object: the text starts empty, and the
    // placeholder is given to the field separately.
    field.add<platform::InputField>().placeholder = "your name";

    SceneObject& gold = panelObject(engine, "GoldPanel", &canvas, {1, 1}, {-40, -40}, {360, 130});
    addText(widgetObject(engine, "l_gold", &gold, {1, 1}, {-28, -10}, {300, 40}), "GOLD", 30,
            platform::TextAlign::Right)
        .color = kCaptionColor;
    coinBadge(engine, gold, {0, 0.5f}, {26, -14}, 56);
    addText(widgetObject(engine, "t_gold", &gold, {1, 0}, {-28, 12}, {250, 70}), "0", 56, platform::TextAlign::Right)
        .color = kGoldColor;

    SceneObject& sounds = labelledButton(engine, "b_sounds", canvas, {1, 1}, {-40, -190}, {360, 84},
                                         {0.2f, 0.42f, 0.7f, 1}, "SOUND ON", 36);
    // The helper names its caption "Text"; it is renamed so that the sound caption can be told
    // apart from those of the other buttons.
    sounds.findChild("Text")->setName("t_sounds");
    sounds.get<platform::Button>()->addHandler(mm, "ButtonSounds");
}

// A pulsing arrow beside a button, lit while something there is affordable.
void purchaseArrow(Engine& engine, SceneObject& button, const char* name) {
    // The name is passed in because there are four arrows: S1 and C1 on the main view, C2 and S2
    // on the links between the shops.
    SceneObject& arrow = widgetObject(engine, name, &button, {1, 0.5f}, {72, 0}, {60, 60});
    auto& image = arrow.add<platform::Image>();
    image.sprite = kArrowPicture;
    image.color = kGoldColor;
    image.raycastTarget = false;
    arrow.add<Pulse>();
    // Starts unlit, so nothing is advertised before something has been found affordable.
    arrow.setActive(false);
}

void buildMainPanel(Engine& engine, SceneObject& canvas, MenuManager& mm) {
    SceneObject& main = engine.createObject("MainScene", &canvas);
    main.add<platform::UiRect>().stretch = true;
    mm.MainScene = &main;

    SceneObject& play = labelledButton(engine, "b_play", main, {1, 0}, {-40, 40}, {500, 170}, kPlayColor, "PLAY", 100);
    play.get<platform::Image>()->cornerRadius = 48;
    play.get<platform::Button>()->addHandler(mm, "StartGame");

    // One row per navigation button. The view is the tail of the handler name, and a null arrow
    // means the button gets none, as with the cannons.
    struct Nav {
        const char* name;
        const char* label;
        const char* view;
        float y;
        const char* arrow;
    };
    // Rows are 130 apart for a height of 110, leaving gaps of 20.
    const Nav navs[] = {{"b_ships", "SHIPS", "Ships", 300, "upgradeArrowS1"},
                        {"b_capitan", "CAPTAINS", "Capitan", 170, "upgradeArrowC1"},
                        {"b_cannons", "CANNONS", "Cannons", 40, nullptr}};
    for (const Nav& n : navs) {
        SceneObject& b = labelledButton(engine, n.name, main, {0, 0}, {40, n.y}, {340, 110}, kNavColor, n.label, 48);
        // Joins to "ButtonMenuShips", "ButtonMenuCapitan" or "ButtonMenuCannons", so the view
        // strings must match the manager's handler names exactly.
        b.get<platform::Button>()->addHandler(mm, std::string("ButtonMenu") + n.view);
        if (n.arrow) purchaseArrow(engine, b, n.arrow);
    }
    buildGoldVideoButton(engine, main);
}

// Shared by the two shops and the cannons page; the press returns to the main view through the
// manager.
SceneObject& backButton(Engine& engine, SceneObject& panel, MenuManager& mm) {
    SceneObject& back = labelledButton(engine, "b_back", panel, {0, 0}, {40, 40}, {260, 110}, kNavColor, "BACK", 48);
    back.get<platform::Button>()->addHandler(mm, "ButtonMenuMenu");
    return back;
}

// A stretched container moved out of sight as a whole, with a titled grid
// panel and a link to the other shop, whose purchase arrow it carries.
SceneObject& shopPanel(Engine& engine, SceneObject& canvas, MenuManager& mm, const char* name, const char* title,
                       Vec2 size, SceneObject*& gridPanel) {
    SceneObject& shop = engine.createObject(name, &canvas);
    shop.add<platform::UiRect>().stretch = true;
    // Handed back through the reference parameter, while the return value is the stretched
    // container. Callers need both: the manager keeps the container, and the grid goes into this
    // panel.
    gridPanel = &panelObject(engine, "GridPanel", &shop, {0, 1}, {40, -190}, size);
    placeWhenTall(*gridPanel, {0.5f, 1}, {0, -330}, size);
    addText(widgetObject(engine, "Title", gridPanel, {0, 1}, {30, -12}, {size.x / 2, 70}), title, 52,
            platform::TextAlign::Left)
        .color = kGoldColor;
    // The object name also decides which shop this is. Any name but "Ships" takes the captains'
    // branch, which links back to the ships.
    const bool ships = std::string(name) == "Ships";
    SceneObject& other = labelledButton(engine, ships ? "b_toCapitan" : "b_toShips", *gridPanel, {1, 1}, {-20, -16},
                                        {250, 62}, kNavColor, ships ? "CAPTAINS" : "SHIPS", 34);
    other.get<platform::Button>()->addHandler(mm, ships ? "ButtonMenuCapitan" : "ButtonMenuShips");
    purchaseArrow(engine, other, ships ? "upgradeArrowC2" : "upgradeArrowS2");
    return shop;
}

SceneObject& gridContent(Engine& engine, SceneObject& panel, const char* name, bool ships, int columns, Vec2 step,
                         const char* cellTemplate) {
    // A point without size, placed at the centre of the first cell: half a step in from a left
    // margin of 24 and a top margin of 90. A step of 200 by 180 would put it at 124, -180.
    SceneObject& content = widgetObject(engine, name, &panel, {0, 1}, {24 + step.x / 2, -90 - step.y / 2}, {0, 0});
    auto& grid = content.add<FillGrid>();
    // The two flags are set as opposites, so a grid lists either hulls or captains.
    grid.Ships = ships;
    grid.Capitan = !ships;
    grid.columns = columns;
    grid.cellStep = step;
    grid.cellTemplate = engine.templates().get(cellTemplate);
    return content;
}

void buildShipsPanel(Engine& engine, SceneObject& canvas, MenuManager& mm) {
    // Filled in by the call below, and valid from then on.
    SceneObject* gridPanel = nullptr;
    SceneObject& shop = shopPanel(engine, canvas, mm, "Ships", "SHIPS", {700, 620}, gridPanel);
    mm.Ships = &shop;
    // Hulls are laid out three to a row; the captains' shop uses four.
    mm.ContentShip = &gridContent(engine, *gridPanel, "ContentShip", true, 3, kHullCellStep, kHullCellTemplate);
    backButton(engine, shop, mm);

    SceneObject& stats = panelObject(engine, "StatsShip", &shop, {1, 1}, {-40, -300}, {480, 600});
    placeWhenTall(stats, {0.5f, 0}, {0, 170}, {480, 600});
    mm.StatsShip = &stats;
    SceneObject& heading = widgetObject(engine, "visual", &stats, {0.5f, 1}, {0, -10}, {540, 64});
    addText(heading, "UPGRADES", 44).color = kGoldColor;
    // One line per balance entry, 86 units apart: -76, -162, -248 and so on. A further entry
    // lengthens the list downward, so the panel's height of 600 has to leave room for it.
    for (std::size_t i = 0; i < std::size(balance::upgradeRows); ++i)
        upgradeRow(engine, stats, balance::upgradeRows[i], -76 - 86 * static_cast<float>(i));
}

void buildCapitanPanel(Engine& engine, SceneObject& canvas, MenuManager& mm) {
    SceneObject* gridPanel = nullptr;
    SceneObject& shop = shopPanel(engine, canvas, mm, "Capitan", "CAPTAINS", {820, 630}, gridPanel);
    mm.Capitan = &shop;
    mm.ContentCapitan =
        &gridContent(engine, *gridPanel, "ContentCapitan", false, 4, kCapitanCellStep, kCapitanCellTemplate);
    backButton(engine, shop, mm);
}

void buildCannonsPanel(Engine& engine, SceneObject& canvas, MenuManager& mm) {
    SceneObject& panel = engine.createObject("Cannons", &canvas);
    panel.add<platform::UiRect>().stretch = true;
    // Stored like the shops' containers, so the manager can show and hide this page with the other
    // views.
    mm.Cannons = &panel;
    SceneObject& card = panelObject(engine, "CannonCard", &panel, {0, 1}, {40, -190}, {760, 560});
    placeWhenTall(card, {0.5f, 1}, {0, -330}, {880, 600});
    addText(widgetObject(engine, "Title", &card, {0.5f, 1}, {0, -12}, {740, 70}), "CANNONS", 52).color = kGoldColor;
    addText(widgetObject(engine, "t_cannons", &card, {0.5f, 1}, {0, -100}, {700, 440}),
            "BROADSIDE CANNONS fire from both sides at the nearest ship.\n\n"
            "CHAIN SHOT flies from the bow and slows the ship it hits.\n\n"
            "MINES drop from the stern and wait for whoever follows.\n\n"
            "Buy more of each for a hull in SHIPS.",
            34);
    backButton(engine, panel, mm);
}

void buildBuyButton(Engine& engine, SceneObject& canvas, MenuManager& mm) {
    // A child of the canvas, not of either shop, so one button can serve both.
    SceneObject& buy = labelledButton(engine, "ButtonBuy", canvas, {0, 0}, {330, 40}, {430, 130}, kPlayColor, "", 56);
    placeWhenTall(buy, {1, 0}, {-40, 40}, {430, 130});
    // The helper's caption is switched off because the face is built from three parts instead: the
    // word, a coin and the price.
    buy.findChild("Text")->setActive(false);
    addText(widgetObject(engine, "l_buy", &buy, {0, 0.5f}, {30, 0}, {150, 100}), "BUY", 56, platform::TextAlign::Left);
    coinBadge(engine, buy, {0, 0.5f}, {170, 0}, 60);
    auto& offer = buy.add<ButtonBuy>();
    // The component keeps a pointer to the price text, which lives under the same button.
    offer.textPrice = &addTextObject(engine, buy, "t_price", {1, 0.5f}, {-26, 0}, {170, 100}, 56);
    buy.get<platform::Button>()->addHandler(offer, "TryBuy");
    mm.ButtonBuy = &buy;
}

// The popup that says why a purchase did not happen; hidden (no height) at first.
void buildInfoText(Engine& engine, SceneObject& canvas) {
    SceneObject& popup = panelObject(engine, "InfoText", &canvas, {0.5f, 0.5f}, {0, 120}, {900, 150});
    popup.get<platform::Image>()->raycastTarget = false;
    // Flattened instead of deactivated, so the object stays active and its component can go on
    // running.
    popup.setLocalScale({1, 0, 1});
    auto& plane = popup.add<InfoPlane>();
    // The order counts, as the colours are told apart by position: red is 0 and gold is 1.
    plane.ColorTemplate = {{1, 0.42f, 0.36f, 1}, kGoldColor};
    plane.speed = 6;
    SceneObject& text = widgetObject(engine, "t_info", &popup, {0.5f, 0.5f}, {}, {880, 140});
    addText(text, "", 60);
    // The component gets the text object itself, so the message can be changed apart from the
    // panel.
    plane.t_info = &text;
}

void buildSounds(Engine& engine, SceneObject& managerObject) {
    // The click sits on the manager's own object and the coins on a separate one, since each
    // source holds a single clip.
    managerObject.add<platform::AudioSource>().clip = std::string(clips::kClick);
    engine.createObject("s_coins").add<platform::AudioSource>().clip = std::string(clips::kCoins);
}

// Opens a view of the hangar on its first frame, as its button would.
class OpenHangarView : public platform::Behaviour {
public:
    std::string view;
    void onStart() override {
        // Waits for the start callback so that the whole scene is built before the view changes.
        // Without a manager it does nothing.
        if (MenuManager* mm = findMenuManager(engine())) mm->ButtonMenu(view);
    }
};

}  // namespace

// Adds one scene per shop, named after the menu scene with a slash and the view, such as "/Ships"
// at the end. The lambda keeps a copy of the pointer, which stays valid after the loop because it
// points to a string literal.
void registerMenuShopViews(platform::SceneRegistry& scenes) {
    for (const char* view : {"Ships", "Capitan"})
        scenes.add(std::string(kMenuScene) + "/" + view, [view](Engine& e) {
            buildMenuScene(e);
            // The view is set right after the component is added, before its start callback reads
            // it.
            e.createObject("OpenView").add<OpenHangarView>().view = view;
        });
}

void registerMenuTemplates(Engine& engine) { registerMenuTemplateSet(engine); }

// The order matters in two places: the canvas and the manager come before the panels, which are
// parented to the one and wired to the other.
void buildMenuScene(Engine& engine) {
    buildMenuStage(engine);
    buildCatalogue(engine);
    registerMenuPictures(engine);
    SceneObject& canvas = buildCanvas(engine);

    SceneObject& managerObject = engine.createObject("MenuManager");
    buildSounds(engine, managerObject);
    auto& mm = managerObject.add<MenuManager>();
    // Both templates come from the registry by name, so the menu's templates must be registered
    // before this runs.
    mm.miniTutor = engine.templates().get(kMiniTutorTemplate);
    mm.UpgradeWindow = engine.templates().get(kUpgradeWindowTemplate);
    // The shop views look past the panels at the ship and the captain's plinth.
    mm.shipsView = {-2.3f, 42.4f, -36};
    mm.capitanView = {-39.6f, 45, -36};

    // The first five builders also store their root objects in the manager; the top bar only wires
    // its sound button to it.
    buildMainPanel(engine, canvas, mm);
    buildShipsPanel(engine, canvas, mm);
    buildCapitanPanel(engine, canvas, mm);
    buildCannonsPanel(engine, canvas, mm);
    buildBuyButton(engine, canvas, mm);
    buildTopBar(engine, canvas, mm);
    buildInfoText(engine, canvas);
    buildMenuTutorial(engine, canvas);
    engine.createObject("RewieController").add<RewieController>();
}

}  // namespace game
