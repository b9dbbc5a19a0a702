#pragma once
// The real hangar scene over an in-memory profile, with helpers to press its
// buttons and cells as a player does and to read what it shows.
#include <gtest/gtest.h>

#include <string>

#include "hangar/hangar_world.h"
#include "hangar/menu_manager.h"
#include "hangar/skin_shop.h"
#include "hangar/upgrades.h"
#include "platform/sdk/event_analytics.h"
#include "profile/profile_keys.h"

namespace hangar_test {

namespace keys = game::keys;

class HangarFixture : public ::testing::Test, protected HangarWorld {
protected:
    HangarFixture() { engine.provide<EventAnalytics>(&analytics); }

    // A profile that has been through its first start, with this much gold.
    void returningPlayer(int gold, int startCounts = 2) {
        store.setInt(keys::firstStart12, 1);
        store.setInt(keys::StartCounts, startCounts);
        store.setInt(keys::TutorMenu, 1);
        store.setInt(keys::Gold, gold);
        store.setInt(game::shipKey(0), 1);
        store.setInt(game::capitanKey(0), 1);
        store.setInt(game::shipStatKey(0, game::ShipStat::cannons), 1);
    }
    // Opens the hangar and lets the cells' price scan start.
    void openHangar() {
        enter("Menu");
        seconds(0.6f);
    }
    game::MenuManager& mm() const { return *game::findMenuManager(engine); }
    game::OnGridButton* cell(const std::string& name) const {
        SceneObject* grid = engine.find(name.rfind("Ship", 0) == 0 ? "ContentShip" : "ContentCapitan");
        SceneObject* o = grid ? grid->findChild(name) : nullptr;
        return o ? o->get<game::OnGridButton>() : nullptr;
    }
    bool pressCell(const std::string& name) {
        game::OnGridButton* c = cell(name);
        return c && c->object().get<Button>()->click();
    }
    game::ButtonUpgrade* row(const std::string& stat) const {
        SceneObject* o = engine.find(("Row_" + stat).c_str());
        return o ? o->get<game::ButtonUpgrade>() : nullptr;
    }
    game::UpgradeWindow* upgradeWindow() const {
        SceneObject* o = engine.find("UpgradeWindow");
        return o ? o->get<game::UpgradeWindow>() : nullptr;
    }
    int gold() const { return store.getInt(keys::Gold); }
    int unlocksReported() const {
        int n = 0;
        for (const auto& e : analytics.events()) n += e.name == "skin_unlock" ? 1 : 0;
        return n;
    }
    bool shown(const char* name) const {
        SceneObject* o = engine.find(name);
        return o && o->activeInHierarchy();
    }
    bool arrowLit(const char* name) const {
        SceneObject* canvas = engine.find("Canvas");
        SceneObject* o = canvas ? canvas->findDescendant(name) : nullptr;
        return o && o->activeSelf();
    }

    RecordingEventAnalytics analytics;
};

}  // namespace hangar_test
