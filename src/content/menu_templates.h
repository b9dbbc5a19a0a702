#pragma once
// The hangar's templates: the shop's grid cells, the upgrade window, the
// loading hint card, and the hangar tutorial's object with its overlays.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kHullCellTemplate = "HullCell";
inline constexpr const char* kCapitanCellTemplate = "CapitanCell";
inline constexpr const char* kUpgradeWindowTemplate = "UpgradeWindow";

void registerMenuTemplateSet(platform::Engine& engine);
// The tutorial object "TutorialMenu" with its two hidden overlays, under the canvas.
void buildMenuTutorial(platform::Engine& engine, platform::SceneObject& canvas);

}  // namespace game
