#pragma once
// When a headless run counts a match as done and what its line says about
// the gold: a match ends on its results screen. With someone at the controls
// (the autopilot) it is done when the player leaves that screen, so a
// doubling paid there is part of it; with nobody to press anything it is
// done as soon as the screen has paid the match's gold.
//
// The gold is the profile's "Gold" when the match began and when it was
// done; in between, the doubling and the "gold" videos paid are counted, and
// the hangar's purchases and "gold" videos since the previous match was done.
#include <functional>
#include <optional>

#include "app/game_session.h"

namespace game {

class HeadlessResults final : public platform::EngineSystem {
public:
    HeadlessResults(GameSession& session, bool playerLeavesScreens);
    ~HeadlessResults() override;
    HeadlessResults(const HeadlessResults&) = delete;
    HeadlessResults& operator=(const HeadlessResults&) = delete;

    void afterFrame(platform::Engine& engine) override;

    std::function<void(const MatchResult&)> onDone;
    int done() const { return done_; }

private:
    void started();
    void finished(const MatchResult& m);
    void complete();
    int gold() const;

    GameSession& session_;
    bool playerLeaves_;
    std::optional<MatchResult> waiting_;  // finished, its results screen not yet done with
    bool screenSeen_ = false;             // the waiting match's results screen has paid
    int goldBefore_ = -1, doubledBefore_ = 0, videosBefore_ = 0;
    long long spentAtLastLine_ = 0;
    int videosAtLastLine_ = 0;
    int done_ = 0;
};

}  // namespace game
