#include "app/autopilot_hangar.h"

#include <vector>

#include "content/menu_scene.h"
#include "hangar/menu_manager.h"
#include "hangar/skin_shop.h"
#include "hangar/upgrades.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/widgets.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

using platform::SceneObject;

constexpr std::uint64_t kHangarStream = 0x4A46A12ull;

platform::Button* buttonOn(SceneObject* o) { return o ? o->get<platform::Button>() : nullptr; }

bool shownAndLive(const platform::Engine& engine, const char* name) {
    SceneObject* o = engine.find(name);
    return o && o->activeInHierarchy();
}

int gold(const platform::Engine& engine) {
    const auto* store = engine.service<platform::KeyValueStore>();
    return store ? store->getInt(keys::Gold) : 0;
}

}  // namespace

AutopilotHangar::AutopilotHangar(std::uint64_t seed) : random_(seed ^ kHangarStream) {}

void AutopilotHangar::afterFrame(platform::Engine& engine) {
    if (engine.sceneName() != kMenuScene) return;
    if (engine.sceneLoadCount() != scene_) {
        scene_ = engine.sceneLoadCount();
        shopping_ = random_.value() < kShoppingChance;
        wantsVideo_ = random_.value() < kGoldVideoChance;
        visitPurchases_ = 0;
        upgradesLeft_ = true;
        playPressed_ = false;
        // A look round first; the shop's prices are known after half a second.
        wait(engine, 0.7f, 1.4f);
    }
    if (playPressed_ || engine.preciseTime() < nextLook_) return;
    if (MenuManager* mm = findMenuManager(engine)) act(engine, *mm);
}

void AutopilotHangar::act(platform::Engine& engine, MenuManager& mm) {
    wait(engine, 0.2f, 0.5f);
    // An open upgrade window: buy a step, or close it when none is left.
    if (SceneObject* window = engine.find("UpgradeWindow")) {
        auto* w = window->get<UpgradeWindow>();
        if (w && gold(engine) >= w->Price && visitPurchases_ < kMaxPurchases && press(engine, "b_buy")) {
            ++visitPurchases_;
            ++totalPurchases_;
        } else {
            press(engine, "b_close");
        }
        return;
    }
    if (followTutorial(engine, mm)) return;
    if (wantsVideo_ && mm.curMode == "Main") {
        wantsVideo_ = false;  // once a visit, shown or not: the card that comes up is closed by the screens' pilot
        if (press(engine, "b_goldVideo")) return;
    }
    if (shopping_ && visitPurchases_ < kMaxPurchases && shop(engine, mm)) return;
    if (mm.curMode != "Main") {
        press(engine, "b_back");
        return;
    }
    playPressed_ = press(engine, "b_play");
}

// The tutorial's overlays say what to press next.
bool AutopilotHangar::followTutorial(platform::Engine& engine, MenuManager& mm) {
    if (shownAndLive(engine, "step1")) {
        if (mm.curMode != "Main") return press(engine, "b_back");
        return press(engine, "b_ships");
    }
    if (shownAndLive(engine, "step2")) return pressLiveRow(engine, true);
    return false;
}

// One errand a look: a hull it can afford first (the biggest step up), then
// now and then a captain, then an upgrade step of the ship it sails.
bool AutopilotHangar::shop(platform::Engine& engine, MenuManager& mm) {
    const int have = gold(engine);
    if (mm.minShipPrice < MenuManager::kNoPrice && have >= mm.minShipPrice) {
        if (mm.curMode != "Ships") return press(engine, mm.curMode == "Main" ? "b_ships" : "b_toShips");
        return buyCheapestCell(engine, mm, true);
    }
    if (mm.minCapitanPrice < MenuManager::kNoPrice && have >= mm.minCapitanPrice && random_.value() < 0.5f) {
        if (mm.curMode != "Capitan") return press(engine, mm.curMode == "Main" ? "b_capitan" : "b_toCapitan");
        return buyCheapestCell(engine, mm, false);
    }
    if (!upgradesLeft_) return false;
    if (mm.curMode != "Ships") return press(engine, mm.curMode == "Main" ? "b_ships" : "b_toShips");
    upgradesLeft_ = random_.value() < 0.7f && pressLiveRow(engine, false);
    return upgradesLeft_;
}

// Presses the cheapest cell still for sale, then the buy button it brings up.
bool AutopilotHangar::buyCheapestCell(platform::Engine& engine, MenuManager& mm, bool hulls) {
    SceneObject* grid = hulls ? mm.ContentShip.get() : mm.ContentCapitan.get();
    if (!grid) return false;
    OnGridButton* cheapest = nullptr;
    for (SceneObject* o : grid->children())
        if (auto* cell = o->get<OnGridButton>(); cell && !cell->owned() && (!cheapest || cell->price < cheapest->price))
            cheapest = cell;
    if (!cheapest || cheapest->price > gold(engine)) return false;
    if (!buttonOn(&cheapest->object()) || !buttonOn(&cheapest->object())->click()) return false;
    if (!press(engine, "ButtonBuy")) return false;
    if (cheapest->owned()) {
        ++visitPurchases_;
        ++totalPurchases_;
    }
    return true;
}

// A lit upgrade row of the ship on show: the cheapest, or one at random.
bool AutopilotHangar::pressLiveRow(platform::Engine& engine, bool cheapestFirst) {
    SceneObject* stats = engine.find("StatsShip");
    if (!stats) return false;
    std::vector<ButtonUpgrade*> live;
    for (SceneObject* o : stats->children())
        if (auto* row = o->get<ButtonUpgrade>(); row && row->live()) live.push_back(row);
    if (live.empty()) return false;
    ButtonUpgrade* pick = live[static_cast<std::size_t>(random_.rangeInt(0, static_cast<int>(live.size())))];
    if (cheapestFirst)
        for (ButtonUpgrade* row : live)
            if (row->Price < pick->Price) pick = row;
    platform::Button* b = buttonOn(&pick->object());
    return b && b->click();
}

bool AutopilotHangar::press(platform::Engine& engine, const char* objectName) {
    platform::Button* b = buttonOn(engine.find(objectName));
    return b && b->click();
}

void AutopilotHangar::wait(platform::Engine& engine, float from, float to) {
    nextLook_ = engine.preciseTime() + random_.range(from, to);
}

}  // namespace game
