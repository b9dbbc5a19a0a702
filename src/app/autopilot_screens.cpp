/*
 * Plays the part of someone at the screen between matches by finding buttons by object name and
 * clicking them. Control comes in two ways: afterFrame deals with the results screen in game time,
 * and whilePaused deals with an ad card in unscaled time. Both draw their delays from the same
 * random stream. They also share cardSeen_, which whilePaused sets and afterFrame clears.
 */
#include "app/autopilot_screens.h"

#include "platform/sdk/house_ads.h"
#include "platform/ui/widgets.h"

namespace game {
namespace {

constexpr std::uint64_t kScreensStream = 0x5C4EE45ull;

platform::Button* buttonNamed(const platform::Engine& engine, const char* name) {
    platform::SceneObject* o = engine.find(name);
    return o ? o->get<platform::Button>() : nullptr;
}

}  // namespace

AutopilotScreens::AutopilotScreens(std::uint64_t seed) : random_(seed ^ kScreensStream) {}

bool AutopilotScreens::newScreen(const platform::Engine& engine) {
    // scene_ starts as all ones, so the first load count seen counts as a new screen.
    if (engine.sceneLoadCount() == scene_) return false;
    scene_ = engine.sceneLoadCount();
    decided_ = false;
    return true;
}

bool AutopilotScreens::press(platform::Engine& engine, const char* objectName) {
    platform::Button* b = buttonNamed(engine, objectName);
    // False also when the object or its Button is missing, which lets callers try another button.
    return b && b->click();
}

void AutopilotScreens::afterFrame(platform::Engine& engine) {
    cardSeen_ = -1;
    if (newScreen(engine)) lookAt_ = engine.preciseTime() + random_.range(1.0f, 2.5f);  // reading the screen
    if (engine.preciseTime() < lookAt_) return;
    if (engine.find("RewardScene")) onResults(engine);
}

void AutopilotScreens::onResults(platform::Engine& engine) {
    if (!decided_) {
        decided_ = true;
        wantsDoubling_ = random_.value() < kDoublingChance;
        // Without a clickable doubling button, control falls through and the screen is left in
        // this same call.
        if (wantsDoubling_ && press(engine, "b_x2")) {
            lookAt_ = engine.preciseTime() + random_.range(1.0f, 2.0f);  // the video comes up, or not
            return;
        }
    }
    const bool toHangar = random_.value() < kHangarChance;
    if (toHangar && press(engine, "b_menu")) return;
    // The first button that takes the click wins; b_menu is the last resort even when the hangar
    // was not drawn.
    if (press(engine, "b_next") || press(engine, "b_tryagain")) return;
    press(engine, "b_menu");
}

// A full-screen ad: close it once it can be closed, a video only once it has
// run to its end, after a moment to notice the button.
void AutopilotScreens::whilePaused(platform::Engine& engine) {
    platform::SceneObject* card = engine.find(platform::kHouseAdCardName);
    auto* state = card ? card->get<platform::HouseAdCard>() : nullptr;
    if (!state) return;
    const bool ready = state->closable && (state->kind != platform::HouseAdKind::Rewarded || state->finished);
    if (!ready) return;
    if (cardSeen_ < 0) {
        cardSeen_ = engine.unscaledTime();
        cardReaction_ = random_.range(0.3f, 1.2f);
    }
    // Closable first seen at 10.0 with a reaction of 0.8 means the press comes on the first call
    // from 10.8 on.
    if (engine.unscaledTime() - cardSeen_ < cardReaction_) return;
    // A press that fails keeps cardSeen_, so the next call tries again without a new delay.
    if (press(engine, platform::kHouseAdCloseName)) cardSeen_ = -1;
}

}  // namespace game
