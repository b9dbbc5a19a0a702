#include "app/headless_results.h"

#include "profile/profile_keys.h"
#include "results/reward_scene.h"

namespace game {

HeadlessResults::HeadlessResults(GameSession& session, bool playerLeavesScreens)
    : session_(session), playerLeaves_(playerLeavesScreens) {
    session_.reporter().onStarted = [this] { started(); };
    session_.reporter().onFinished = [this](const MatchResult& m) { finished(m); };
    session_.engine().addSystem(this);
}

HeadlessResults::~HeadlessResults() {
    session_.engine().removeSystem(this);
    session_.reporter().onStarted = nullptr;
    session_.reporter().onFinished = nullptr;
}

int HeadlessResults::gold() const { return session_.store().getInt(keys::Gold); }

void HeadlessResults::started() {
    // Next on a results screen starts the match at once: the line of the one
    // before is done, with what its screen paid, before this one's count begins.
    if (waiting_) complete();
    goldBefore_ = gold();
    doubledBefore_ = session_.reporter().doubledRewards();
    videosBefore_ = session_.reporter().goldVideos();
}

void HeadlessResults::finished(const MatchResult& m) {
    if (waiting_) complete();  // a screen never reached (or never left) still ends its match
    waiting_ = m;
    screenSeen_ = false;
}

void HeadlessResults::afterFrame(platform::Engine& engine) {
    if (!waiting_) return;
    const RewardScene* screen = RewardScene::self(engine).get();
    const bool paid = screen && screen->started();
    if (paid) screenSeen_ = true;
    if (!screenSeen_) return;
    if (!playerLeaves_ || !screen) complete();
}

void HeadlessResults::complete() {
    MatchResult m = *waiting_;
    waiting_.reset();
    m.goldBefore = goldBefore_;
    m.goldAfter = gold();
    m.doubled = session_.reporter().doubledRewards() > doubledBefore_;
    m.goldVideos = session_.reporter().goldVideos() - videosBefore_;
    ++done_;
    if (onDone) onDone(m);
}

}  // namespace game
