#pragma once
// The templates a match scene builds from, by name.
#include <array>

#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kShipTemplate = "Ship";
// By the match director's effect index: 0 a shell falls into the water,
// 1 muzzle flash, 2 a shell hits a ship or an island, 3 a barrel is taken,
// 4 a ship sinks.
inline constexpr std::array<const char*, 5> kEffectTemplates = {"SplashEffect", "MuzzleFlash", "HitEffect",
                                                                 "PickupEffect", "SinkEffect"};
inline constexpr const char* kZoneTemplate = "DangerZone";
inline constexpr const char* kExpBarrelTemplate = "ExpBarrel";
inline constexpr const char* kHpBarrelTemplate = "HpBarrel";
inline constexpr const char* kSkillPanelTemplate = "SkillPanel";

// Effects, the zone wall, barrels and the skill panel.
void registerBattleTemplates(platform::Engine& engine);
// The one ship every player and bot is built from.
void registerShipTemplate(platform::Engine& engine);

}  // namespace game
