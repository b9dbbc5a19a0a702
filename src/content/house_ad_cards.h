#pragma once
// What the house ads show: the game's own hulls and captains, nothing from
// outside. Each card (or banner strip) features one hull or captain drawn
// from the ads' own random stream.
#include "platform/sdk/house_ads.h"

namespace game {

void decorateHouseAdCard(platform::Engine& engine, platform::SceneObject& card, platform::HouseAdKind kind,
                         platform::Random& random);

}  // namespace game
