#pragma once
// Hull upgrades: one row per statistic for the selected hull, showing the
// value, the price and an arrow; a row is live (arrow lit, button on) while
// the player can pay a step and a step is left. A live row opens the
// confirmation window, which shows the value before and after a step and
// buys it, step after step while gold and limit allow.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class GameManager;

// One row, a child of StatsShip with a button on the same object, and the
// children "t_count", "t_price", "upgradeArrow" and "ico".
class ButtonUpgrade : public platform::Behaviour {
public:
    std::string PrefName;  // "speed", "maxHp", "damage", "cannons", "cnippel" or "backMine"
    int Price = 0;         // gold per step
    // Steps allowed. For the three cannon counts Refresh sets it from the
    // hull: the steps that still fit a cannon on it.
    int MaxLevel = 0;
    int numberPlus = 1;  // what one step adds to the stored value

    void onCreate() override;
    void onStart() override { Refresh(); }
    void onFrame() override;
    void Refresh();
    void UpgradeThis();
    // Whether a step can be bought now: gold, limit, and a step that adds something.
    bool live() const;
    int shownValue() const { return FromV; }

private:
    int storedValue() const;

    platform::ObjectRef upgradeArrow;
    platform::ObjectRef ico;
    int FromV = 0;
};

// The confirmation window, made from MenuManager.UpgradeWindow and named "UpgradeWindow".
class UpgradeWindow : public platform::Behaviour {
public:
    platform::ObjectRef t_from;
    platform::ObjectRef t_to;
    platform::ObjectRef ico;
    platform::ObjectRef price;
    int vFrom = 0;
    int vCount = 0;
    std::string PrefName;  // the whole key, "Ship" + hull + statistic
    int Price = 0;
    int MaxLevel = 0;

    void onCreate() override;
    void Fill();
    // Buys one step: the gold and the new value are written as one group.
    void BuyThis();
    void CancelButton();

private:
    bool stepLeft() const;
};

// Refreshes every upgrade row under `statsShip` (all its children but "visual").
void refreshUpgradeRows(const platform::ObjectRef& statsShip);

}  // namespace game
