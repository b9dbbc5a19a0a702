#pragma once
// The built-in player between matches: on the results screen it now and then
// watches the doubling video, then goes on (Next, or back to the hangar);
// over a full-screen ad it waits for the close button and, on a video, for
// its end. The hangar is AutopilotHangar's. It decides from a random stream of
// its own, so whether it watched an ad never changes how it plays a match.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace game {

class AutopilotScreens {
public:
    explicit AutopilotScreens(std::uint64_t seed);

    // Share of results screens on which it asks for the doubling video.
    static constexpr float kDoublingChance = 0.45f;
    // Share of results screens it leaves for the hangar rather than Next.
    static constexpr float kHangarChance = 0.25f;

    void afterFrame(platform::Engine& engine);
    void whilePaused(platform::Engine& engine);

private:
    void onResults(platform::Engine& engine);
    bool press(platform::Engine& engine, const char* objectName);
    bool newScreen(const platform::Engine& engine);

    platform::Random random_;
    std::uint64_t scene_ = ~0ull;
    double lookAt_ = 0;     // game time of its next look at the screen
    bool decided_ = false;  // this visit's doubling decision is made
    bool wantsDoubling_ = false;
    double cardSeen_ = -1;  // unscaled time a card first showed closable
    double cardReaction_ = 0;
};

}  // namespace game
