/*
 * Drives the hangar from button presses and a per-frame check. onCreate registers the button
 * methods and prepares the profile, onStart finds the scene objects and opens the main view, and
 * ButtonMenu then changes views by resetting everything through AnactiveAll and switching on what
 * the chosen view needs. Gold, selection and nickname live in the key-value store, so labels are
 * refreshed by reading it again after a write. BuySkin and StartGame change that store first and
 * the screen afterwards.
 */
#include "hangar/menu_manager.h"

#include <optional>

#include "battle/game_manager.h"
#include "hangar/info_plane.h"
#include "hangar/mini_tutor.h"
#include "hangar/nickname_entry.h"
#include "hangar/skin_shop.h"
#include "hangar/skin_unlock_report.h"
#include "hangar/sound_setting.h"
#include "hangar/upgrades.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "platform/ui/widgets.h"
#include "profile/gold.h"
#include "profile/hangar_setup.h"
#include "profile/nickname_text.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"
#include "profile/start_counts.h"
#include "services/match_report.h"

namespace game {
namespace {

using platform::SceneObject;

constexpr float kMutedAlpha = 0.3f;

// Null both when no object is found under the name and when the object has no T, so callers need a
// single check.
template <class T>
T* named(const platform::Engine& engine, const char* objectName) {
    SceneObject* o = engine.find(objectName);
    return o ? o->get<T>() : nullptr;
}

}  // namespace

MenuManager* findMenuManager(const platform::Engine& engine) { return named<MenuManager>(engine, "MenuManager"); }

void MenuManager::onCreate() {
    registerMethod("StartGame", [this] { StartGame(); });
    registerMethod("ButtonSounds", [this] { ButtonSounds(); });
    // The lambda copies only the pointer, which stays valid because the views are string literals.
    for (const char* view : {"Menu", "Ships", "Cannons", "Capitan"})
        registerMethod(std::string("ButtonMenu") + view, [this, view] { ButtonMenu(view); });
    // With no known price refreshArrows keeps the arrows dark until a lower one is written here.
    minShipPrice = minCapitanPrice = kNoPrice;
    // Clears the code flags and, once per installation, fills a fresh profile.
    if (auto* store = engine().service<platform::KeyValueStore>()) hangarSetup(*store, engine().random());
}

// The scene is complete by now: the panels and arrows it refers to exist.
void MenuManager::onStart() {
    // The shop panels have to be active before AnactiveAll hides them, since it only moves them
    // and never switches them on.
    if (Ships) Ships->setActive(true);
    if (Capitan) Capitan->setActive(true);
    // The arrows start hidden, so they are looked for under the canvas
    // (a plain look-up finds only what is shown).
    SceneObject* canvas = engine().find("Canvas");
    const auto arrow = [&](const char* name) { return canvas ? canvas->findDescendant(name) : nullptr; };
    uaS1 = arrow("upgradeArrowS1");
    uaS2 = arrow("upgradeArrowS2");
    uaC1 = arrow("upgradeArrowC1");
    uaC2 = arrow("upgradeArrowC2");
    // Must be read before AnactiveAll raises the panel by kHiddenRise, or the panels would later
    // be shown at the hidden height. The hull panel's height serves the captain panel too.
    if (Ships) menuY = Ships->localPosition().y;
    AnactiveAll();
    if (MainScene) MainScene->setActive(true);
    curMode = "Main";
    ShipResp = engine().find("ShipResp");
    CapitanResp = engine().find("CapitanResp");
    RespShip(selectedShip());
    // Adding 0 writes nothing and only fills the label.
    SetGold(0);
    applySoundSetting(engine());
    showSoundState();
    if (auto* field = named<platform::InputField>(engine(), "InputField")) {
        // A profile edited by hand may hold anything: the field shows the name
        // as the match will, while the stored text stays until the player edits it.
        if (auto* store = engine().service<platform::KeyValueStore>()) field->text = nicknameAsShown(*store);
        // The callback holds a handle and tests it, so an edit that ends after the manager is gone
        // does nothing.
        field->onEndEdit = [self = platform::Handle<MenuManager>(this)](const std::string&) {
            if (self) self->ChangeNickname();
        };
    }
}

void MenuManager::onFrame() {
    timerPrice += engine().deltaTime();
    // The timer is not reset, so once kArrowsAfter has passed the arrows are checked on every
    // frame.
    if (timerPrice > kArrowsAfter) refreshArrows();
}

// Lit while the gold reaches the cheapest skin still for sale; with nothing
// left for sale they stay off whatever the gold.
void MenuManager::refreshArrows() {
    const int gold = profileInt(engine(), keys::Gold);
    // With 500 gold and a cheapest price of 300 the arrows light. At kNoPrice the first test keeps
    // them off, where 12000 gold would pass the second one alone.
    const bool ships = minShipPrice < kNoPrice && gold >= minShipPrice;
    const bool captains = minCapitanPrice < kNoPrice && gold >= minCapitanPrice;
    // setActive is called only when the state differs, as this runs every frame.
    for (const auto* arrow : {&uaS1, &uaS2})
        if (*arrow && (*arrow)->activeSelf() != ships) (*arrow)->setActive(ships);
    for (const auto* arrow : {&uaC1, &uaC2})
        if (*arrow && (*arrow)->activeSelf() != captains) (*arrow)->setActive(captains);
}

// The common starting point of each view: panels hidden, camera at mainView, upgrade rows on. It
// leaves curMode at "None", so callers set their own mode after it, not before.
void MenuManager::AnactiveAll() {
    curMode = "None";
    moveCamera(mainView);
    if (MainScene) MainScene->setActive(false);
    hidePanel(Ships);
    if (Cannons) Cannons->setActive(false);
    hidePanel(Capitan);
    if (ButtonBuy) ButtonBuy->setActive(false);
    if (StatsShip) StatsShip->setActive(true);
}

void MenuManager::ButtonMenu(const std::string& bName) {
    playClick();
    if (bName == "Menu") {
        AnactiveAll();
        if (MainScene) MainScene->setActive(true);
        curMode = "Main";
        RespShip(selectedShip());
    } else if (bName == "Ships") {
        AnactiveAll();
        showPanel(Ships);
        curMode = "Ships";
        moveCamera(shipsView);
        RespShip(selectedShip());
        // A negative number marks the stored selection, which is also the hull RespShip has just
        // put on show.
        RefreshShipColor(-1);
        refreshUpgradeRows(StatsShip);
    } else if (bName == "Cannons") {
        AnactiveAll();
        if (Cannons) Cannons->setActive(true);
        moveCamera(cannonsView);
    } else if (bName == "Capitan") {
        AnactiveAll();
        curMode = "Capitan";
        showPanel(Capitan);
        moveCamera(capitanView);
        RefreshCapitanColor(-1);
    } else {
        // An unknown name is caught before anything is reset, so the current view stays up.
        engine().log().debug("ButtonMenu: no view named '" + bName + "'");
    }
}

void MenuManager::ButtonSounds() {
    toggleSoundSetting(engine());
    showSoundState();
}

void MenuManager::showSoundState() const {
    const bool muted = soundMuted(engine());
    if (auto* image = named<platform::Image>(engine(), "b_sounds")) image->color.a = muted ? kMutedAlpha : 1.0f;
    if (auto* label = named<platform::Text>(engine(), "t_sounds")) label->text = muted ? "SOUND OFF" : "SOUND ON";
}

void MenuManager::ChangeNickname() {
    auto* field = named<platform::InputField>(engine(), "InputField");
    auto* store = engine().service<platform::KeyValueStore>();
    if (!field || !store) return;
    const std::string typed = field->text;
    // The text is tried as a code before it is judged as a name. Any gold a code changes is
    // already in the store, so only the label needs refreshing.
    if (changesGold(applyNicknameCode(*store, typed, codes))) SetGold(0);
    const std::optional<std::string> name = acceptedNickname(typed);
    if (name) store->setText(keys::Nickname, *name);
    // The field shows what is kept: the cleaned name, or the old one back.
    field->text = nicknameAsShown(*store);
}

void MenuManager::SetGold(int gld) {
    auto* store = engine().service<platform::KeyValueStore>();
    if (gld != 0 && store) addGold(*store, gld);
    // The label is read back from the profile rather than computed from gld, so it shows what was
    // really stored, even if the add was refused.
    if (auto* label = named<platform::Text>(engine(), "t_gold"))
        label->text = std::to_string(profileInt(engine(), keys::Gold));
}

void MenuManager::StartGame() {
    if (starting_) return;
    // Set before the start counts advance, because that step changes the profile and must run once
    // per start.
    starting_ = true;
    auto* store = engine().service<platform::KeyValueStore>();
    const int scene = store ? advanceStartCounts(*store).named : matchSceneOf(0);
    if (auto* play = named<platform::Button>(engine(), "b_play")) play->interactable = false;
    if (!miniTutor) {  // a scene without a card still starts the match
        engine().loadScene(std::to_string(scene));
        return;
    }
    SceneObject& card = engine().instantiate(miniTutor);
    card.setParent(engine().find("Canvas"), false);
    // The card does the loading after its own wait; here it is only told which scene to load.
    if (auto* tutor = card.getInChildren<MiniTutor>()) tutor->level = std::to_string(scene);
}

void MenuManager::InfoText(const std::string& t, int clr) {
    if (auto* popup = named<InfoPlane>(engine(), "InfoText")) popup->ShowText(t, clr);
    else engine().log().debug("InfoText: no message popup for '" + t + "'");
}

bool MenuManager::BuySkin(const std::string& prefName, const std::string& sType, int price) {
    auto* store = engine().service<platform::KeyValueStore>();
    // Cells are named after the profile key of their skin, so prefName finds the cell as well as
    // the ownership entry. The hull grid is searched first, then the captains.
    SceneObject* cellObject = ContentShip ? ContentShip->findChild(prefName) : nullptr;
    if (!cellObject && ContentCapitan) cellObject = ContentCapitan->findChild(prefName);
    OnGridButton* cell = cellObject ? cellObject->get<OnGridButton>() : nullptr;
    if (!store || !cell) {
        engine().log().debug("BuySkin: no cell named '" + prefName + "'");
        return false;
    }
    bool paid = false;
    const bool landed = store->writeGroup([&] {
        // Too little gold leaves the group before ownership or selection is written. The group
        // itself may still report success then, which is why paid is checked beside landed.
        if (!(paid = spendGold(*store, price))) return;
        store->setInt(prefName, 1);
        // A bought skin becomes the selected one at once; the cell tells whether it is a hull or a
        // captain.
        store->setInt(cell->Ship ? keys::CurShips : keys::CurCapitan, cell->Num);
    });
    if (!landed || !paid) {
        engine().log().debug("BuySkin: the purchase of '" + prefName + "' was not saved");
        return false;
    }
    if (auto* reporter = engine().service<MatchReporter>()) reporter->goldSpent(price);
    if (ButtonBuy) ButtonBuy->setActive(false);
    cell->DelPrice();
    // The price was already taken off inside the group, so this must pass 0 and not the price.
    SetGold(0);
    reportSkinUnlock(engine(), sType, prefName);
    return true;
}

int MenuManager::selectedShip() const {
    const auto* store = engine().service<platform::KeyValueStore>();
    return store ? selectedHull(*store) : 0;
}

int MenuManager::selectedCapitan() const {
    const auto* store = engine().service<platform::KeyValueStore>();
    // The game:: prefix is needed: inside the class the plain name means this member, which takes
    // no store.
    return store ? game::selectedCapitan(*store) : 0;
}

const GameManager* MenuManager::catalogue() const { return named<GameManager>(engine(), "GameManager"); }

void MenuManager::playClick() const {
    if (auto* click = object().get<platform::AudioSource>()) click->play();
}

void MenuManager::playCoins() const {
    if (auto* coins = named<platform::AudioSource>(engine(), "s_coins")) coins->play();
}

void MenuManager::moveCamera(platform::Vec3 at) const {
    if (platform::Camera* camera = platform::Camera::main(engine())) camera->object().setPosition(at);
}

// Shop panels are moved out of sight rather than switched off: their cells
// keep scanning prices and stay findable by name while hidden.
void MenuManager::showPanel(const platform::ObjectRef& panel) const {
    if (!panel) return;
    const platform::Vec3 p = panel->localPosition();
    panel->setLocalPosition({p.x, menuY, 0});
}

void MenuManager::hidePanel(const platform::ObjectRef& panel) const {
    if (!panel) return;
    const platform::Vec3 p = panel->localPosition();
    // Counted from menuY and not from the current height, so hiding a hidden panel again does not
    // push it further up.
    panel->setLocalPosition({p.x, menuY + kHiddenRise, p.z});
}

}  // namespace game
