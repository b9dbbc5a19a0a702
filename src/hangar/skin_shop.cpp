/*
 * Fills a grid with one cell per catalogue skin and carries a press on a cell through to a
 * purchase. Populate reads icon and price from a short-lived instance of each skin, then
 * SetButtonElements draws the cell and looks up ownership in the profile. ButtonPress either
 * selects the skin or hands its key, price and kind to the buy button, whose TryBuy checks
 * ownership and gold again before MenuManager makes the purchase. Unowned cells keep lowering a
 * minimum price shared through MenuManager, which DelPrice resets when a cell becomes owned.
 */
#include "hangar/skin_shop.h"

#include "battle/game_manager.h"
#include "battle/on_model_ship.h"
#include "battle/scene_utils/data_holders.h"
#include "content/balance.h"
#include "hangar/menu_manager.h"
#include "hangar/showcase_rules.h"
#include "hangar/upgrades.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

using platform::SceneObject;

void setText(const platform::ObjectRef& o, const std::string& text) {
    if (auto* t = o ? o->get<platform::Text>() : nullptr) t->text = text;
}

}  // namespace

void FillGrid::Populate() {
    SceneObject* catalogueObject = engine().find("GameManager");
    const GameManager* c = catalogueObject ? catalogueObject->get<GameManager>() : nullptr;
    // Exactly one of the two flags must be set; both or neither names no catalogue.
    if (!c || !cellTemplate || (Ships == Capitan)) {
        engine().log().debug("FillGrid: nothing to list on '" + object().name() + "'");
        return;
    }
    const auto& skins = Ships ? c->skinShip : c->skinCapitan;
    const int selected = profileInt(engine(), Ships ? keys::CurShips : keys::CurCapitan);
    numberToCreate = static_cast<int>(skins.size());
    for (int i = 0; i < numberToCreate; ++i) {
        SceneObject& cellObject = engine().instantiate(cellTemplate);
        cellObject.setParent(&object(), false);
        // With 3 columns, cell 4 falls in column 1, row 1, and the default step puts it at (230,
        // -250): rows run downwards.
        const int column = i % columns, row = i / columns;
        cellObject.setLocalPosition(
            {static_cast<float>(column) * cellStep.x, -static_cast<float>(row) * cellStep.y, 0});
        auto* cell = cellObject.get<OnGridButton>();
        if (!cell) continue;
        const std::string key = Ships ? shipKey(i) : capitanKey(i);
        // The template's root names what the skin is, whatever it shows.
        SceneObject& probe = engine().instantiate(skins[static_cast<std::size_t>(i)]);
        if (const auto* hull = probe.get<OnModelShip>(); Ships && hull) {
            cell->icon = hull->Icon;
            cell->price = hull->Price;
        } else if (const auto* captain = probe.get<CharacterIcon>(); Capitan && captain) {
            cell->icon = captain->Icon;
            cell->price = captain->Price;
        }
        // The instance was needed only for reading. The cell's icon is its own string and outlasts
        // it.
        engine().destroyImmediate(probe);
        cell->Ship = Ships;
        cell->Capitan = Capitan;
        // This draws the icon and price just copied and checks the parent's name, so it must come
        // after both steps.
        cell->SetButtonElements(key, i);
        cellObject.setName(key);
        if (i == selected)
            if (auto* image = cellObject.get<platform::Image>()) image->color = kMarkedCell;
    }
}

void OnGridButton::onCreate() {
    registerMethod("ButtonPress", [this] { ButtonPress(); });
}

