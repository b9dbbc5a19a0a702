#pragma once
// Which screens a phone must be held sideways for: a match (the tutorial
// and every arena) is steered with both thumbs on a wide view; the hangar,
// the results and the start-up screen lay themselves out either way.
#include <string_view>

namespace game {

bool playedSideways(std::string_view sceneName);

}  // namespace game
