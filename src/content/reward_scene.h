#pragma once
// The results scene "Reward", in its simple form: the last match's result,
// place and kills on a card over the calm sea, and a button back to the
// hangar, run by ResultsSummary.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kRewardScene = "Reward";

void buildRewardScene(platform::Engine& engine);

}  // namespace game
