#pragma once
// The results scene "Reward": the last match's result on a card over the
// calm sea, its gold counting up, the player's total, the doubling video
// button and the ways on, run by RewardScene.
#include "platform/core/engine.h"
#include "platform/render/picture.h"

namespace game {

inline constexpr const char* kRewardScene = "Reward";
inline constexpr const char* kVideoIcon = "icon_video";

void buildRewardScene(platform::Engine& engine);

// A play triangle on a disc: the sign of "watch a video for this".
platform::Picture videoIconPicture(int size);
// Puts that sign among the engine's pictures, once.
void addVideoIcon(platform::Engine& engine);

}  // namespace game
