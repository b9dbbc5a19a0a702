/*
 * Leads the player through two hints, with the profile deciding in onStart whether they run at
 * all. onFrame goes to step 2 once the menu's mode is "Ships", and finishes when an object named
 * "UpgradeWindow" exists.
 */
#include "hangar/tutorial_menu.h"

#include "content/balance.h"
#include "hangar/menu_manager.h"
#include "platform/core/engine.h"
#include "profile/gold.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "services/tutorial_steps.h"

namespace game {

void TutorialMenu::onStart() {
    MM = findMenuManager(engine());
    step = 1;
    if (profileInt(engine(), keys::TutorMenu) == 1) {
        // Removes this behaviour alone, while the check below removes the whole object.
        engine().destroy(*this);
        return;
    }
    if (profileInt(engine(), keys::StartCounts) != 1 || !MM) {
        engine().destroy(object());
        return;
    }
    if (step1) step1->setActive(true);
    payGoldOnce();
    reportTutorialStep(engine(), "04_start_tutorial_upgrade");
}

// The gold and the mark that it was paid land together.
void TutorialMenu::payGoldOnce() {
    auto* store = engine().service<platform::KeyValueStore>();
    if (!store || store->getInt(keys::TutorMenuGold) != 0) return;
    store->writeGroup([&] {
        addGold(*store, balance::hangarTutorialGold);
        store->setInt(keys::TutorMenuGold, 1);
    });
    // MM needs no check here: onStart returns before this call when it is missing.
    MM->SetGold(0);
}

void TutorialMenu::onFrame() {
    if (!MM) return;
    if (step == 1 && MM->curMode == "Ships") {
        step = 2;
        if (step2) step2->setActive(true);
        if (step1) step1->setActive(false);
        reportTutorialStep(engine(), "05_tap_to_ships_button");
    }
    if (step != 2) return;
    // Time counts only in step 2, as step 1 returns above.
    timer += engine().deltaTime();
    if (timer > kStep2Wait && engine().find("UpgradeWindow")) {
        if (auto* store = engine().service<platform::KeyValueStore>()) {
            // Both values go in one group, so the tutorial is not marked done without the counter
            // moving on.
            store->writeGroup([&] {
                store->setInt(keys::TutorMenu, 1);
                store->setInt(keys::StartCounts, 2);
            });
        }
        engine().destroy(object());
        // Leaves no step for a further frame to act on, so the end is reported once.
        step = 0;
        reportTutorialStep(engine(), "06_item_upgraded");
    }
}

}  // namespace game
