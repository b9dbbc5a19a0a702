#pragma once
// The templates a match scene builds from, by name.
#include <array>

#include "battle/effect_kind.h"
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kShipTemplate = "Ship";
// By EffectKind.
inline constexpr std::array<const char*, kEffectKindCount> kEffectTemplates = {
    "SplashEffect", "MuzzleFlash", "HitEffect", "PickupEffect", "SinkEffect"};
inline constexpr const char* kZoneTemplate = "DangerZone";
inline constexpr const char* kExpBarrelTemplate = "ExpBarrel";
inline constexpr const char* kHpBarrelTemplate = "HpBarrel";
inline constexpr const char* kSkillPanelTemplate = "SkillPanel";

// Effects, the zone wall, barrels and the skill panel.
void registerBattleTemplates(platform::Engine& engine);
// The one ship every player and bot is built from.
void registerShipTemplate(platform::Engine& engine);

}  // namespace game
