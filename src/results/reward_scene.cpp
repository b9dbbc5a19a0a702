/*
 * Runs the results screen and the payout of a doubling video. At start it fills the labels from
 * the profile and has payRewardDue settle the match's gold; later frames count the shown amount
 * up. A doubling is claimed when its video starts and paid once it has been watched, through the
 * screen the per-engine handle finds or, when that screen is gone, straight into the profile. The
 * RW buttons raise ad events and pay nothing themselves.
 */
#include "results/reward_scene.h"

#include <algorithm>
#include <string>

#include "content/balance.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "profile/gold.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "profile/start_counts.h"
#include "results/match_reward.h"
#include "results/reward_amounts.h"
#include "services/event_system.h"
#include "services/match_report.h"

namespace game {
namespace {

using platform::SceneObject;

constexpr platform::Color kWinCard{0.07f, 0.16f, 0.3f, 0.92f};
constexpr platform::Color kLoseCard{0.28f, 0.08f, 0.1f, 0.92f};
constexpr platform::Color kLoseStatus{1, 0.42f, 0.38f, 1};

struct RewardSceneSlot {
    platform::Handle<RewardScene> self;
};

// Returns the new total, or 0 when there is no store to pay into.
int payIntoProfile(platform::Engine& engine, int amount) {
    auto* store = engine.service<platform::KeyValueStore>();
    return store ? addGold(*store, amount) : 0;
}

void noteDoubling(platform::Engine& engine) {
    if (auto* reporter = engine.service<MatchReporter>()) reporter->doubledRewardPaid();
}

}  // namespace

platform::Handle<RewardScene>& RewardScene::self(platform::Engine& engine) {
    return engine.perEngine<RewardSceneSlot>().self;
}

// The claim stays at 0, and so not open, when no results screen is up. The amount is fixed here
// because recordMatchResult may write another place before the video ends.
RewardScene::DoublingClaim RewardScene::claimDoubling(platform::Engine& engine) {
    DoublingClaim claim;
    claim.screen = self(engine);
    RewardScene* screen = claim.screen.get();
    // Nothing is owed for a visit already doubled.
    if (screen && !screen->doubled_) claim.amount = doubledReward(profileInt(engine, keys::place));
    return claim;
}

void RewardScene::payDoubling(platform::Engine& engine, DoublingClaim& claim) {
    if (!claim.open()) return;
    if (RewardScene* screen = claim.screen.get()) {
        screen->rewardPlayerx2();
    } else {
        // rewardPlayerx2 reports the doubling itself, so noteDoubling is called on this path
        // alone; calling it after both would report one video twice.
        payIntoProfile(engine, claim.amount);
        noteDoubling(engine);
    }
    // An emptied claim is no longer open, so paying it again does nothing.
    claim = {};
}

void RewardScene::onCreate() {
    registerMethod("ButtonMainMenu", [this] { ButtonMainMenu(); });
    registerMethod("ButtonNext", [this] { ButtonNext(); });
    self(engine()) = this;
}

void RewardScene::onDestroy() {
    // A newer screen may have registered itself before this one is destroyed; its handle must then
    // stay.
    if (self(engine()) == this) self(engine()).reset();
}

void RewardScene::onStart() {
    platform::Engine& e = engine();
    setText("t_kills", std::to_string(profileInt(e, keys::kills)));
    const int place = profileInt(e, keys::place);
    const bool win = isWinningPlace(place);
    if (SceneObject* gone = e.find(win ? "b_tryagain" : "b_next")) e.destroy(*gone);
    if (!win) setText("t_status", "YOU LOSE");
    styleFor(win);
    // The figure shown is the place's amount; what is paid is what the match
    // left due, which a start may already have paid after a closed window.
    paid_ = baseReward(place);
    auto* store = e.service<platform::KeyValueStore>();
    // Paying clears the amount due, so opening the screen again shows the match's gold without
    // adding it a second time.
    const int total = store ? payRewardDue(*store) : 0;
    setText("t_place", std::to_string(place));
    setText("t_gold", std::to_string(paid_));
    countTarget_ = paid_;
    showTotalGold(total);
}

void RewardScene::onFrame() {
    // A target of 0 also stops here, so a match that pays nothing leaves "t_goldCount" as the
    // scene has it.
    if (counted_ >= static_cast<float>(countTarget_)) return;
    // Always the same time to count up, whatever the amount.
    const float rate = static_cast<float>(std::max(countTarget_, 1)) / balance::goldCountUpSeconds;
    // The min makes the last step land exactly on the target, which ends the count.
    counted_ = std::min(static_cast<float>(countTarget_), counted_ + rate * engine().deltaTime());
    setText("t_goldCount", "+" + std::to_string(static_cast<int>(counted_)));
}

void RewardScene::rewardPlayerx2() {
    if (doubled_) return;
    // Set before the payment, so a repeated call cannot add the gold again.
    doubled_ = true;
    const int amount = doubledReward(profileInt(engine(), keys::place));
    setText("t_gold", std::to_string(amount));
    showTotalGold(payIntoProfile(engine(), amount));
    // counted_ is kept, so the label runs on from where it stands. With a base of 100 fully
    // counted, it goes from 100 to 200 at the new rate, in half of goldCountUpSeconds.
    countTarget_ = amount;
    noteDoubling(engine());
}

void RewardScene::showTotalGold(int total) { setText("t_goldTotal", std::to_string(total)); }

// Only the first press of any leaving button counts: two in one frame would
// otherwise advance the arena counter twice.
bool RewardScene::leave() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void RewardScene::ButtonMainMenu() {
    if (!leave()) return;
    if (auto* click = object().get<platform::AudioSource>()) click->play();
    engine().loadScene("Menu");
}

void RewardScene::ButtonNext() {
    if (!leave()) return;
    platform::Engine& e = engine();
    if (profileInt(e, keys::TutorMenu) == 0) {  // the hangar tutorial comes first
        // StartCounts is left alone here, so the hangar's Play still finds the same scene.
        e.loadScene("Menu");
        return;
    }
    if (auto* click = object().get<platform::AudioSource>()) click->play();
    auto* store = e.service<platform::KeyValueStore>();
    // With StartCounts at 2 this stores 3 and loads scene "3"; at 3 it stores 1 and loads scene
    // "1". Without a store arena 1 loads.
    const int counter = store ? advanceStartCounts(*store).next : 1;
    e.loadScene(std::to_string(counter));
}

void RewardScene::setText(const char* objectName, const std::string& text) const {
    SceneObject* o = engine().find(objectName);
    if (auto* t = o ? o->get<platform::Text>() : nullptr) t->text = text;
}

void RewardScene::styleFor(bool win) {
    SceneObject* card = engine().find("ResultCard");
    if (auto* image = card ? card->get<platform::Image>() : nullptr) image->color = win ? kWinCard : kLoseCard;
    if (win) return;
    SceneObject* status = engine().find("t_status");
    if (auto* t = status ? status->get<platform::Text>() : nullptr) t->color = kLoseStatus;
}

// ---- RW ------------------------------------------------------------------------

void RW::onCreate() {
    registerMethod("ShowRWad", [this] { ShowRWad(); });
    registerMethod("Showx2RW", [this] { Showx2RW(); });
}

void RW::onEnable() {
    SceneObject* o = RwButtonl.get();
    if (auto* button = o ? o->get<platform::Button>() : nullptr) button->interactable = true;
}

// AdsManager compares this text when the video has been watched; another spelling would show a
// video that pays nothing.
void RW::ShowRWad() { EventSystem::Instance(engine()).AdsEvents().ShowRewarded.raise("gold"); }

void RW::Showx2RW() {
    EventSystem::Instance(engine()).AdsEvents().ShowRewarded.raise("x2");
    SceneObject* o = RwButtonl.get();
    if (auto* button = o ? o->get<platform::Button>() : nullptr) button->interactable = false;
}

}  // namespace game
