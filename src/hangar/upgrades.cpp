/*
 * Sells statistic steps for the selected hull. Each row works out every frame whether it is live,
 * and pressing a live one creates a window and copies into it the price, shown value, step, limit
 * and full profile key. From then on the window works from its own fields and the profile: BuyThis
 * writes gold and value together, redraws itself and refreshes the rows. It stays open for the
 * next step until the limit or the gold runs out.
 */
#include "hangar/upgrades.h"

#include <algorithm>
#include <vector>

#include "content/balance.h"
#include "hangar/menu_manager.h"
#include "hangar/upgrade_rules.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "profile/gold.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "services/match_report.h"

namespace game {
namespace {

using platform::SceneObject;

void setText(const platform::ObjectRef& o, const std::string& text) {
    if (auto* t = o ? o->get<platform::Text>() : nullptr) t->text = text;
}

int selectedHull(const platform::Engine& engine) {
    const MenuManager* mm = findMenuManager(engine);
    return mm ? mm->selectedShip() : 0;
}

}  // namespace

void refreshUpgradeRows(const platform::ObjectRef& statsShip) {
    if (!statsShip) return;
    for (SceneObject* child : statsShip->children()) {
        if (child->name() == "visual") continue;
        if (auto* row = child->get<ButtonUpgrade>()) row->Refresh();
    }
}

void ButtonUpgrade::onCreate() {
    registerMethod("UpgradeThis", [this] { UpgradeThis(); });
}

int ButtonUpgrade::storedValue() const {
    const std::optional<ShipStat> stat = statNamed(PrefName);
    // A name that is no statistic counts as nothing stored.
    return stat ? profileInt(engine(), shipStatKey(selectedHull(engine()), *stat)) : 0;
}

void ButtonUpgrade::Refresh() {
    const int hull = selectedHull(engine());
    const int a = storedValue();
    upgradeArrow = object().findChild("upgradeArrow");
    ico = object().findChild("ico");
    if (const std::optional<ShipStat> stat = statNamed(PrefName)) {
        const RowLimit limit = rowLimit(*stat, hull, MaxLevel);
        // Safe to repeat: for hit points, damage and speed rowLimit hands back the value passed
        // in, and for the cannon counts it ignores that value and works from the hull.
        MaxLevel = limit.steps;
        FromV = shownStatValue(*stat, a);
        // The shown count is capped, so a stored bonus that makes 7 on a hull with room for 5
        // reads "5 / 5".
        setText(object().findChild("t_count"),
                limit.countMaximum
                    ? std::to_string(std::min(FromV, *limit.countMaximum)) + " / " + std::to_string(*limit.countMaximum)
                    : std::to_string(FromV));
    } else {
        setText(object().findChild("t_count"), std::to_string(FromV));
    }
    setText(object().findChild("t_price"), std::to_string(Price));
}

bool ButtonUpgrade::live() const {
    return stepAllowed(storedValue(), numberPlus, MaxLevel) && profileInt(engine(), keys::Gold) >= Price;
}

void ButtonUpgrade::onFrame() {
    const bool on = live();
    auto* arrow = upgradeArrow ? upgradeArrow->get<platform::Image>() : nullptr;
    if (arrow && arrow->enabled() != on) arrow->setEnabled(on);
    if (auto* button = object().get<platform::Button>()) button->interactable = on;
}

void ButtonUpgrade::UpgradeThis() {
    // The button's state dates from the last frame, so gold and limit are checked again at the
    // press.
    if (!live()) return;
    MenuManager* mm = findMenuManager(engine());
    if (!mm || !mm->UpgradeWindow) return;
    engine().log().debug(object().name());
    SceneObject& windowObject = engine().instantiate(mm->UpgradeWindow);
    windowObject.setParent(engine().find("Canvas"), false);
    // The hangar tutorial searches for this name to learn that the window was opened.
    windowObject.setName("UpgradeWindow");
    auto* window = windowObject.getInChildren<UpgradeWindow>();
    if (!window) return;
    auto* from = ico ? ico->get<platform::Image>() : nullptr;
    if (auto* to = window->ico ? window->ico->get<platform::Image>() : nullptr; from && to) to->sprite = from->sprite;
    window->Price = Price;
    window->vFrom = FromV;
    window->vCount = numberPlus;
    window->MaxLevel = MaxLevel;
    // The hull is fixed in the key now, so the window goes on upgrading this one even if the
    // selection changes.
    window->PrefName = shipKey(selectedHull(engine())) + PrefName;
    // Fill only copies the fields into the texts, so it has to follow the assignments.
    window->Fill();
    mm->playClick();
}

void UpgradeWindow::onCreate() {
    registerMethod("BuyThis", [this] { BuyThis(); });
    registerMethod("CancelButton", [this] { CancelButton(); });
}

void UpgradeWindow::Fill() {
    setText(t_from, std::to_string(vFrom));
    setText(t_to, std::to_string(vFrom + vCount));
    setText(price, std::to_string(Price));
}

bool UpgradeWindow::stepLeft() const { return stepAllowed(profileInt(engine(), PrefName), vCount, MaxLevel); }

void UpgradeWindow::BuyThis() {
    MenuManager* mm = findMenuManager(engine());
    auto* store = engine().service<platform::KeyValueStore>();
    // A window already due to be destroyed can still receive a press, which must not buy another
    // step.
    if (!mm || !store || object().destroyQueued()) return;
    if (!stepLeft()) {  // the limit is reached: nothing more to sell here
        CancelButton();
        return;
    }
    if (store->getInt(keys::Gold) < Price) {
        mm->playClick();
        return;
    }
    bool paid = false;
    const bool landed = store->writeGroup([&] {
        // When the gold is refused, the value is left unwritten, so no step is given unpaid.
        if (!(paid = spendGold(*store, Price))) return;
        store->setInt(PrefName, store->getInt(PrefName) + vCount);
    });
    // Two separate conditions: the group was stored, and the gold was really taken in it.
    if (!landed || !paid) {
        engine().log().debug("BuyThis: the step of '" + PrefName + "' was not saved");
        mm->InfoText("NOT SAVED, TRY AGAIN", 0);
        return;
    }
    // Spending is reported only once the purchase is stored.
    if (auto* reporter = engine().service<MatchReporter>()) reporter->goldSpent(Price);
    mm->playCoins();
    mm->SetGold(0);
    // The next offer starts from the new value: with a step of 1, "3 to 4" becomes "4 to 5".
    vFrom += vCount;
    Fill();
    refreshUpgradeRows(engine().find("StatsShip"));
    // Closes as soon as another step could not be bought, by limit or by gold.
    if (!stepLeft() || store->getInt(keys::Gold) < Price) CancelButton();
}

void UpgradeWindow::CancelButton() {
    // A second call while the window is going would repeat the click sound and the destroy.
    if (object().destroyQueued()) return;
    if (MenuManager* mm = findMenuManager(engine())) mm->playClick();
    engine().destroy(object());
}

}  // namespace game