void OnGridButton::SetButtonElements(const std::string& PrefName, int num) {
    Num = num;
    prefName = PrefName;
    if (auto* image = Icon ? Icon->get<platform::Image>() : nullptr) image->sprite = icon;
    setText(Price, std::to_string(price));
    if (profileInt(engine(), prefName) == 1) {
        if (Price && Price->parent()) engine().destroyImmediate(*Price->parent());
        buy = true;
    }
    // Only hulls have a cannon capacity and a name in the balance table; the range check keeps a
    // longer catalogue from reading past it.
    const bool hullCell = object().parent() && object().parent()->name() == "ContentShip";
    if (hullCell && Num >= 0 && Num < balance::hullCount) {
        setText(MaxCannon, std::to_string(balance::hulls[Num].maxCannons));
        setText(Title, balance::hulls[Num].name);
    } else {
        if (CannonPanel) CannonPanel->setActive(false);
        if (Title) Title->setActive(false);
    }
}

void OnGridButton::onFrame() {
    timer += engine().deltaTime();
    // An owned cell drops out, so the minimum covers only what is still for sale.
    if (timer <= kScanAfter || buy) return;
    MenuManager* mm = findMenuManager(engine());
    if (!mm) return;
    int& cheapest = Ship ? mm->minShipPrice : mm->minCapitanPrice;
    // The shared minimum is only lowered here, so the order in which the cells run does not
    // matter.
    if (price < cheapest) cheapest = price;
}

void OnGridButton::ButtonPress() {
    MenuManager* mm = findMenuManager(engine());
    if (!mm) return;
    mm->playClick();
    if (Ship) {
        mm->RespShip(Num);
        mm->RefreshShipColor(Num);
        // Any skin can be looked at, but only an owned one is stored as the selection.
        if (buy) setProfileInt(engine(), keys::CurShips, Num);
    } else if (Capitan) {
        mm->RespCapitan(Num);
        mm->RefreshCapitanColor(Num);
        if (buy) setProfileInt(engine(), keys::CurCapitan, Num);
    }
    SceneObject* buyObject = mm->ButtonBuy.get();
    if (profileInt(engine(), prefName) != 0) {
        if (buyObject) buyObject->setActive(false);
        if (Ship && mm->StatsShip) {
            mm->StatsShip->setActive(true);
            // The rows show the selected hull's values, so they are refreshed after the hull has
            // been changed above.
            refreshUpgradeRows(mm->StatsShip);
        }
        return;
    }
    if (Ship && mm->StatsShip) mm->StatsShip->setActive(false);
    if (!buyObject) return;
    buyObject->setActive(true);
    if (auto* offer = buyObject->get<ButtonBuy>()) {
        // There is a single offer at a time: each press on an unowned cell overwrites the last
        // one.
        offer->PrefName = prefName;
        offer->Price = price;
        offer->skin_name = Ship ? "ship" : "capitan";
        offer->SetPrice();
    }
}

void OnGridButton::DelPrice() {
    MenuManager* mm = findMenuManager(engine());
    // The skin just bought may have been the cheapest, and the scan can only lower the minimum.
    // Starting it over lets the cells still unowned set it again in their next frames.
    if (mm) (Ship ? mm->minShipPrice : mm->minCapitanPrice) = MenuManager::kNoPrice;
    if (Price && Price->parent()) engine().destroyImmediate(*Price->parent());
    buy = true;
    if (Ship && mm && mm->StatsShip) {
        mm->StatsShip->setActive(true);
        refreshUpgradeRows(mm->StatsShip);
    }
}

void ButtonBuy::onCreate() {
    registerMethod("TryBuy", [this] { TryBuy(); });
}

void ButtonBuy::SetPrice() { setText(textPrice, std::to_string(Price)); }

void ButtonBuy::TryBuy() {
    MenuManager* mm = findMenuManager(engine());
    // The key stays empty until a cell has made an offer, and without one there is nothing to buy.
    if (!mm || PrefName.empty()) return;
    if (profileInt(engine(), PrefName) != 0) {  // already bought: a late second press
        object().setActive(false);
        return;
    }
    if (profileInt(engine(), keys::Gold) < Price) {
        mm->playClick();
        mm->InfoText("NOT ENOUGH MONEY", 0);
        return;
    }
    mm->playCoins();
    if (!mm->BuySkin(PrefName, skin_name, Price)) mm->InfoText("NOT SAVED, TRY AGAIN", 0);
}

}  // namespace game
