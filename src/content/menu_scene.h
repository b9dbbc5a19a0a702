#pragma once
// The hangar scene "Menu", in its simple form: a calm sea with the selected
// hull turning slowly, the title, gold, nickname, sound switch and a big
// play button, run by StartScreen. Also the loading hint card template.
// Needs the hull and ship templates registered first.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kMiniTutorTemplate = "MiniTutor";

void registerMenuTemplates(platform::Engine& engine);
void buildMenuScene(platform::Engine& engine);

}  // namespace game
