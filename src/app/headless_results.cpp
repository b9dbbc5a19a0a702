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
    // Left means the press that leaves it: the gold is read before the next
    // scene's first frame, which in the hangar may pay or spend some.
    if (!playerLeaves_ || !screen || !engine.pendingSceneLoad().empty()) complete();
}

void HeadlessResults::complete() {
    MatchResult m = *waiting_;
    waiting_.reset();
    m.goldBefore = goldBefore_;
    m.goldAfter = gold();
    m.doubled = session_.reporter().doubledRewards() > doubledBefore_;
    m.goldVideos = session_.reporter().goldVideos() - videosBefore_;
    m.goldSpent = session_.reporter().goldSpent() - spentAtLastLine_;
    spentAtLastLine_ = session_.reporter().goldSpent();
    m.hangarVideos = videosBefore_ - videosAtLastLine_;  // watched before the match began
    videosAtLastLine_ = session_.reporter().goldVideos();
    ++done_;
    if (onDone) onDone(m);
}

}  // namespace game
