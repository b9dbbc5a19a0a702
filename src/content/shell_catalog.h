#pragma once
// The three shells a cannon can fire, registered as templates, and the
// cannons of the ship template's battery that fire them.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kCannonballTemplate = "Cannonball";
inline constexpr const char* kChainShotTemplate = "ChainShot";  // slows the ship it hits
inline constexpr const char* kMineTemplate = "Mine";            // floats, then sinks

void registerShellTemplates(platform::Engine& engine);

// Fills a battery object with every cannon a hull can offer: main cannons
// "1" to "10", chain-shot cannons "cnippelCannon" to "cnippelCannon5" and
// mine droppers "mineCannon" to "mineCannon5". Each removes itself on its
// first frame unless the fitted ship carries it. The shell templates must
// be registered first.
void addBatteryCannons(platform::Engine& engine, platform::SceneObject& battery);

}  // namespace game
