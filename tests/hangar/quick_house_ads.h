#pragma once
// House ads that load and play in a few seconds, for screens whose buttons
// play rewarded videos, and a way to watch the one on screen to its end.
#include <gtest/gtest.h>

#include "hangar/hangar_world.h"
#include "platform/sdk/house_ads.h"

namespace hangar_test {

inline HouseAdsSettings quickAds() {
    HouseAdsSettings s;
    s.loadSeconds = 0.5f;
    s.videoSeconds = 2;
    s.skipDelay = 0.5f;
    return s;
}

inline HouseAdCard* houseAdCard(const HangarWorld& world) {
    SceneObject* o = world.engine.find(kHouseAdCardName);
    return o ? o->get<HouseAdCard>() : nullptr;
}

// Plays the video on screen to its end and closes it.
inline void watchToTheEnd(HangarWorld& world) {
    for (int i = 0; i < 600 && houseAdCard(world) && !houseAdCard(world)->finished; ++i) world.frames(1);
    ASSERT_NE(houseAdCard(world), nullptr);
    ASSERT_TRUE(world.button(kHouseAdCloseName)->click());
    world.frames(1);
}

}  // namespace hangar_test
