#pragma once
// The level-up panel template "SkillPanel": a root the match director puts
// under "Canvas", the panel behaviour under it, and three cards under that.
#include "platform/core/engine.h"

namespace game {

// Sprite names of the nine skill icons, by skill number.
extern const char* const kSkillIcons[9];

// Builds one panel (the template registered as kSkillPanelTemplate).
platform::SceneObject& buildSkillPanel(platform::Engine& engine);
// The card-choice sound "s_select2" of a match scene.
void buildSkillSound(platform::Engine& engine);

}  // namespace game
